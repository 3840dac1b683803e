// Tests of the editable model object: parameter numbers, views, library values and model lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>

#include "dataflow/CYAWorkbookDoc.h"
#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/EdListRows.h"
#include "library/ELObject.h"
#include "library/LibraryObject.h"
#include "tests/library/TemplateTestSupport.h"
#include "tests/library/TestLibraryHost.h"

namespace {

// Members with lib= have a library name that differs from the parameter name (F is Freq, Maker is
// Manuf), so the tests can tell which of the two is used. The order of the members matters: it
// decides the parameter numbers.
const char* const kOscTemplate = R"(
template Osc
  double F lib=Freq units=Hz prec=4
  double Kv prec=4
  string Maker lib=Manuf
  double Opt omit_ok
  options Mode
    option 1 FRAC "Fractional"
    option 2 INT "Integer"
  end
end
)";

// The members are built in the order declared and destroyed in reverse. The templates are
// therefore installed before the object looks for its own, and the object is gone before the list
// it may show its rows in.
class ModelObject : public testing::Test {
 protected:
  // Given no template, SetTemplate finds one by the object's name, here "Osc".
  ModelObject() : templates(kOscTemplate), object("Osc", nullptr) { object.SetTemplate(nullptr); }
  // Works only for numeric parameters that exist. For any other name the cast gives null, and
  // dereferencing it is undefined.
  ELDouble& Number(const char* name) { return *dynamic_cast<ELDouble*>(object.FindChild(name)); }

  TestLibraryHost host;
  InstalledTemplates templates;
  EdListRows list;
  ELObject object;
};

TEST_F(ModelObject, ParametersAreNumberedFromTheFirstIdOn) {
  // Members in order get 0x10001, 0x10002, ...; the next free number follows.
  EXPECT_EQ(Number("F").GetId(), 0x10001);
  EXPECT_EQ(Number("Kv").GetId(), 0x10002);
  // Mode is the fifth member, so it gets 0x10005. Its two options take no numbers of their own.
  EXPECT_EQ(dynamic_cast<ELVariable*>(object.FindChild("Mode"))->GetId(), 0x10005);
  EXPECT_EQ(object.NextVariableId(), 0x10006);
  // Asking for the number also uses it up: the second call gives the next one.
  EXPECT_EQ(object.NextVariableId(), 0x10007);
  ELObject fresh("none", nullptr);
  EXPECT_EQ(fresh.NextVariableId(), 0x10001);
}

TEST_F(ModelObject, APlainObjectRefusesUserChangesButTheWholeObjectOne) {
  // The id -1 stands for the whole object, while the id of a single parameter is turned down.
  EXPECT_EQ(object.CheckUpdate(-1), 1);
  EXPECT_EQ(object.CheckUpdate(Number("F").GetId()), 0);
  EXPECT_EQ(object.Notify(0x10001, 1, 0), 0);
}

TEST_F(ModelObject, ASecondViewIsIgnoredUntilTheFirstIsDetached) {
  EdListRows other;
  object.AttachView(&list, 0);
  const int rows = list.CountRows();
  // One row for each of the five members, including Opt, which may be omitted.
  EXPECT_EQ(rows, 5);
  object.AttachView(&other, 0);
  EXPECT_EQ(object.GetView(), &list);
  EXPECT_EQ(other.CountRows(), 0);
  object.AttachView(nullptr, 0);
  // Detaching also removes the object's rows from the list, and only then is another view
  // accepted.
  EXPECT_EQ(list.CountRows(), 0);
  object.AttachView(&other, 0);
  EXPECT_EQ(other.CountRows(), rows);
  // The list named other is destroyed at the end of this test, before the fixture's object, so the
  // object has to let go of it here.
  object.AttachView(nullptr, 0);
}

TEST_F(ModelObject, ValuesComeFromTheLibraryObjectByLibraryName) {
  LibraryObject library("Osc");
  library.SetTemplate(nullptr);
  std::string errors;
  // The model text uses library names: Freq has to arrive in F and Manuf in Maker. The suffix G
  // multiplies by 1e9, so 2.5G becomes 2.5e9.
  ASSERT_EQ(library.ParseModel("Freq = 2.5G\nKv = 12\nManuf = \"Kestrel Labs\"\nMode = INT\n", "", errors, 0),
            1)
      << errors;
  object.TakeValuesFromLibrary(&library, 1);
  EXPECT_EQ(Number("F").Value(), 2.5e9);
  EXPECT_EQ(Number("Kv").Value(), 12);
  std::string maker;
  EXPECT_EQ(object.GetValueText("Maker", &maker), 1);
  EXPECT_EQ(maker, "Kestrel Labs");
  // An unknown parameter name is answered with 0 for both reading and writing.
  EXPECT_EQ(object.GetValueText("nothing", &maker), 0);
  EXPECT_EQ(object.SetValueText("nothing", "x"), 0);
}

// What a number written with the writer's digit word reads back as: the value
// rounded to 8 significant digits, worked out here with printf.
double EightDigits(double v) {
  char text[64];
  // One digit before the point and seven after it make eight significant digits: 1234567891.25
  // becomes 1.2345679e+09.
  std::snprintf(text, sizeof text, "%.7e", v);
  return std::stod(text);
}

// The value is divided by the scale before it is written: 5.5e7 with a scale of 1e6 gives the line
// "Freq = 55".
struct NumberLine {
  double value;
  double scale;
  const char* line;  // the expected line, from the prefix letters and the 8-digit limit
};

class WriteNumberLines : public ModelObject, public testing::WithParamInterface<NumberLine> {};

TEST_P(WriteNumberLines, ReadBackGivesTheValueToEightDigits) {
  const NumberLine& c = GetParam();
  Number("F").SetValue(c.value, 0);
  std::ostringstream out;
  ASSERT_EQ(object.WriteNumber("F", out, c.scale), 1);
  // Small numbers don't all get a prefix letter: 0.000123456789 is written as 123.45679u, but
  // 1.5e3 / 1e6 stays 0.0015.
  EXPECT_EQ(out.str(), c.line);

  LibraryObject library("Osc");
  library.SetTemplate(nullptr);
  std::string errors;
  // The result of the parse is not tested here. A line that could not be read shows up at
  // GetDouble, which then prints the collected errors.
  library.ParseModel(out.str().c_str(), "", errors, 0);
  double back = 0;
  ASSERT_EQ(library.GetDouble("Freq", back), 1) << errors;
  const double expected = EightDigits(c.value / c.scale);
  // The tolerance is relative and allows for a difference in the last bits of a double. The
  // absolute value keeps it positive for the case of -3.3e-12.
  EXPECT_NEAR(back, expected, std::abs(expected) * 1e-15);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, WriteNumberLines, testing::Values(
  NumberLine{1234567891.25, 1,   "Freq = 1.2345679G\n"},
  NumberLine{0.000123456789, 1,  "Freq = 123.45679u\n"},
  NumberLine{47, 1,              "Freq = 47\n"},
  NumberLine{-3.3e-12, 1,        "Freq = -3.3p\n"},
  NumberLine{5.5e7, 1e6,         "Freq = 55\n"},
  NumberLine{1.5e3, 1e6,         "Freq = 0.0015\n"}
));
// clang-format on

TEST_F(ModelObject, WritingNumbersThatHaveNoLine) {
  std::ostringstream out;
  // An omitted parameter writes nothing and counts as written.
  EXPECT_EQ(object.WriteNumber("Opt", out, 1), 1);
  // No such parameter, or one without a member.
  EXPECT_EQ(object.WriteNumber("none", out, 1), 0);
  ELDouble loose;
  // Registered by hand after the template was applied, so no member stands behind it. Even with
  // the value 3 there is no library name to write it under.
  object.Register(loose, "Loose", 1);
  loose.SetValue(3, 0);
  EXPECT_EQ(object.WriteNumber("Loose", out, 1), 0);
  EXPECT_EQ(out.str(), "");
  // The refusals up to here are silent. Messages come only with the non-finite values below, which
  // makes the count of 2 at the end meaningful.
  EXPECT_TRUE(host.messages.empty());
  // A value that is not finite is refused with a message.
  Number("Kv").SetValue(std::numeric_limits<double>::quiet_NaN(), 0);
  EXPECT_EQ(object.WriteNumber("Kv", out, 1), 0);
  // Dividing by a scale of 0 gives infinity or NaN whatever F holds, so this call is refused as
  // well.
  EXPECT_EQ(object.WriteNumber("F", out, 0), 0);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(host.messages.size(), 2u);
}

TEST_F(ModelObject, TextsAreWrittenQuotedUnderTheLibraryName) {
  std::ostringstream out;
  ASSERT_EQ(object.SetValueText("Maker", "Kestrel Labs"), 1);
  EXPECT_EQ(object.WriteText("Maker", out), 1);
  EXPECT_EQ(out.str(), "Manuf = \"Kestrel Labs\"\n");
}

// Model texts are quoted without escapes: such a text would end early and
// put the rest on the line as statements.
TEST_F(ModelObject, TextsThatWouldBreakTheModelLineAreRefused) {
  for (const char* text : {"say \"hi\"", "two\nlines", "cr\rhere"}) {
    std::ostringstream out;
    // The object itself accepts such a text. It is turned down only when a model line is to be
    // written, and nothing is put out then, not even the name.
    ASSERT_EQ(object.SetValueText("Maker", text), 1);
    EXPECT_EQ(object.WriteText("Maker", out), 0) << text;
    EXPECT_EQ(out.str(), "") << text;
  }
  ASSERT_EQ(host.messages.size(), 3u);
  // The message uses the parameter name Maker, not the library name Manuf.
  EXPECT_NE(host.messages[0].find("\"Maker\""), std::string::npos) << host.messages[0];
}

// Counts calls instead of calculating, which makes a recalculation visible to the test.
class CountingObject : public ELObject {
 public:
  using ELObject::ELObject;
  void Calculate(YARecalcManager*, int) override { ++calculated; }
  int calculated = 0;
};

TEST(ModelObjectInADocument, TakingLibraryValuesRecalculatesWhenAsked) {
  TestLibraryHost host;
  InstalledTemplates templates(kOscTemplate);
  CYAWorkbookDoc doc("Design1");
  // The object belongs to a document here, unlike in the fixture above. The document is declared
  // first, so it outlives the object.
  CountingObject object("Osc", &doc);
  object.SetTemplate(nullptr);
  LibraryObject library("Osc");
  library.SetTemplate(nullptr);
  object.TakeValuesFromLibrary(&library, 0);
  EXPECT_EQ(object.calculated, 0);
  // The last argument asks for the recalculation. The library object is the same in both calls and
  // was given no values, so the argument alone makes the difference.
  object.TakeValuesFromLibrary(&library, 1);
  EXPECT_EQ(object.calculated, 1);
}

TEST(ModelObjectWithoutTemplate, IsReportedAndStaysEmpty) {
  TestLibraryHost host;
  // No templates are installed in this test, so the lookup by name fails. It leads to one message
  // and an object without template or links.
  ELObject object("NoSuchTemplate", nullptr);
  object.SetTemplate(nullptr);
  EXPECT_EQ(object.GetTemplate(), nullptr);
  EXPECT_EQ(object.GetLinks(), nullptr);
  EXPECT_EQ(host.messages.size(), 1u);
  EdListRows list;
  object.AttachView(&list, 0);
  EXPECT_EQ(list.CountRows(), 0);
  // Without a template, taking values does nothing, and even a null library object is accepted.
  object.TakeValuesFromLibrary(nullptr, 0);
  // The list was declared after the object and is destroyed first, so it is detached before that.
  object.AttachView(nullptr, 0);
}

}  // namespace
