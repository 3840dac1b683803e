// Tests of templatec and the template source form: golden bytes of the file it writes and refused sources.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "library/ELObjTemplate.h"
#include "platform/core/Archive.h"
#include "tools/templatec/TemplateSource.h"

namespace {

// The golden bytes below are those of exactly this text, so any edit here that changes a record
// needs them laid out anew. LoadsBackAsWritten also relies on its order: the switch is the third
// member of Osc, and case 2 is the first case of the switch.
const char* const kSample = R"(# A sample of every record kind
template Osc
  double Kv lib=KV def=50 min=0 units=Hz/V prec=4 input   # ratio 1.1 by default
  options Mode lib=mode def=1 help=12
    option 1 FRAC "Frac N"
    option 2 INT Integer
  end
  switch Mode
    case 2 Integer
      string Chip omit_ok hidden
    end
  end
  selector Band lib=band icon=3
    selection Low order=1 require=A;B exclude=C
    selection High
  end
end
template Bare
  double Step inc=0.5 max=10 min=0 engmult int
end
)";

// The file for kSample, laid out field by field with python3's struct module
// from the record layout (little-endian, one-byte string lengths).
const char* const kSampleHex =
    "0100020000000100034f7363ffffffff00000000040000000100000000000000"
    "49409a9999999999f13f00000000000000000000000000000000101c02000000"
    "000000000000ffffffff040000000100000000024b56024b7604487a2f560000"
    "000000000000000000000100000000000000f03f000000000000000000000000"
    "00000000000000000000000000100000030000000c000000ffffffff00000000"
    "0300000000046d6f6465044d6f64650002000000010001000000000000000446"
    "5241430646726163204e0100020000000100000003494e5407496e7465676572"
    "0000000000000000010000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000000000000000ffffffff000000000500"
    "000000046d6f6465044d6f646500000000000000000001000000010007496e74"
    "6567657202000000010000000100000001000000000000000000000000000000"
    "000000000000000000000000000000000000006000000000000000000000ffff"
    "ffff000000000200000000044368697004436869700000000000000000000000"
    "0000010000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000003000000000000000400000000046261"
    "6e640442616e640000000000020000000100000000000100000003413b42034c"
    "6f77014301000100000000000000000448696768000000000001000442617265"
    "ffffffff000000000100000001000000000000000000000000000000e03f0000"
    "0000000024400000000000000000510300000000000000000000ffffffff0000"
    "000001000000000453746570045374657000000000000000000000000000";

// Two lower-case digits per byte with the high half first, so 0x4f gives "4f". The golden text is
// written in the same form and the two can be compared as strings.
std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Used for the tool's output as well as its error text. A file that is not there reads as empty,
// so an empty result does not prove that the file exists.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// These tests start the built program instead of calling the compiler function, so they also cover
// its arguments, exit code, error text and output file. Everything they write lies in one scratch
// folder per process.
class Templatec : public testing::Test {
 protected:
  Templatec()
      : dir(std::filesystem::temp_directory_path() / ("ostrel-templatec-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
  }
  ~Templatec() override { std::filesystem::remove_all(dir); }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    // The stream is a temporary and is closed at the end of this statement. The text is therefore
    // on disk before the path is returned and the tool is started on it.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Runs the built tool; stderr goes to a file beside the sources.
  int Run(const std::string& arguments) {
    const std::string tool = std::string(OSTREL_BINARY_DIR) + "/tools/templatec/templatec";
    // The arguments go into the shell command as they are, so callers put quotes around their own
    // paths. The redirection starts the error file afresh on each run, and Stderr gives the text
    // of the last run only.
    const std::string command = "'" + tool + "' " + arguments + " 2>'" + (dir / "stderr").string() + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself. A tool that was ended by a
    // signal gives -1, which matches neither the 0 nor the 1 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Stderr() { return ReadFile((dir / "stderr").string()); }

  std::filesystem::path dir;
};

TEST_F(Templatec, WritesTheGoldenBytes) {
  const std::string source = Write("sample.tpl", kSample);
  const std::string out = (dir / "templates.dat").string();
  // Fatal, because without a successful run there are no bytes worth comparing; the tool's own
  // message is shown instead.
  ASSERT_EQ(Run("'" + out + "' '" + source + "'"), 0) << Stderr();
  const std::string bytes = ReadFile(out);
  // Compared as hex so that a mismatch can be read in the test output. The bytes become unsigned
  // first, because Hex shifts them and a plain char may be negative.
  EXPECT_EQ(Hex(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), kSampleHex);
}

TEST_F(Templatec, SourcesAreCompiledInOrderIntoOneFile) {
  const std::string a = Write("a.tpl", "template A\nend\n");
  const std::string b = Write("b.tpl", "template B\nend\n");
  const std::string out = (dir / "templates.dat").string();
  // The sources are given as b, then a. If the tool sorted them, the head of the list below would
  // be A.
  ASSERT_EQ(Run("'" + out + "' '" + b + "' '" + a + "'"), 0) << Stderr();
  ELObjTemplateManager m;
  platform::Archive ar = platform::Archive::FromFile(out);
  // The same Serialize call reads or writes depending on the archive: this one was opened from a
  // file, so it fills the empty manager.
  m.Serialize(ar);
  ASSERT_EQ(m.templates.count, 2);
  EXPECT_EQ(m.templates.head->name, "B");
  EXPECT_EQ(m.templates.tail->name, "A");
}

TEST_F(Templatec, RefusedSourceLeavesTheOldFileAndNamesTheLine) {
  const std::string out = Write("templates.dat", "old");
  const std::string good = Write("a.tpl", "template A\nend\n");
  const std::string bad = Write("b.tpl", "template A\n  double X\nend\n");
  // The good source comes first and compiles; the second fails because it defines "A" again. The
  // old content must still be there afterwards, so the tool may not touch the output until every
  // source has been accepted.
  EXPECT_EQ(Run("'" + out + "' '" + good + "' '" + bad + "'"), 1);
  // The whole error text is compared, so the tool may print nothing besides this one line, with
  // the path as it was given.
  EXPECT_EQ(Stderr(), bad + ":1: a template named \"A\" is already defined\n");
  EXPECT_EQ(ReadFile(out), "old");
}

TEST(TemplateSource, LoadsBackAsWritten) {
  ELObjTemplateManager m;
  CompileTemplateSource(kSample, "sample.tpl", m);
  ELObjTemplate* osc = m.FindTemplate("Osc");
  ASSERT_NE(osc, nullptr);
  ELTemplate* kv = osc->Find("Kv");
  ASSERT_NE(kv, nullptr);
  EXPECT_EQ(kv->libraryName, "KV");
  // min, units, def and input each set a flag. kRatio has no word in the source: with neither inc
  // nor ratio given, the member steps by a ratio of 1.1. The missing max and the given prec=4 add
  // no flag.
  EXPECT_EQ(kv->flags, ELTemplate::kMin | ELTemplate::kRatio | ELTemplate::kUnits | ELTemplate::kDef |
                           ELTemplate::kInput);
  EXPECT_EQ(kv->step, 1.1);
  // Reached by position, after Kv and Mode, because the switch carries the name of the member that
  // controls it and "Mode" alone does not tell the two apart.
  ELTemplate* modeSwitch = osc->head->next->next;
  EXPECT_EQ(modeSwitch->kind, ELTemplate::kSwitch);
  EXPECT_EQ(modeSwitch->name, "Mode");
  EXPECT_EQ(modeSwitch->libraryName, "mode") << "the controlling member's library name";
  ASSERT_NE(modeSwitch->cases, nullptr);
  // The number from "case 2 Integer", which is also the identifier of the INT option of Mode.
  EXPECT_EQ(modeSwitch->cases->head->identifier, 2);
  EXPECT_EQ(modeSwitch->cases->head->flags, ELObjTemplate::kCaseBlock);

  // Stores the templates, loads them into a second manager and stores that again. Equal bytes mean
  // that loading kept everything that storing writes; the layout itself is held by the golden
  // bytes.
  platform::Archive stored = platform::Archive::ForStoring();
  m.Serialize(stored);
  ELObjTemplateManager loaded;
  platform::Archive ar = platform::Archive::FromBytes(stored.Bytes());
  loaded.Serialize(ar);
  platform::Archive again = platform::Archive::ForStoring();
  loaded.Serialize(again);
  EXPECT_EQ(again.Bytes(), stored.Bytes());
}

// One refused source and the error expected for it. The name becomes part of the test's name, so
// it must be unique and made of letters and digits. The message is given without file and line,
// which are checked separately.
struct BadSource {
  const char* name;
  const char* text;
  int line;
  const char* message;
};

class RefusedSource : public testing::TestWithParam<BadSource> {};

TEST_P(RefusedSource, NamesTheLineAndAddsNothing) {
  ELObjTemplateManager m;
  // A template that is already present serves two ends: DuplicateName has something to clash with,
  // and the count at the end shows that the refused source left the manager as it was.
  CompileTemplateSource("template Kept\nend\n", "first.tpl", m);
  try {
    CompileTemplateSource(GetParam().text, "bad.tpl", m);
    // Leaves the test at once, so the count is checked only after a refusal.
    FAIL() << "accepted";
  } catch (const TemplateSourceError& e) {
    EXPECT_EQ(e.File(), "bad.tpl");
    EXPECT_EQ(e.Line(), GetParam().line);
    EXPECT_EQ(e.Message(), GetParam().message);
  }
  EXPECT_EQ(m.templates.count, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Faults, RefusedSource, testing::Values(
    BadSource{"NotATemplate",   "double X\n", 1, "expected \"template\", found \"double\""},
    BadSource{"MissingEnd",     "template T\n  double X\n", 2, "missing \"end\" of \"T\" opened at line 1"},
    BadSource{"UnknownKind",    "template T\n  number X\nend\n", 2, "expected a member kind (double, string, options, selector, switch) or \"end\", found \"number\""},
    BadSource{"UnknownFlag",    "template T\n  double X fast\nend\n", 2, "unknown attribute \"fast\""},
    BadSource{"UnknownKey",     "template T\n  double X speed=1\nend\n", 2, "unknown attribute \"speed\""},
    BadSource{"WrongKind",      "template T\n  string X min=0\nend\n", 2, "\"min\" does not apply to string members"},
    BadSource{"HiddenOptions",  "template T\n  options X hidden\n  end\nend\n", 2, "\"hidden\" does not apply to options members"},
    BadSource{"TwoLowerLimits", "template T\n  double X min=0 gtmin=1\nend\n", 2, "\"gtmin\" conflicts with an earlier limit or step of the member"},
    BadSource{"IncAndRatio",    "template T\n  double X inc=1 ratio=2\nend\n", 2, "\"ratio\" conflicts with an earlier limit or step of the member"},
    BadSource{"NotANumber",     "template T\n  double X def=1k\nend\n", 2, "\"1k\" is not a number"},
    BadSource{"BadIdentifier",  "template T\n  options X\n    option one A \"a\"\n  end\nend\n", 3, "\"one\" is not an integer"},
    BadSource{"DuplicateName",  "template Kept\nend\n", 1, "a template named \"Kept\" is already defined"},
    BadSource{"DuplicateMember","template T\n  double X\n  string X\nend\n", 3, "a member named \"X\" is already defined in \"T\""},
    BadSource{"SwitchAlone",    "template T\n  double X\n  switch X\n  end\nend\n", 3, "switch \"X\" needs an options or selector member of that name before it"},
    BadSource{"OpenQuote",      "template \"T\nend\n", 1, "a quoted text is not closed"},
    BadSource{"CaseWords",      "template T\n  options X\n  end\n  switch X\n    case 1\n    end\n  end\nend\n", 5, "\"case\" needs 2 more words"}),
    [](const testing::TestParamInfo<BadSource>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
