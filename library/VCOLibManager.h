// VCOLibManager: reads VCO models of plain or scrambled VCO libraries into the design's VCO record.
#pragma once

#include <string>

#include "library/YALibraryManager.h"

class SymbolParser;
class VCOContext;

class VCOLibManager : public YALibraryManager {
 public:
  // The library name that marks a VCO built into the chip: it opens no file.
  static constexpr const char* kIntegratedName = "Vanto_Integrated";

  VCOLibManager();
  ~VCOLibManager() override;

  std::string GetFolder() override;
  // Opens the library the design record names; writes back the open one, or empty.
  void LoadFromContext(PLLContext& record) override;
  void SaveToContext(PLLContext& record) override;
  void PrepareName() override;

  // 2 when the scrambled form of `baseName` exists, else 1 for the plain form, else 0.
  int FindLibraryKind(const std::string& baseName);
  // Opens the form FindLibraryKind finds; 0 when neither exists or indexing fails.
  int OpenByName(const std::string& baseName);

  // False when the model is not listed, is empty, cannot be read or fails.
  bool LoadModel(const std::string& name, VCOContext& record, int quiet);
  // A failure shows the error dialog unless quiet; with no library open the
  // BadSyntax goes to the caller instead. The record is then partly filled.
  bool ParseModel(const char* text, VCOContext& record, int quiet);
  void ReadKeys(VCOContext& record, SymbolParser& parser);

 private:
  // Throws the BadSyntax of a key whose value is of the wrong kind, or of a
  // VCXO without a tuning-voltage span, positioned at the line that sets it.
  static void CheckKeyKinds(const SymbolParser& parser, const char* text);
};
