// Tests of library objects: reading a model under its template, the error block, and the VCO's rescaling.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "library/LibraryObject.h"
#include "tests/library/TemplateTestSupport.h"
#include "tests/library/TestLibraryHost.h"

namespace {

const char* const kPlainTemplate = R"(
template Plain
  double a omit_ok
  double n def=7
  string s omit_ok
  double must
end
template Empty
end
template Clash
  options K omit_ok
    option 1 _file "File"
    option 2 _model "Model"
  end
end
)";

const std::string kRule = "---------------------------------------\n";

// The error block around the messages, laid out by hand.
std::string Block(const std::string& model, const std::string& body) {
  return "\n" + kRule + "Errors in model \"" + model + "\"\n" + kRule + body + kRule;
}

class Library : public testing::Test {
 protected:
  Library() : templates(kPlainTemplate) {}
  TestLibraryHost host;
  InstalledTemplates templates;
};

TEST_F(Library, AModelWithoutMessagesLeavesTheErrorsAlone) {
  LibraryObject object("Plain");
  object.SetTemplate(nullptr);
  std::string errors = "kept";
  EXPECT_EQ(object.ParseModel("must = 2\n", "", errors, 0), 1);
  EXPECT_EQ(errors, "kept");
  double v = 0;
  EXPECT_EQ(object.GetDouble("n", v), 1);  // taken from the default
  EXPECT_EQ(v, 7);
  EXPECT_EQ(object.IsDefaulted("n"), 1);
  EXPECT_EQ(object.IsDefaulted("must"), 0);
  EXPECT_EQ(object.IsDefaulted("nothing"), 1);
  EXPECT_EQ(object.GetDouble("a", v), 0);  // omitted
  std::string s = "x";
  EXPECT_EQ(object.GetString("s", s), 0);
  EXPECT_EQ(s, "x");
}

TEST_F(Library, AListIsNotASingleNumber) {
  LibraryObject object("Plain");
  object.SetTemplate(nullptr);
  std::string errors;
  EXPECT_EQ(object.ParseModel("must = {1, 2}\ns = \"t\"\n", "", errors, 0), 1) << errors;
  double v = -1;
  EXPECT_EQ(object.GetDouble("must", v), 0);
  EXPECT_EQ(v, -1);
  std::string s;
  EXPECT_EQ(object.GetString("s", s), 1);
  EXPECT_EQ(s, "t");
}

// The layout of the unused-symbol report, from the rule: two tabs after each
// name but every fourth, which ends its line, and a line feed after the last.
TEST_F(Library, UnusedSymbolsAreListedFourToALine) {
  LibraryObject object("Empty");
  object.SetTemplate(nullptr);
  std::string errors;
  EXPECT_EQ(object.ParseModel("a = 1\nb = 2\nc = 3\nd = 4\ne = 5\n", "", errors, 0), 0);
  EXPECT_EQ(errors, Block("", "Error in model \"\" - unused symbols:\na\t\tb\t\tc\t\td\ne\t\t\n"));
}

TEST_F(Library, TheNameOfTheBlockHeadsTheErrorsAndNamesTheModel) {
  struct Case {
    const char* text;
    const char* name;
  };
  for (const Case& c : {Case{".model \"VCO 1 GHz\"\nmust = 1\n.endmodel\n", "VCO 1 GHz"},
                        Case{".model Bare_2\nmust = 1\n.endmodel\n", "Bare_2"}}) {
    LibraryObject object("Plain");
    object.SetTemplate(nullptr);
    std::string errors;
    // _model and _file are ordinary symbols: a template without them leaves
    // them unused. They are listed in the symbol table's order.
    EXPECT_EQ(object.ParseModel(c.text, "lib.lib", errors, 1), 0);
    const std::string name = c.name;
    EXPECT_EQ(errors,
              Block(name, "Error in model \"" + name + "\" - unused symbols:\n_model\t\t_file\t\t\n"));
  }
}

// Model texts cannot name _model or _file (names begin with a letter), but
// a template's option names are defined before the model is read.
TEST_F(Library, ANameTheModelAlreadyHasIsReportedAsAlreadyDefined) {
  LibraryObject object("Clash");
  object.SetTemplate(nullptr);
  std::string errors;
  EXPECT_EQ(object.ParseModel(".model M1\nK = 2\n.endmodel\n", "lib.lib", errors, 1), 0);
  EXPECT_EQ(errors, Block("M1",
                          "\nError in model \"M1\" - variable \"_model\" already defined\n"
                          "\nError in model \"M1\" - variable \"_file\" already defined\n"));
  double k = 0;
  EXPECT_EQ(object.GetDouble("K", k), 1);
  EXPECT_EQ(k, 2);
}

TEST_F(Library, ValuesBeforeASyntaxErrorAreTakenAndTheErrorComesLast) {
  LibraryObject object("Plain");
  object.SetTemplate(nullptr);
  std::string errors;
  EXPECT_EQ(object.ParseModel("a = 1\nn = 2\nq = = 3\nmust = 4\n", "", errors, 0), 0);
  double a = 0, n = 0;
  EXPECT_EQ(object.GetDouble("a", a), 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(object.GetDouble("n", n), 1);
  EXPECT_EQ(n, 2);
  const std::size_t must = errors.find("Symbol \"must\" must be defined\n");
  const std::size_t syntax = errors.find("Syntax Error in model : ");
  ASSERT_NE(must, std::string::npos) << errors;
  ASSERT_NE(syntax, std::string::npos) << errors;
  EXPECT_LT(must, syntax);
  EXPECT_EQ(errors.substr(errors.size() - kRule.size()), kRule);
}

TEST_F(Library, AnObjectWithoutItsTemplateReportsItAndKeepsGoing) {
  LibraryObject object("NoSuchTemplate");
  object.SetTemplate(nullptr);
  EXPECT_EQ(object.GetTemplate(), nullptr);
  std::string errors;
  EXPECT_EQ(object.ParseModel("x = 1\n", "", errors, 0), 0);
  EXPECT_NE(errors.find("no object template \"NoSuchTemplate\""), std::string::npos) << errors;
  // A null text resolves nothing and reports nothing.
  errors.clear();
  EXPECT_EQ(object.ParseModel(nullptr, "", errors, 0), 1);
  EXPECT_EQ(errors, "");
}

TEST_F(Library, DumpNamesWhatIsNotALibraryValue) {
  LibraryObject object("Empty");
  object.SetTemplate(nullptr);
  object.AddChild(new LibraryObject("inner"));
  std::ostringstream out;
  object.Dump(out);
  EXPECT_EQ(out.str(), "Non LibVariable symbol: \"inner\"\n");
}

// The shipped VCO template, compiled from the source the build compiles.
class VCOLibrary : public testing::Test {
 protected:
  VCOLibrary() {
    std::ifstream in(std::string(OSTREL_SOURCE_DIR) + "/data/templates/vco.tpl");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CompileTemplateSource(text, "vco.tpl", templates);
    SetObjectTemplates(&templates);
    vco.SetTemplate(nullptr);
  }
  ~VCOLibrary() override { SetObjectTemplates(nullptr); }

  ELObjTemplateManager templates;
  LibraryVCO vco{"VCO"};
};

TEST_F(VCOLibrary, FrequenciesAreScaledByFscaleAndMilliamperesBecomeAmperes) {
  std::string errors;
  EXPECT_EQ(vco.ParseModel("fscale = 1e6\nKv = 50\nF0 = 1000\nF1 = 900\nTuningTable = {0, 100, 5, 200}\n"
                           "Icc = 25\n",
                           "", errors, 0),
            1)
      << errors;
  // The embedded values were adopted, not doubled by made ones.
  EXPECT_EQ(vco.FindChild("Kv"), &vco.kv);
  EXPECT_EQ(vco.kv.value, 5e7);
  EXPECT_EQ(vco.f0.value, 1e9);
  EXPECT_EQ(vco.f1.value, 9e8);
  ASSERT_EQ(vco.tuningTable.list.n, 4);
  EXPECT_EQ(vco.tuningTable.list[0], 0);
  EXPECT_EQ(vco.tuningTable.list[1], 1e8);
  EXPECT_EQ(vco.tuningTable.list[2], 5);
  EXPECT_EQ(vco.tuningTable.list[3], 2e8);
  EXPECT_EQ(vco.icc.value, 0.025);
  double law = -1;
  EXPECT_EQ(vco.GetDouble("Tuning Law", law), 1);
  EXPECT_EQ(law, 2);  // "Table": a tuning table wins over Kv and F1

  EXPECT_EQ(vco.ParseModel("fscale = 1e6\nKv = 50\nIcc = 0.03\n", "", errors, 0), 1) << errors;
  EXPECT_EQ(vco.icc.value, 0.03);
  EXPECT_EQ(vco.kv.value, 5e7);
  EXPECT_EQ(vco.GetDouble("Tuning Law", law), 1);
  EXPECT_EQ(law, 0);  // "Kv (ideal)"
}

TEST_F(VCOLibrary, WithoutFscaleNothingIsScaled) {
  std::string errors;
  EXPECT_EQ(vco.ParseModel("Kv = 50e6\nF1 = 1e9\nIcc = 25\n", "", errors, 0), 1) << errors;
  EXPECT_EQ(vco.kv.value, 50e6);
  EXPECT_EQ(vco.icc.value, 25);
  double law = -1;
  vco.GetDouble("Tuning Law", law);
  EXPECT_EQ(law, 3);  // "Datasheet Kv"
}

TEST_F(VCOLibrary, OptionsAreReadByTheirNames) {
  std::string errors;
  EXPECT_EQ(vco.ParseModel("Kv = 1\noptions = SERIES + OPT_DOUBLER\n", "", errors, 0), 1) << errors;
  double options = 0;
  EXPECT_EQ(vco.GetDouble("options", options), 1);
  EXPECT_EQ(options, 256 + 0x8000);
}

}  // namespace
