// OpAmpLibManager: reads op-amp models of the op-amp libraries into the design's op-amp record.
#pragma once

#include <string>

#include "library/YALibraryManager.h"

class OpAmpData;
class SymbolParser;

class OpAmpLibManager : public YALibraryManager {
 public:
  OpAmpLibManager();
  ~OpAmpLibManager() override;

  std::string GetFolder() override;
  // Opens the library the design record names; writes back the open one, or empty.
  void LoadFromContext(PLLContext& record) override;
  void SaveToContext(PLLContext& record) override;

  // False when the model is not listed, is empty, cannot be read or fails;
  // a failure leaves the record partly filled and, unless quiet, is shown.
  bool LoadModel(const std::string& name, OpAmpData& record, int quiet);
  void ReadKeys(OpAmpData& record, SymbolParser& parser);
};
