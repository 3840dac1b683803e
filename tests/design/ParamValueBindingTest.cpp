// Tests of handing a design record's value to a numeric parameter.
#include <gtest/gtest.h>

#include "dataflow/ELDouble.h"
#include "design/ParamValue.h"
#include "design/ParamValueBinding.h"

namespace {

using namespace ELDoubleFlags;

// Hands first a table-valued record and then a plain unused one to the same parameter, to show
// that value, choice list and state all follow the record.
TEST(ParamValueBinding, TableSelectionAndUnsetStateReachTheParameter) {
  ELDouble p;
  p.Init("Fref", nullptr, 1, "Hz", 1, Initial | OmitAllowed, 0);

  ParamValue tabled;
  tabled.flags = ParamValue::kSet | ParamValue::kTableValued | ParamValue::kSelected;
  tabled.table.dimension(3);
  tabled.table[0] = 10e6;
  tabled.table[1] = 19.2e6;
  tabled.table[2] = 26e6;
  tabled.selected = 19e6;
  SetFromParamValue(p, tabled, 1);
  EXPECT_EQ(p.Value(), 19.2e6);  // the entry nearest the selection
  EXPECT_EQ(p.GetAllowedValueCount(), 3);
  EXPECT_EQ(p.GetStateFlags() & (FromLibrary | HasChoices | NotUsed), FromLibrary | HasChoices);

  ParamValue unset;
  unset.flags = ParamValue::kNotUsed;
  unset.value = 5e6;
  // Reusing p matters: the three choices left by the table must disappear.
  SetFromParamValue(p, unset, 1);
  EXPECT_EQ(p.Value(), 5e6);
  EXPECT_EQ(p.GetAllowedValueCount(), 0);
  EXPECT_TRUE(p.IsOmitted());
  // The text shows the state, although the value of 5 MHz is still held.
  EXPECT_EQ(p.GetText(), "Not Used");
}

}  // namespace
