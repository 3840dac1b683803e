// PrescalerLibManager: reads prescaler models of the prescaler libraries into the design's prescaler record.
#pragma once

#include <string>

#include "library/YALibraryManager.h"

class PrescalerData;
class SymbolParser;

class PrescalerLibManager : public YALibraryManager {
 public:
  PrescalerLibManager();
  ~PrescalerLibManager() override;

  std::string GetFolder() override;
  // Opens the library the design record names; writes back the open one, or empty.
  void LoadFromContext(PLLContext& record) override;
  void SaveToContext(PLLContext& record) override;

  // False when the model is not listed, is empty, cannot be read or fails;
  // a failure leaves the record partly filled and, unless quiet, is shown.
  bool LoadModel(const std::string& name, PrescalerData& record, int quiet);
  void ReadKeys(PrescalerData& record, SymbolParser& parser);
};
