// ChipType: the family code of a PLL chip, looked up from its part number in a built-in table.
#pragma once

#include <map>
#include <string>

class PLLChipData;

// The part-number table: 148 pairs, keys compared byte by byte, iterated in
// ascending key order. Built on first use and never changed afterwards.
const std::map<std::string, int>& ChipTypeTable();

// Copied by value; 0 means no known part.
class ChipType {
 public:
  ChipType() = default;

  void Reset() { code = 0; }
  // The text must match a key exactly (case and blanks included).
  bool SetFromPartName(const std::string& partName);
  // The model name first, then the record's family name when that is not empty.
  bool SetFromChipData(const PLLChipData& chip);
  // The smallest key with this code; "Unknown" when there is none.
  std::string GetPartName() const;

  bool IsTransceiver() const { return InBlock(code, 100, 119); }
  bool IsOrlanePart() const { return InBlock(code, 300, 399); }
  bool IsKPWPart() const { return InBlock(code, 400, 499); }
  bool IsDataConverter() const { return InBlock(code, 500, 512); }
  // Tests the code of `partName` (0 when it is not a key); this object's code is untouched.
  bool IsDataConverter(const std::string& partName) const;

  int GetCode() const { return code; }

  int code = 0;

 private:
  // Unsigned so that a negative code is never in a block.
  static bool InBlock(int c, int low, int high) {
    return static_cast<unsigned>(c) - static_cast<unsigned>(low) <= static_cast<unsigned>(high - low);
  }
};
