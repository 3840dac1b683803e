// PrescalerShortform: the catalogue row of one prescaler library model and its cache record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ListTable.h"

class PLLContext;
class PrescalerData;
namespace platform {
class Archive;
}

// One row per prescaler model, cached per library and shown in the prescaler
// catalogue. Copies are plain copies of every field.
class PrescalerShortform : public platform::ListCtrlRowExtras {
 public:
  // Schema of the cache record; 2 added the largest division ratio.
  static constexpr int kSchema = 2;

  // Bits of `presenceMask`: the figures the library model gives.
  static constexpr std::uint32_t kHasManufWWW = 0x1;
  static constexpr std::uint32_t kHasWebpage = 0x2;
  static constexpr std::uint32_t kHasFMin = 0x4;
  static constexpr std::uint32_t kHasFMax = 0x8;
  static constexpr std::uint32_t kHasNoiseData = 0x30;
  static constexpr std::uint32_t kHasVcc = 0x40;
  static constexpr std::uint32_t kHasIcc = 0x80;

  PrescalerShortform() = default;
  PrescalerShortform(const PrescalerShortform&) = default;
  PrescalerShortform& operator=(const PrescalerShortform&) = default;
  ~PrescalerShortform() override;

  // Writes the current schema; reads any: an older one lacks `divNMax` (0),
  // a newer one is read as the current. `manufacturerShown`, `listItem` and
  // `libraryTitle` are not stored.
  void Serialize(platform::Archive& ar);
  // Fills the row from a prescaler record read from a library; the record's
  // datasheet items are added to `presenceMask`.
  void FillFrom(const PrescalerData& record);

  // 1 when the input range covers the design's output range; a figure the
  // model does not give is not checked. The maximum's reason comes first.
  int CheckCompatibility(const PLLContext* design, std::vector<std::string>* reasons) const;

  // List-row links: column 0 the data sheet, column 1 the maker while that column is shown.
  bool ShowsLinkText(int column) const override { return HasLink(column); }
  std::string GetLinkText(int column) const override;
  bool HasLink(int column) const override;
  bool OpenLink(int column) override;

  std::uint32_t presenceMask = 0;
  std::uint32_t reserved = 0;  // always 0, kept in the cache record
  std::string manufacturer;
  std::string partName;
  std::string manufacturerWeb;  // without scheme
  int manufacturerShown = 1;
  std::string datasheetAddress;   // without scheme
  int divN = 0;                   // the smallest ratio of a table of ratios
  int divNMax = 0;                // the largest ratio of a table; 0 for a single ratio
  double fMin = 0;                // Hz, input
  double fMax = 0;                // Hz, input
  double pnFloor = 0;             // dBc/Hz
  double pnMeasureFrequency = 0;  // Hz
  double pnCorner = 0;            // Hz
  double pnFlickerCorner = 0;     // Hz
  double vcc = 0;                 // V
  double icc = 0;                 // A
  int listItem = -1;
  std::string libraryTitle;            // library file name without ".lib"
  PrescalerShortform* next = nullptr;  // not owned: the link of the owning list
};
