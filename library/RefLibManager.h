// RefLibManager: reads reference-oscillator models of the reference libraries into an oscillator record.
#pragma once

#include <string>

#include "library/YALibraryManager.h"

class OscillatorData;
class SymbolParser;

class RefLibManager : public YALibraryManager {
 public:
  RefLibManager();
  ~RefLibManager() override;

  std::string GetFolder() override;
  // Opens the library the design record names; writes back the open one, or empty.
  void LoadFromContext(PLLContext& record) override;
  void SaveToContext(PLLContext& record) override;

  // False when the model is not listed, is empty, cannot be read or fails;
  // a failure leaves the record partly filled and, unless quiet, is shown.
  bool LoadModel(const std::string& name, OscillatorData& record, int quiet);
  void ReadKeys(OscillatorData& record, SymbolParser& parser);
  // Reads one model's text, not a model of the open library; a syntax error is thrown to the caller.
  void ParseModelText(const char* text, OscillatorData& record);
};
