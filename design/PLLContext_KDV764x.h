// PLLContext_KDV764x: the clock-PLL settings of a data-converter chip design.
#pragma once

#include "design/PLLCustomContext.h"

class PLLContext_KDV764x : public PLLCustomContext {
 public:
  static constexpr int kVersion = 1;
  // Version and the nine fields: what follows the 4-byte type code.
  static constexpr int kRecordBytes = 46;

  PLLContext_KDV764x() = default;
  PLLContext_KDV764x(const PLLContext_KDV764x&) = default;
  PLLContext_KDV764x& operator=(const PLLContext_KDV764x&) = default;

  int GetType() const override { return kConverterClockType; }
  void Store(platform::Archive& ar) const override;
  PLLCustomContext* Clone() const override { return new PLLContext_KDV764x(*this); }
  std::string GetClassName() const override { return "PLLContext_KDV764x"; }
  bool IsSpecialDesign() const override { return true; }
  char SwapsFilterCapacitors() const override { return 1; }
  int GetSpecialDivider() const override { return dividerL; }
  std::string GetSpecialDividerLabel() const override { return "DDS div"; }
  void SetSpecialDivider(int value) override { dividerL = value; }

  // Reads the record that follows the type code; the version is not tested.
  void Load(platform::Archive& ar);

  int dividerN = 0;
  int dividerR = 0;
  int dividerM = 0;
  int dividerD = 0;
  int dividerL = 0;  // the divider labelled "DDS div"
  double clockInputFrequency = 0;
  double outputFrequency = 0;
  int choice1 = 0;  // two settings of the configuration dialog, kept for it
  int choice2 = 0;
};
