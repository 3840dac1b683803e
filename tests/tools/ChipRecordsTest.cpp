// Tests of chiprecords: the fractional-N keys of a chip description read into the chip record, and
// descriptions it refuses with the line and what is wrong, leaving the old manifest alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "design/PLLChipData.h"
#include "design/VCOContext.h"
#include "platform/core/Archive.h"

namespace {

// Runs the built chiprecords program as a separate process on small chip descriptions and checks
// what it leaves behind. The fixture writes a description into a temporary folder, starts the
// program through the shell, and turns the hex bytes of the resulting manifest back into chip
// records through their own Serialize, so the tests compare fields and not text. A run has to come
// before its manifest or error output is read, as both are files in that folder. Refused
// descriptions go through one parameterised test, which compares the exit code, the complete error
// output and a manifest that was there beforehand.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies the n entries of a table into a vector, so that a test can compare length, order and
// values in one step and a failure prints them all.
std::vector<double> Entries(const ParamValue& p) {
  std::vector<double> entries;
  for (int i = 0; i < p.table.n; ++i) entries.push_back(p.table[i]);
  return entries;
}

// Holds the folder that a test's sources, manifests and error output share. The process id keeps
// parallel test processes apart, and the destructor removes the folder with all its files, so no
// test sees a manifest left by an earlier one.
class Chiprecords : public testing::Test {
 protected:
  Chiprecords()
      : dir(std::filesystem::temp_directory_path() / ("ostrel-chiprecords-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
  }
  ~Chiprecords() override { std::filesystem::remove_all(dir); }

  // The temporary stream closes at the end of its statement, so the file is complete before the
  // program is started on it. Binary mode keeps the line ends exactly as given.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Runs the built tool on a source; stderr goes to a file beside it.
  int Run(const std::string& source, const std::string& manifest) {
    // The program is taken from the build tree, so it must be built before these tests run. The
    // single quotes let the paths contain spaces.
    const std::string tool = std::string(OSTREL_BINARY_DIR) + "/tools/chiprecords/chiprecords";
    const std::string command =
        "'" + tool + "' '" + source + "' '" + manifest + "' 2>'" + (dir / "stderr").string() + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status and not the exit code itself: an exit with 1 typically
    // arrives as 256 and is unpacked to 1 here. A program ended by a signal gives -1, which no
    // expected code equals.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Holds the output of the latest Run only, because the shell's redirection empties the file each
  // time.
  std::string Stderr() { return ReadFile((dir / "stderr").string()); }

  // The records of a manifest, read back from their hex bytes in order.
  std::vector<std::unique_ptr<PLLChipData>> Records(const std::string& manifest) {
    std::vector<std::unique_ptr<PLLChipData>> records;
    std::istringstream lines(ReadFile(manifest));
    for (std::string line; std::getline(lines, line);) {
      std::istringstream fields(line);
      std::string word, name;
      // Blank lines and lines that start with another word are passed over; only chip lines carry
      // a record.
      if (!(fields >> word) || word != "chip") continue;
      fields >> name >> word;
      EXPECT_EQ(word, "hex") << line;
      std::vector<std::uint8_t> bytes;
      // Each field is one byte in base 16, so "1f" becomes 31. The order of the fields is the
      // order of the bytes in the archive.
      for (std::string b; fields >> b;) bytes.push_back(static_cast<std::uint8_t>(std::stoi(b, nullptr, 16)));
      platform::Archive ar = platform::Archive::FromBytes(bytes);
      records.push_back(std::make_unique<PLLChipData>());
      records.back()->Serialize(ar);
      // Bytes left over mean that the program and Serialize disagree about the layout, even if the
      // fields read so far look right.
      EXPECT_TRUE(ar.AtEnd()) << name;
    }
    return records;
  }

  std::filesystem::path dir;
};

TEST_F(Chiprecords, FractionalKeysReachTheRecord) {
  // FR1 gives one number to each key and FR2 gives two to some, which covers both the single-value
  // and the table form. The line starting with # lies between the chips and must not end up in
  // either.
  const std::string source = Write("frac.chipsrc",
                                   "kind ordinary\n"
                                   "chip FR1\n"
                                   "Options INTEGER_N FRACTIONAL_N\n"
                                   "PDNoiseFloor -229\n"
                                   "PDNoiseFloorFrac -226\n"
                                   "SigDeltaOrder 3\n"
                                   "FracNSpurBase -48\n"
                                   "PD_IBS -52\n"
                                   "NotesFile FR1.rtf\n"
                                   "# Two noise modes, one floor and one spur base for each.\n"
                                   "chip FR2\n"
                                   "Options FRACTIONAL_N\n"
                                   "PNMode \"Low noise\"   LowSpur\n"
                                   "PDNoiseFloorFrac -227 -221\n"
                                   "FracNSpurBase -45 -58\n"
                                   "SigDeltaOrder 4\n");
  const std::string manifest = (dir / "frac.chips").string();
  // A failed run stops the test here and prints the program's own message, as there would be no
  // usable manifest to read.
  ASSERT_EQ(Run(source, manifest), 0) << Stderr();
  const std::vector<std::unique_ptr<PLLChipData>> records = Records(manifest);
  ASSERT_EQ(records.size(), 2u);

  const PLLChipData& a = *records[0];
  EXPECT_EQ(a.modelName, "FR1");
  EXPECT_EQ(a.PDNoiseFloor.value, -229);
  EXPECT_EQ(a.PDNoiseFloorFrac.value, -226);
  EXPECT_EQ(a.SigDeltaOrder.value, 3);
  EXPECT_EQ(a.FracNSpurBase.value, -48);
  EXPECT_EQ(a.PD_IBS.value, -52);
  // A value can match while its state is wrong, so each key that was stated must also be marked as
  // set and carry none of the default, unused or table marks.
  for (const ParamValue* p : {&a.PDNoiseFloorFrac, &a.SigDeltaOrder, &a.FracNSpurBase, &a.PD_IBS}) {
    EXPECT_TRUE(p->IsSet());
    EXPECT_FALSE(p->IsDefaulted() || p->IsNotUsed() || p->IsTableValued());
  }
  EXPECT_TRUE(a.PNMode.empty());
  EXPECT_EQ(a.NotesFile, "FR1.rtf");

  const PLLChipData& b = *records[1];
  EXPECT_EQ(b.modelName, "FR2");
  // The quotes keep the space inside the first name, while the run of spaces after it only
  // separates the two names.
  EXPECT_EQ(b.PNMode, (std::vector<std::string>{"Low noise", "LowSpur"}));
  EXPECT_TRUE(b.PDNoiseFloorFrac.IsTableValued());
  EXPECT_EQ(Entries(b.PDNoiseFloorFrac), (std::vector<double>{-227, -221}));
  EXPECT_EQ(Entries(b.FracNSpurBase), (std::vector<double>{-45, -58}));
  EXPECT_EQ(b.SigDeltaOrder.value, 4);
  EXPECT_TRUE(b.NotesFile.empty());
  // What it does not state keeps the program's defaults.
  EXPECT_TRUE(b.PD_IBS.IsNotUsed());
  // The two keys left out end in different states, one not used and the other defaulted, so a
  // reader of the record must not treat these marks as the same.
  EXPECT_TRUE(b.PDNoiseFloor.IsDefaulted());
}

// The option words and keys of the chip page's special chips.
TEST_F(Chiprecords, ChipPageWordsReachTheRecord) {
  const std::string source = Write("page.chipsrc",
                                   "chip KX1\n"
                                   "Options FRACTIONAL_N LD_OR_FASTLOCK FIXED_2_25_FRACN HAS_MOD2 VCO_DISABLE\n"
                                   "MOD1 16777216\n"
                                   "PD_Types PD_CHARGE_PUMP PD_DUALOP_PFD_IOUT\n"
                                   "SpeedupTypes FL_SWR1_2xBW FL_SWR1R2_MAX_ICP\n"
                                   "chip KX2\n"
                                   "Options PFD_ONLY\n"
                                   "PD_Types PD_DUAL_PFD_VOUT PD_DUALOP_PFD_IOUT_RL\n"
                                   "SpeedupTypes FL_SWR1_4xBW FL_DIFF_SWR1_8xBW\n");
  const std::string manifest = (dir / "page.chips").string();
  ASSERT_EQ(Run(source, manifest), 0) << Stderr();
  const std::vector<std::unique_ptr<PLLChipData>> records = Records(manifest);
  ASSERT_EQ(records.size(), 2u);
  // 0x2 | 0x20000 | 0x4000 | 0x40000 | 0x800, and the bits written by hand for the rest.
  EXPECT_EQ(records[0]->Options, 0x64802u);
  // 16777216 is 2 to the power of 24.
  EXPECT_EQ(records[0]->MOD1.value, 16777216);
  // The words of one line are combined with OR: these two give 0x9, and the two speedup words
  // below give 0x11.
  EXPECT_EQ(records[0]->PD_Types, 0x1 | 0x8);
  EXPECT_EQ(records[0]->SpeedupTypes, 0x1 | 0x10);
  // One bit alone shows that nothing carries over from KX1, whose five option bits came just
  // before in the same source.
  EXPECT_EQ(records[1]->Options, 0x1000000u);
  EXPECT_EQ(records[1]->PD_Types, 0x2 | 0x10);
  EXPECT_EQ(records[1]->SpeedupTypes, 0x2 | 0x8);
}

// The reference-input figures of a chip with two reference amplifiers, as a five-entry table, its option
// word and its amplifiers' names.
TEST_F(Chiprecords, RefInJitterDataMakesAFiveEntryTable) {
  // KJ2 marks the edge of what is accepted: a slew corner of 0 passes, while a negative one is
  // refused in the table of bad lines further down.
  const std::string source = Write("jitter.chipsrc",
                                   "chip KJ1\n"
                                   "RefInJitterData 3.3 -218.5 2.5e8 -226 1.2e9\n"
                                   "Options INTEGER_N OPT_FOM_REFIN_JITTER\n"
                                   "RefInAmps DMA LNA\n"
                                   "chip KJ2\n"
                                   "RefInJitterData 2 -220 0 -225 0\n");
  const std::string manifest = (dir / "jitter.chips").string();
  ASSERT_EQ(Run(source, manifest), 0) << Stderr();
  const std::vector<std::unique_ptr<PLLChipData>> records = Records(manifest);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(records[0]->RefInJitterData.IsTableValued());
  // The comparison is exact, so the values must keep full double precision on their way through
  // text and record. 3.3 kept as a float would come back as about 3.29999995 and fail.
  EXPECT_EQ(Entries(records[0]->RefInJitterData), (std::vector<double>{3.3, -218.5, 2.5e8, -226, 1.2e9}));
  EXPECT_EQ(Entries(records[1]->RefInJitterData), (std::vector<double>{2, -220, 0, -225, 0}));
  // The chip models the reference input only with the option word, and names its amplifiers.
  EXPECT_EQ(records[0]->Options, 0x1u | 0x8000000u);
  EXPECT_EQ(records[0]->RefInAmps, (std::vector<std::string>{"DMA", "LNA"}));
  EXPECT_TRUE(records[1]->RefInAmps.empty());
}

// An integrated VCO's range, dividers and tuning: two frequencies at two voltages make a two-point
// law; a VCO given only its range keeps the record's default law.
TEST_F(Chiprecords, IntegratedVCOKeysMakeTheChipsVCO) {
  // KV1 states both points, F1 with V1 and F2 with V2; KV2 states a single VCO key and none of the
  // points.
  const std::string source = Write("vco.chipsrc",
                                   "chip KV1\n"
                                   "VCO.Fmin 3.4e9\n"
                                   "VCO.Fmax 6.8e9\n"
                                   "VCO.F1 3.4e9\n"
                                   "VCO.V1 0.5\n"
                                   "VCO.F2 6.8e9\n"
                                   "VCO.V2 2.8\n"
                                   "VCO.DividerN 1 2 4\n"
                                   "chip KV2\n"
                                   "VCO.Fmin 1e9\n");
  const std::string manifest = (dir / "vco.chips").string();
  ASSERT_EQ(Run(source, manifest), 0) << Stderr();
  const std::vector<std::unique_ptr<PLLChipData>> records = Records(manifest);
  ASSERT_EQ(records.size(), 2u);
  const VCOContext* vco = records[0]->GetIntegratedVCO();
  ASSERT_NE(vco, nullptr);
  // No key gives this name; it is the chip's name followed by " VCO".
  EXPECT_EQ(vco->modelName, "KV1 VCO");
  EXPECT_EQ(vco->tuningLaw, VCOContext::kTwoPoint);
  EXPECT_EQ(vco->F1.value, 3.4e9);
  EXPECT_EQ(vco->V1.value, 0.5);
  EXPECT_EQ(vco->F2.value, 6.8e9);
  EXPECT_EQ(vco->V2.value, 2.8);
  EXPECT_EQ(Entries(vco->DividerN), (std::vector<double>{1, 2, 4}));
  // One VCO key, here Fmin alone, still has to leave the chip with a VCO to look at. The check
  // also guards the next line against a null pointer.
  ASSERT_NE(records[1]->GetIntegratedVCO(), nullptr);
  EXPECT_EQ(records[1]->GetIntegratedVCO()->tuningLaw, VCOContext::kIdealKv);
}

// The wizard-defaults lines of a chip, kept as written and in order; a chip without any has no block.
TEST_F(Chiprecords, DefaultsLinesMakeTheChipsBlock) {
  // The spacing differs on purpose: several spaces or a tab after the word, blanks at the end of a
  // line, and an Options line between two of the statements.
  const std::string source = Write("defaults.chipsrc",
                                   "chip KD1\n"
                                   "DEFAULTS   opAmp = \"VOA-12\"  \n"
                                   "Options INTEGER_N\n"
                                   "DEFAULTS\topAmpVmin = -5\n"
                                   "DEFAULTS loopFilter = \"CPP 2C\"\n"
                                   "chip KD2\n"
                                   "Options INTEGER_N\n");
  const std::string manifest = (dir / "defaults.chips").string();
  ASSERT_EQ(Run(source, manifest), 0) << Stderr();
  const std::vector<std::unique_ptr<PLLChipData>> records = Records(manifest);
  ASSERT_EQ(records.size(), 2u);
  // Blanks around a statement are gone while those inside it stay, and each statement ends with a
  // newline. The Options line in between neither splits the block nor enters it.
  EXPECT_EQ(records[0]->DefaultsBlock, "opAmp = \"VOA-12\"\nopAmpVmin = -5\nloopFilter = \"CPP 2C\"\n");
  EXPECT_EQ(records[1]->DefaultsBlock, "");
}

// One bad line and the complaint it must cause.
struct Refused {
  // Placed as the third line of a description that is otherwise accepted.
  const char* line;
  // The text after the source path and line number, without the closing newline.
  const char* message;
};

// The fixture already derives from testing::Test, so it takes only the parameter interface;
// TestWithParam would bring in a second Test base.
class RefusedKey : public Chiprecords, public testing::WithParamInterface<Refused> {};

TEST_P(RefusedKey, NamesTheLineAndLeavesTheOldManifest) {
  // The bad line always stands third, after two good lines and before another good one, which is
  // why the expected message says 3. Rows that give SigDeltaOrder a second time expect a complaint
  // about its value, not about the repetition.
  const std::string source =
      Write("bad.chipsrc", std::string("chip FR1\nSigDeltaOrder 3\n") + GetParam().line + "\nPD_IBS -50\n");
  // The manifest exists before the run, so a program that opened it for writing before checking
  // the whole source would leave it empty or partly written.
  const std::string manifest = Write("bad.chips", "old");
  // Exactly 1 separates a refusal from a program that crashed, which gives -1, or one the shell
  // could not find, which gives 127.
  EXPECT_EQ(Run(source, manifest), 1);
  // The whole error output is compared, so a second message caused by the same line would fail the
  // test too.
  EXPECT_EQ(Stderr(), "chiprecords: " + source + ":3: " + GetParam().message + "\n");
  EXPECT_EQ(ReadFile(manifest), "old");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, RefusedKey, testing::Values(
    Refused{"PDNoiseFloorFraction -226", "unknown key \"PDNoiseFloorFraction\""},
    Refused{"PDNoiseFloorFrac low",      "\"low\" is not a number"},
    Refused{"FracNSpurBase",             "a value is missing"},
    Refused{"PD_IBS -50dBc",             "\"-50dBc\" is not a number"},
    Refused{"SigDeltaOrder 2.5",         "SigDeltaOrder \"2.5\" is not a whole number from 1 to 19"},
    Refused{"SigDeltaOrder 0",           "SigDeltaOrder \"0\" is not a whole number from 1 to 19"},
    Refused{"SigDeltaOrder 20",          "SigDeltaOrder \"20\" is not a whole number from 1 to 19"},
    Refused{"SigDeltaOrder three",       "\"three\" is not a number"},
    Refused{"SigDeltaOrder 3 4",         "SigDeltaOrder takes one whole number from 1 to 19"},
    Refused{"PNMode \"Low noise",        "a quoted name is not closed"},
    Refused{"PNMode Normal \"\"",        "a name is empty"},
    Refused{"PNMode",                    "a value is missing"},
    Refused{"PD_Types PD_TRISTATE",      "unknown option word \"PD_TRISTATE\""},
    Refused{"SpeedupTypes FL_PHI",       "unknown option word \"FL_PHI\""},
    Refused{"DEFAULTS   ",               "DEFAULTS takes one statement"},
    Refused{"RefInJitterData 3.3 -218 2e8 -226",
            "RefInJitterData takes five numbers: the largest reference amplitude (Vp-p), then the floor "
            "FOM (dB) and slew corner (V/s) of each amplifier"},
    Refused{"RefInJitterData 3.3",
            "RefInJitterData takes five numbers: the largest reference amplitude (Vp-p), then the floor "
            "FOM (dB) and slew corner (V/s) of each amplifier"},
    Refused{"RefInJitterData 3.3 -218 2e8 -226 1e9 0",
            "RefInJitterData takes five numbers: the largest reference amplitude (Vp-p), then the floor "
            "FOM (dB) and slew corner (V/s) of each amplifier"},
    Refused{"RefInJitterData 3.3 -218 fast -226 1e9", "\"fast\" is not a number"},
    Refused{"RefInJitterData 3.3 nan 2e8 -226 1e9",  "RefInJitterData \"nan\" is not a finite number"},
    Refused{"RefInJitterData 0 -218 2e8 -226 1e9",   "RefInJitterData \"0\" is no reference amplitude above 0"},
    Refused{"RefInJitterData 3.3 -218 2e8 -226 -1e9",
            "RefInJitterData slew corner \"-1e9\" is below 0"}));
// clang-format on

}  // namespace
