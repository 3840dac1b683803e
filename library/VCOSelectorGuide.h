// VCOSelectorGuide: the VCO catalogue rows that suit a design, with their figures in columns.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library/VCOShortformSelList.h"
#include "platform/core/SelectorGuide.h"

class PLLContext;

// The figures a VCO list can show, in column-table order.
enum VCOColumn {
  kVCOPart,
  kVCOOutput,
  kVCOLibrary,
  kVCOFmin,
  kVCOFmax,
  kVCOKvMHz,
  kVCOCentre,
  kVCOPulling,
  kVCOKvHz,
  kVCOVmin,
  kVCOVmax,
  kVCOPN10k,
  kVCOPN100k,
  kVCOPout,
  kVCOCt,
  kVCOVcc,
  kVCOIcc,
  kVCOSecondHarmonic,
  kVCOFPull,
  kVCOFPush,
  kVCOPackage,
  kVCOStability,
  kVCOTmin,
  kVCOTmax,
  kVCOColumnKinds
};

// Options of the column builder.
constexpr int kVCOColumnsNoLibrary = 1;
constexpr int kVCOColumnsOutput = 2;
constexpr int kVCOColumnsPN100k = 4;

// The columns of a VCO (type 1) or VCXO (type 2) list; `positions[k]` becomes
// the table entry of figure k, -1 when it is not present. `count` is the
// number of descriptions made.
void BuildVCOColumns(std::vector<platform::ColumnData>& columns, int positions[kVCOColumnKinds], int* count,
                     int type, int options);

// The short-form number format of VCO rows.
std::string VCONumber(double x);

// Adds the VCO's row at `index`; returns the row's index.
int AddVCOToList(VCOShortform& vco, int index, platform::ListTable& list,
                 const std::vector<platform::ColumnData>& columns, const int positions[kVCOColumnKinds]);

class VCOSelectorGuide : public platform::SelectorGuide {
 public:
  static constexpr int kHelpContext = 20401;
  static constexpr int kDescriptionCount = 19;

  // `design` is not owned.
  explicit VCOSelectorGuide(PLLContext* design);
  ~VCOSelectorGuide() override;

  // 1 VCOs ("Choose VCO"), 2 VCXOs ("Choose VCXO"); the caption follows.
  void SetListType(int type);
  int FillList(platform::ListTable& list, platform::StatusBoxFactory* status) override;
  void Accept(const platform::ListTable& list) override;
  VCOShortform* GetSelection() const { return selection; }

  int positions[kVCOColumnKinds];
  PLLContext* design;
  std::unique_ptr<VCOShortformSelList> list;
  int rowCount = 0;
  VCOShortform* selection = nullptr;
  int listType = 1;
  int checkTuning = 0;
};
