// The editable VCO and reference model: the texts it writes, read back by the program's readers, and its
// checks.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "dataflow/ELDouble.h"
#include "dataflow/ELModel.h"
#include "dataflow/YARange.h"
#include "dataflow/YARealResult.h"
#include "design/OscillatorData.h"
#include "design/VCOContext.h"
#include "library/ELObjTemplate.h"
#include "library/ObjectTemplates.h"
#include "library/RefLibManager.h"
#include "library/VCOLibManager.h"
#include "libraryeditor/VCO_ELObject.h"
#include "models/OscPhaseNoise.h"
#include "tests/library/TestLibraryHost.h"
#include "tests/libraryeditor/EditorTestSupport.h"

namespace {

// The shipped "VCO" and "REF" templates, compiled from their sources.
class VCOModelObjectTest : public ::testing::Test {
 protected:
  // Builds a model of the given kind and loads the text into it. The two setup calls come before
  // the load. A failed load is reported with the loader's errors but does not end the test, so the
  // object is returned in either case.
  std::unique_ptr<VCO_ELObject> Object(const char* kind, const std::string& text) {
    auto object = std::make_unique<VCO_ELObject>(kind, nullptr);
    object->SetLibraryEditable(1);
    object->SetTemplate(nullptr);
    std::string errors;
    EXPECT_EQ(object->LoadModelText(text, "test.lib", errors), 1) << errors;
    return object;
  }
  // Writes the model as it stands now, including changes made after the load; a failed write is
  // reported and the text is still returned.
  std::string Written(VCO_ELObject& object) {
    std::string text;
    EXPECT_EQ(object.WriteModelText(text), 1);
    return text;
  }
  // Reads a model text back through the main program's VCO reader.
  VCOContext ReadVCO(const std::string& text) {
    // The text becomes a library of its own, found by the name "Back". Each call replaces the
    // file, so a test can read several texts one after another.
    host_.Write("Libs/VCO/Back.lib", text + "\n");
    VCOLibManager m;
    EXPECT_EQ(m.OpenByName("Back"), 1);
    VCOContext r;
    EXPECT_TRUE(m.LoadModel(ModelNameOf(text), r, 0))
        << (host_.errorTexts.empty() ? "" : host_.errorTexts[0]);
    return r;
  }
  // Skips the seven characters of ".model " and takes the rest of the first line, without quotes
  // if it has them: .model "My VCO" gives My VCO. The text must start with ".model " and contain a
  // line feed.
  static std::string ModelNameOf(const std::string& text) {
    std::string name = text.substr(7, text.find('\n') - 7);
    if (!name.empty() && name[0] == '"') name = name.substr(1, name.size() - 2);
    return name;
  }

  TestLibraryHost host_;
  editortest::InstalledEditorTemplates templates_;
};

// One text to load and the exact text expected back. The whole text is compared, so the order of
// the keys, the prefixes and the line breaks count as much as the values.
struct GoldenCase {
  const char* kind;
  const char* read;
  const char* written;
};

class WriterGoldenTest : public VCOModelObjectTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(WriterGoldenTest, WritesTheKeysOfItsLawAndNoiseKind) {
  auto object = Object(GetParam().kind, GetParam().read);
  EXPECT_EQ(Written(*object), GetParam().written);
}

// The cases also fix what the writer adds or moves. An ideal Kv model without V0 gets "V0 = 0",
// and a reference has PNFloor before PNLevel whatever the order read. Single values take prefixes
// (0.5 becomes 500m), while table cells are plain numbers (1e4 becomes 10000, 2.2G becomes
// 2.2e+09). A multiband table has six numbers to a row.
INSTANTIATE_TEST_SUITE_P(
    Models, WriterGoldenTest,
    ::testing::Values(
        // Frequencies in units of fscale; volts and the scale itself keep their prefixes.
        GoldenCase{"VCO", ".model VCO1\nfscale = 1e6\nKv = 50\nV0 = 2.5\nF0 = 1000\n.endmodel\n",
                   ".model VCO1\nfscale = 1M\nKv = 50\nV0 = 2.5\nF0 = 1000\n.endmodel\n"},
        GoldenCase{"VCO", ".model VCO1\nKv = 50e6\nV0 = 2.5\nF0 = 1e9\n.endmodel\n",
                   ".model VCO1\nKv = 50M\nV0 = 2.5\nF0 = 1G\n.endmodel\n"},
        GoldenCase{
            "VCO",
            ".model \"My VCO\"\nManuf = \"Maker\"\nKv = 20M\nF1 = 1.9G\nF2 = 2.1G\nV1 = 0.5\nV2 = 4.5\n"
            "Ct = 10p\nPNFloor = -160\nPNCorner = 100k\nPNFlickerCorner = 1k\nPower = 5\n.endmodel\n",
            ".model \"My VCO\"\nManuf = \"Maker\"\nKv = 20M\nF1 = 1.9G\nF2 = 2.1G\nV1 = 500m\nV2 = 4.5\n"
            "Ct = 10p\nPNFloor = -160\nPNCorner = 100k\nPNFlickerCorner = 1k\nPower = 5\n.endmodel\n"},
        GoldenCase{"VCO", ".model T\nfscale = 1e6\nTuningTable = {0, 900, 5, 1100}\n.endmodel\n",
                   ".model T\nfscale = 1M\nTuningTable = {\n0,900,\n5,1100\n}\n.endmodel\n"},
        GoldenCase{
            "VCO", ".model P\nKv = 1M\nPNTable = {100, -80, 1e4, -110}\nPNFloor = -150\n.endmodel\n",
            ".model P\nKv = 1M\nV0 = 0\nPNTable = {\n100,-80,\n10000,-110\n}\nPNFloor = -150\n.endmodel\n"},
        GoldenCase{"REF",
                   ".model OCXO1\nFrequency = 10M\nPNLevel = -120\nPNOffsetFreq = 100\nPNFloor = -165\n"
                   ".endmodel\n",
                   ".model OCXO1\nFrequency = 10M\nPNFloor = -165\nPNLevel = -120\nPNOffsetFreq = 100\n"
                   ".endmodel\n"},
        // A resonator model keeps the key that chooses the form beside the one that holds its Q.
        GoldenCase{"REF",
                   ".model O\nFrequency = 50M\nQLoaded = 1\nQloaded = 80k\nPout = 7\nNF = 6\n"
                   "LeesonFreq = 50M\n.endmodel\n",
                   ".model O\nFrequency = 50M\nQLoaded = 1\nQloaded = 80k\nPout = 7\nNF = 6\n"
                   "LeesonFreq = 50M\n.endmodel\n"},
        // Given under one spelling, the Q is written under both.
        GoldenCase{"VCO",
                   ".model L\nKv = 10M\nF0 = 2G\nQloaded = 26\nPout = 4\nNF = 8\nLeesonFreq = 2.1G\n"
                   ".endmodel\n",
                   ".model L\nKv = 10M\nV0 = 0\nF0 = 2G\nQLoaded = 26\nQloaded = 26\nPout = 4\nNF = 8\n"
                   "LeesonFreq = 2.1G\n.endmodel\n"},
        // A crystal oscillator given by its centre and pull range keeps its centre.
        GoldenCase{"VCO", ".model X\nF0 = 19.2M\nV1 = 0.3\nV2 = 3\nVCXO_Fpull = 100\nTmin = -30\n.endmodel\n",
                   ".model X\nF0 = 19.2M\nV1 = 300m\nV2 = 3\nVCXO_Fpull = 100\nTmin = -30\n.endmodel\n"},
        // A multiband model keeps the range its bands cover.
        GoldenCase{
            "VCO",
            ".model M\nV1 = 0.3\nV2 = 3\nFmin = 2.2G\nFmax = 2.62G\n"
            "Multiband = {0.3, 2.2G, 1.65, 2.32G, 3, 2.42G, 0.3, 2.38G, 1.65, 2.51G, 3, 2.62G}\n.endmodel\n",
            ".model M\nV0 = 0\nV1 = 300m\nV2 = 3\nFmin = 2.2G\nFmax = 2.62G\nMultiband = {\n"
            "0.3,2.2e+09,1.65,2.32e+09,3,2.42e+09,\n0.3,2.38e+09,1.65,2.51e+09,3,2.62e+09\n}\n.endmodel\n"}));

// A resonator model reads back through the program's readers as the same form with the same figures; one
// that gives no Q takes the reader's default under both spellings, as its graph does.
struct LeesonCase {
  const char* name;
  const char* kind;
  const char* read;
  double q, power, nf, test;  // as the reader must take them
};

class LeesonReadBack : public VCOModelObjectTest, public ::testing::WithParamInterface<LeesonCase> {};

// Follows one text through the editor and back: load, write, then read with the reader of its
// kind. The figures are compared in the reader's data and again in the editor's own noise model,
// so that the file and the graph cannot drift apart.
TEST_P(LeesonReadBack, AsTheSameFormWithTheSameFigures) {
  const LeesonCase& c = GetParam();
  auto object = Object(c.kind, c.read);
  // Checked first, because the figures compared below belong to this form alone.
  ASSERT_EQ(object->GetPhaseNoiseKind(), VCO_ELObject::LEESON);
  const std::string text = Written(*object);
  PhaseNoiseData noise;
  // The two kinds have separate readers and folders, but both end in a PhaseNoiseData, so the
  // checks after this branch are shared.
  if (std::string(c.kind) == "VCO") {
    noise = ReadVCO(text).phaseNoise;
  } else {
    host_.Write("Libs/Ref/Back.lib", text + "\n");
    RefLibManager m;
    ASSERT_EQ(m.Open("Back", -1, -1), 1);
    OscillatorData o;
    ASSERT_TRUE(m.LoadModel(ModelNameOf(text), o, 0)) << text;
    noise = o.phaseNoise;
  }
  EXPECT_EQ(noise.kind, PhaseNoiseData::kLeeson) << text;
  EXPECT_DOUBLE_EQ(noise.loadedQ.value, c.q) << text;
  EXPECT_DOUBLE_EQ(noise.resonatorPower.value, c.power);
  EXPECT_DOUBLE_EQ(noise.noiseFigure.value, c.nf);
  EXPECT_DOUBLE_EQ(noise.testFrequency.value, c.test);
  // The graph: floor NF - 177 - P, corner f0 / 2Q.
  EXPECT_DOUBLE_EQ(object->PhaseNoiseModel().Lfl, c.nf - 177 - c.power);
  // For the "Reference" case the floor is 6 - 177 - 7 = -178 and the corner is 50e6 / (2 * 80e3) =
  // 312.5 Hz. The case without a Q uses 30, so its corner is 10e6 / 60, about 166.7 kHz.
  EXPECT_DOUBLE_EQ(object->PhaseNoiseModel().fcor, c.test / (2 * c.q));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Models, LeesonReadBack,
    ::testing::Values(
        LeesonCase{"Reference", "REF", ".model O\nFrequency = 50M\nQLoaded = 1\nQloaded = 80k\nPout = 7\nNF = 6\nLeesonFreq = 50M\n.endmodel\n", 80e3, 7, 6, 50e6},
        LeesonCase{"OtherSpelling", "VCO", ".model L\nKv = 10M\nF0 = 2G\nQLoaded = 65\nPout = 4\nNF = 8\nLeesonFreq = 2.1G\n.endmodel\n", 65, 4, 8, 2.1e9},
        // plldef.dat: dVCO_QLoaded 30, dVCO_Pout 0, dVCO_NF 6.
        LeesonCase{"NoQGiven", "REF", ".model N\nFrequency = 10M\nLeesonFreq = 10M\n.endmodel\n", 30, 0, 6, 10e6}),
    [](const ::testing::TestParamInfo<LeesonCase>& info) { return std::string(info.param.name); });
// clang-format on

// A resonator figure typed in the list is taken, moves the graph and is written.
TEST_F(VCOModelObjectTest, AResonatorFigureTypedInTheListIsTakenAndWritten) {
  auto object = Object("REF",
                       ".model O\nFrequency = 50M\nQLoaded = 1\nQloaded = 80k\nPout = 7\nNF = 6\n"
                       "LeesonFreq = 50M\n.endmodel\n");
  // The two spellings are separate values that differ in the case of one letter. This one holds
  // the Q of 80k; the other holds 1.
  ELDouble* q = object->Number("Qloaded");
  ASSERT_NE(q, nullptr);
  // A result other than 0 means that the value was taken; a refusal returns 0 and would also leave
  // a message with the host.
  EXPECT_NE(q->SetValueChecked(40, 1, 1), 0);
  EXPECT_TRUE(host_.messages.empty()) << host_.messages.front();
  // The noise model follows the typed value at once, without a write or a new load: the corner
  // moves from 312.5 Hz to 625 kHz.
  EXPECT_DOUBLE_EQ(object->PhaseNoiseModel().fcor, 50e6 / (2 * 40));
  // Just the typed value changes. QLoaded keeps its 1, unlike a model read with a single spelling,
  // where both get the same Q.
  EXPECT_NE(Written(*object).find("QLoaded = 1\nQloaded = 40\n"), std::string::npos);
}

TEST_F(VCOModelObjectTest, ATwoPointModelWritesItsPointsAndReadsBackAsTwoPoint) {
  auto object = Object("VCO", ".model TP\nF1 = 1G\nF2 = 1.2G\nV1 = 1\nV2 = 4\n.endmodel\n");
  EXPECT_EQ(object->GetTuningLaw(), VCO_ELObject::TWOPOINT);
  const std::string text = Written(*object);
  // No Kv may appear here: the same four points together with a Kv are read as the datasheet law,
  // so a stray Kv line would change the law of the model.
  EXPECT_EQ(text, ".model TP\nF1 = 1G\nF2 = 1.2G\nV1 = 1\nV2 = 4\n.endmodel\n");
  // Loaded into a fresh object, so the law comes from the written text and not from what the first
  // object remembers.
  auto again = Object("VCO", text);
  EXPECT_EQ(again->GetTuningLaw(), VCO_ELObject::TWOPOINT);
  const VCOContext r = ReadVCO(text);
  EXPECT_EQ(r.tuningLaw, VCOContext::kTwoPoint);
  EXPECT_DOUBLE_EQ(r.F2.value, 1.2e9);
}

TEST_F(VCOModelObjectTest, WrittenTextsReadBackThroughTheReaders) {
  auto vco = Object("VCO",
                    ".model V\nfscale = 1e6\nKv = 50\nV0 = 2.5\nF0 = 1000\nPNFloor = -150\n"
                    "PNCorner = 1e5\n.endmodel\n");
  const VCOContext r = ReadVCO(Written(*vco));
  EXPECT_EQ(r.tuningLaw, VCOContext::kIdealKv);
  // The reader applies fscale = 1e6 to Kv and F0, giving 50 MHz/V and 1 GHz, but not to V0, which
  // stays 2.5 V.
  EXPECT_DOUBLE_EQ(r.Kv.value, 50e6);
  EXPECT_DOUBLE_EQ(r.F0.value, 1e9);
  EXPECT_DOUBLE_EQ(r.V0.value, 2.5);
  EXPECT_EQ(r.phaseNoise.kind, 1);
  EXPECT_DOUBLE_EQ(r.phaseNoise.floor.value, -150);

  auto ref = Object("REF", ".model R\nFrequency = 19.2M\nPNTable = {10, -90, 1e4, -140}\n.endmodel\n");
  host_.Write("Libs/Ref/Back.lib", Written(*ref) + "\n");
  RefLibManager m;
  ASSERT_EQ(m.Open("Back", -1, -1), 1);
  OscillatorData o;
  ASSERT_TRUE(m.LoadModel("R", o, 0));
  EXPECT_DOUBLE_EQ(o.Frequency.value, 19.2e6);
  EXPECT_EQ(o.phaseNoise.kind, 4);
  // The table's length counts numbers, not rows: two rows of offset and noise make 4, and index 2
  // is the offset of the second row.
  ASSERT_EQ(o.phaseNoise.pointTable.n, 4);
  EXPECT_DOUBLE_EQ(o.phaseNoise.pointTable[2], 1e4);
}

// Read as "VCXO pulling", a crystal oscillator keeps its centre; the program derives its limits and Kv.
TEST_F(VCOModelObjectTest, AVCXOGivenByItsPullRangeReadsBackWithItsLimits) {
  auto object = Object("VCO", ".model X\nF0 = 19.2M\nV1 = 0.3\nV2 = 3\nVCXO_Fpull = 100\n.endmodel\n");
  EXPECT_EQ(object->GetType(), 1);
  EXPECT_EQ(object->GetTuningLaw(), VCO_ELObject::VCXO_PULLING);
  const VCOContext r = ReadVCO(Written(*object));
  // 100 ppm either side of 19.2 MHz over 0.3 V to 3 V.
  EXPECT_NEAR(r.F1.value, 19.19808e6, 1e-3);
  // 100 ppm of 19.2 MHz is 1920 Hz, which is added to the centre for F2 and taken from it for F1.
  EXPECT_NEAR(r.F2.value, 19.20192e6, 1e-3);
  // Kv is the whole pull of 2 * 1920 = 3840 Hz over 3 - 0.3 = 2.7 V, about 1422 Hz/V. The text
  // gives no Kv, so the reader must have derived it.
  EXPECT_NEAR(r.Kv.value, 3840 / 2.7, 1e-6);
}

TEST_F(VCOModelObjectTest, AVCXOWithACentreFrequencyReadsBack) {
  auto object = Object("VCO",
                       ".model X\nfscale = 1e6\nFreq = 125\nV1 = 0.5\nV2 = 2.5\nVCXO_Fpull = 50\n"
                       "Stability_ppm = 2\n.endmodel\n");
  EXPECT_EQ(object->GetType(), 1);
  // A model given by Freq has specification type 1; one given by the limits F1 and F2, as in the
  // next test, has type 0. The type decides which of these keys are written.
  EXPECT_EQ(object->GetSpecType(), 1);
  const std::string text = Written(*object);
  EXPECT_EQ(text,
            ".model X\nfscale = 1M\nFreq = 125\nV1 = 500m\nV2 = 2.5\nVCXO_Fpull = 50\n"
            "Stability_ppm = 2\n.endmodel\n");
  const VCOContext r = ReadVCO(text);
  // The options are a set of bits, so the VCXO bit is tested by itself and others may be set
  // beside it.
  EXPECT_TRUE(r.options & VCOContext::kOptionVCXO);
  EXPECT_DOUBLE_EQ(r.F0.value, 125e6);
  // The lower limit is not in the text. It follows from Freq and the pull: 50 ppm of 125 MHz is
  // 6250 Hz, so F1 is 124.99375 MHz.
  EXPECT_DOUBLE_EQ(r.F1.value, 125e6 * (1 - 50e-6));
}

TEST_F(VCOModelObjectTest, AVCXOWithPullingLimitsReadsBack) {
  auto object = Object("VCO",
                       ".model Y\nF1 = 99.995M\nF2 = 100.005M\nV1 = 0.5\nV2 = 2.5\nVCXO_Fpull = 50\n"
                       "Kv_ppm = 40\n.endmodel\n");
  EXPECT_EQ(object->GetType(), 1);
  EXPECT_EQ(object->GetSpecType(), 0);
  const std::string text = Written(*object);
  // Here the limits themselves are written and no centre is added. They lie 5 kHz either side of
  // 100 MHz, which agrees with the 50 ppm beside them.
  EXPECT_EQ(text,
            ".model Y\nF1 = 99.995M\nF2 = 100.005M\nV1 = 500m\nV2 = 2.5\nVCXO_Fpull = 50\nKv_ppm = 40\n"
            ".endmodel\n");
  const VCOContext r = ReadVCO(text);
  EXPECT_TRUE(r.options & VCOContext::kOptionVCXO);
  // F2 is the limit as it stands in the text, so it must come back unchanged.
  EXPECT_DOUBLE_EQ(r.F2.value, 100.005e6);
}

TEST_F(VCOModelObjectTest, AReferenceRefusesTuningValues) {
  auto ref = Object("REF", ".model R\nFrequency = 10M\n.endmodel\n");
  // A return of 0 refuses the change. The tuning ids are refused because a reference has no
  // tuning; its frequency is accepted.
  EXPECT_EQ(ref->OnParameterChanged(VCO_ELObject::kKv), 0);
  EXPECT_EQ(ref->OnParameterChanged(VCO_ELObject::kTuningTableId), 0);
  EXPECT_EQ(ref->OnParameterChanged(VCO_ELObject::kFrequency), 1);
  auto vco = Object("VCO", ".model V\nKv = 1M\n.endmodel\n");
  ELDouble* kv = vco->Number("Kv");
  ASSERT_NE(kv, nullptr);
  // Ties the value found by name to the id that OnParameterChanged receives, so the refusal above
  // and the acceptance below speak of the same parameter.
  EXPECT_EQ(kv->GetId(), VCO_ELObject::kKv);
  EXPECT_EQ(vco->OnParameterChanged(VCO_ELObject::kKv), 1);
}

TEST_F(VCOModelObjectTest, AValueTheWriterNeverWritesIsRefusedWithAMessage) {
  auto vco = Object("VCO", ".model V\nKv = 1M\n.endmodel\n");
  ELDouble* fmin = vco->Number("Fmin");
  ASSERT_NE(fmin, nullptr);
  // An ideal Kv model is written without Fmin. If the value were taken, it would show in the list
  // and be lost on saving, so it is refused and stays omitted.
  EXPECT_EQ(fmin->SetValueChecked(1e9, 1, 1), 0);
  EXPECT_TRUE(fmin->IsOmitted());
  ASSERT_FALSE(host_.messages.empty());
  EXPECT_EQ(host_.messages.back(),
            "The library editor does not write \"Fmin\" into a model, so it cannot be changed here.");
  ELDouble* power = vco->Number("Power");
  ASSERT_NE(power, nullptr);
  // Power is optional and absent from the text read, but the writer has a line for it, so it can
  // be set for the first time here.
  EXPECT_NE(power->SetValueChecked(7, 1, 1), 0);
  std::string text;
  ASSERT_EQ(vco->WriteModelText(text), 1);
  EXPECT_NE(text.find("Power = 7\n"), std::string::npos) << text;
  // A multiband model writes the range its bands cover, so it takes it.
  auto bands = Object("VCO", ".model M\nMultiband = {0.3, 2.2G, 1.65, 2.32G, 3, 2.42G}\n.endmodel\n");
  ASSERT_EQ(bands->GetTuningLaw(), VCO_ELObject::MULTIBAND);
  ASSERT_NE(bands->Number("Fmax"), nullptr);
  // Whether a range value can be typed depends on the tuning law: the multiband law writes the
  // range, so Fmax is taken and appears as 2.42G.
  EXPECT_NE(bands->Number("Fmax")->SetValueChecked(2.42e9, 1, 1), 0);
  EXPECT_NE(Written(*bands).find("Fmax = 2.42G\n"), std::string::npos);
}

// Every tuning law the list offers writes a model the main program's reader takes, with the figures of
// that law.
struct LawCase {
  const char* name;
  const char* read;
  const char* law;      // the law chosen in the list afterwards; null keeps the one read
  const char* written;  // a part of the written text
  int readLaw;          // the law the main program reads
};

class EveryLaw : public VCOModelObjectTest, public ::testing::WithParamInterface<LawCase> {};

// Loads a text, switches the law if the case names one, writes, and lets the main program's reader
// say which law it sees. That law can differ from the one chosen in the list.
TEST_P(EveryLaw, WritesAModelTheProgramReads) {
  const LawCase& c = GetParam();
  auto object = Object("VCO", c.read);
  if (c.law) {
    // The law is itself a variable of the model, a choice that is picked by its text. The cast
    // gives null if the name is missing or belongs to another kind of variable.
    auto* law = dynamic_cast<ELModel*>(object->Variable("Tuning Law"));
    ASSERT_NE(law, nullptr);
    // 0 means that the list has no such entry. Stopping here keeps a misspelled law from being
    // tested as the law that was read.
    ASSERT_NE(law->SelectByText(c.law, 1), 0) << c.law;
  }
  const std::string text = Written(*object);
  EXPECT_NE(text.find(c.written), std::string::npos) << text;
  const VCOContext r = ReadVCO(text);
  EXPECT_EQ(r.tuningLaw, c.readLaw) << text;
}

// Has V1 and V2 besides the three values of the ideal law: the pulling case writes them, and the
// tuning graph takes its range from them.
constexpr const char* kIdealText = ".model L\nKv = 20M\nV0 = 2\nF0 = 1G\nV1 = 0.5\nV2 = 4.5\n.endmodel\n";

// In the last two cases the law chosen and the law read differ. Without band figures a multiband
// choice writes no usable table, so Kv, V0 and F0 are written and read as ideal. A pulling choice
// without a pull range writes F0, V1 and V2 and is read as ideal too.
INSTANTIATE_TEST_SUITE_P(
    Laws, EveryLaw,
    ::testing::Values(
        LawCase{"Ideal", kIdealText, nullptr, "Kv = 20M\nV0 = 2\nF0 = 1G\n", VCOContext::kIdealKv},
        LawCase{"TwoPoint", ".model L\nF1 = 1G\nF2 = 1.2G\nV1 = 1\nV2 = 4\n.endmodel\n", nullptr,
                "F1 = 1G\nF2 = 1.2G\nV1 = 1\nV2 = 4\n", VCOContext::kTwoPoint},
        LawCase{"Table", ".model L\nTuningTable = {0, 1G, 2, 1.1G, 4, 1.2G}\n.endmodel\n", nullptr,
                "TuningTable = {\n", VCOContext::kTable},
        LawCase{"DatasheetKv", ".model L\nKv = 100M\nF1 = 1G\nF2 = 1.2G\nV1 = 1\nV2 = 4\n.endmodel\n",
                nullptr, "Kv = 100M\nF1 = 1G\n", VCOContext::kDatasheetKv},
        LawCase{"MultibandAsRead",
                ".model L\nKv = 20M\nV0 = 2\nF0 = 1G\nMultiband = {1, 1G, 2, 1.2G, 3, 50M}\n.endmodel\n",
                nullptr, "Multiband = {\n1,1e+09,2,1.2e+09,3,50000000\n}\n", VCOContext::kMultiband},
        // Chosen in the list for a model without band figures: its tuning figures stay.
        LawCase{"MultibandChosen", kIdealText, "Multiband", "Kv = 20M\nV0 = 2\nF0 = 1G\n",
                VCOContext::kIdealKv},
        LawCase{"VCXOPullingChosen", kIdealText, "VCXO pulling", "F0 = 1G\nV1 = 500m\nV2 = 4.5\n",
                VCOContext::kIdealKv}),
    [](const ::testing::TestParamInfo<LawCase>& info) { return std::string(info.param.name); });

// A resonator (Leeson) model shows its own noise: the curve of the main program's model for the same
// text, not that of the model shown before it.
TEST_F(VCOModelObjectTest, ALeesonModelsGraphIsItsOwn) {
  const char* leeson =
      ".model O\nFrequency = 50M\nQloaded = 80k\nPout = 7\nNF = 6\nLeesonFreq = 50M\n.endmodel\n";
  // A model of another noise form is drawn first, so that something of it could be left behind
  // when the resonator model is loaded into the same object.
  auto object = Object("REF", ".model A\nFrequency = 10M\nPNCorner = 1k\nPNFloor = -150\n.endmodel\n");
  auto* noise = dynamic_cast<YARealResult*>(object->CreateResult(2, 0));
  ASSERT_NE(noise, nullptr);
  ASSERT_EQ(object->CalculateResult(noise, 0), 1);
  // Kept for the comparison at the end, because the same result is calculated again below.
  const Vector<double> before = noise->values;
  std::string errors;
  ASSERT_EQ(object->LoadModelText(leeson, "test.lib", errors), 1) << errors;
  ASSERT_EQ(object->GetPhaseNoiseKind(), VCO_ELObject::LEESON);
  // The result is reused and not created anew, as a graph that stays open while another model is
  // shown.
  ASSERT_EQ(object->CalculateResult(noise, 0), 1);

  // The expected curve starts from the original text and goes through the program's reader and
  // noise model, so it owes nothing to the editor's object.
  host_.Write("Libs/Ref/Back.lib", std::string(leeson) + "\n");
  RefLibManager m;
  ASSERT_EQ(m.Open("Back", -1, -1), 1);
  OscillatorData o;
  ASSERT_TRUE(m.LoadModel("O", o, 0));
  OscPhaseNoise expected;
  expected.ApplyData(o.phaseNoise);
  Vector<double> curve;
  // Evaluated over the result's own offsets, so that the two curves can be compared point by
  // point.
  expected.Evaluate(*noise->GetXRange(), curve);
  ASSERT_EQ(curve.n, noise->values.n);
  // The lengths are checked before the loop, which indexes all three curves with one counter.
  ASSERT_EQ(before.n, noise->values.n);
  bool differs = false;
  for (int i = 0; i < curve.n; ++i) {
    EXPECT_NEAR(noise->values[i], curve[i], 1e-9) << i;
    // One point more than 1 dB away from the first model's curve is enough. Without this, the test
    // would also pass if both models happened to have the same noise.
    differs = differs || std::fabs(noise->values[i] - before[i]) > 1;
  }
  EXPECT_TRUE(differs);
}

// A table measured at two carriers has an offset column and a noise column for each, as the main program
// reads it: it checks, copies and writes as three columns and draws what the main program computes.
TEST_F(VCOModelObjectTest, ATableMeasuredAtTwoCarriersHasThreeColumns) {
  // PNMeasFreq names two carriers, so a row of PNTable is an offset followed by the noise at 10
  // MHz and at 100 MHz. Read as pairs, the same 15 numbers would not even fill their rows.
  const char* text =
      ".model OCX\nFrequency = 100M\nPNMeasFreq = {10M, 100M}\n"
      "PNTable = {1, -80, -60, 10, -115, -95, 100, -148, -128, 1k, -160, -150, 10k, -170, -168}\n"
      "PNFloor = -172\n.endmodel\n";
  auto object = Object("REF", text);
  EXPECT_EQ(object->PhaseNoiseColumns(), 3);
  std::string messages;
  EXPECT_EQ(object->Validate(messages), 1) << messages;
  std::string copied;
  ASSERT_EQ(object->GetPhaseNoiseTableText(copied), 1);
  // The first two rows are 10 and 12 characters long with their tabs and line feeds, 22 in all.
  EXPECT_EQ(copied.substr(0, 22), "1\t-80\t-60\n10\t-115\t-95\n");
  EXPECT_EQ(object->PhaseNoiseTable().GetColumnTitles()[2], "PN at 100MHz");
  // A noise above 0 in the last column is found as in the first.
  object->PhaseNoiseTable().SetCellValue(4, 2, 5, 0);
  // The cell is set directly, so the model is told before it is checked. The cell is the last one
  // of the table: row 4 and column 2, both counted from 0.
  object->PhaseNoiseTable().NotifyOwner();
  messages.clear();
  EXPECT_EQ(object->Validate(messages), 0);
  EXPECT_EQ(messages, "Invalid Phase Noise Table:\n   Phase Noise out of range -200dBc/Hz to 0dBc/Hz\n");
  // Puts the original noise back, since the same object is written and compared with the reader
  // below.
  object->PhaseNoiseTable().SetCellValue(4, 2, -168, 0);
  object->PhaseNoiseTable().NotifyOwner();

  const std::string written = Written(*object);
  // Numbers in lists get the short plain form and no prefix, so the two carriers look different:
  // 10M is written as 10000000 and 100M as 1e+08.
  EXPECT_NE(written.find("PNMeasFreq = {10000000, 1e+08}\nPNTable = {\n1,-80,-60,\n10,-115,-95,\n"),
            std::string::npos)
      << written;
  host_.Write("Libs/Ref/Back.lib", written + "\n");
  RefLibManager m;
  ASSERT_EQ(m.Open("Back", -1, -1), 1);
  OscillatorData o;
  ASSERT_TRUE(m.LoadModel("OCX", o, 0));
  ASSERT_EQ(o.phaseNoise.carrierFrequencies.n, 2);
  // Five rows of three numbers make 15, and index 14 is the noise at 100 MHz in the last row.
  ASSERT_EQ(o.phaseNoise.pointTable.n, 15);
  EXPECT_DOUBLE_EQ(o.phaseNoise.pointTable[14], -168);

  auto* noise = dynamic_cast<YARealResult*>(object->CreateResult(2, 0));
  ASSERT_NE(noise, nullptr);
  ASSERT_EQ(object->CalculateResult(noise, 0), 1);
  // The main program reads the table at the oscillator's frequency.
  OscPhaseNoise expected;
  expected.ApplyData(o.phaseNoise);
  // The carrier is set after the data, and it equals the model's Frequency of 100M. It selects the
  // column, so another carrier would give another curve.
  expected.SetCarrierFrequency(100e6);
  Vector<double> curve;
  expected.Evaluate(*noise->GetXRange(), curve);
  ASSERT_EQ(curve.n, noise->values.n);
  for (int i = 0; i < curve.n; ++i) EXPECT_NEAR(noise->values[i], curve[i], 1e-9) << i;
  // At 100 MHz the table's own column: -128 dBc/Hz at 100 Hz.
  auto* at100 = dynamic_cast<YARealResult*>(object->CreateResult(2, 0));
  ASSERT_NE(at100, nullptr);
  // The graph is narrowed to start at an offset that is a row of the table, so its first point is
  // a table value and needs no interpolation.
  object->GraphRanges().phaseNoiseStart = 100;
  object->GraphRanges().phaseNoiseStop = 1000;
  ASSERT_EQ(object->CalculateResult(at100, 0), 1);
  // The row at 100 Hz is 100, -148, -128. A result of -148 would mean that the column of the 10
  // MHz carrier was drawn.
  EXPECT_NEAR(at100->values[0], -128, 1e-9);
}

// The tuning graph spans the model's tuning range when it has one.
TEST_F(VCOModelObjectTest, TheTuningGraphSpansTheModelsTuningRange) {
  auto object = Object("VCO", kIdealText);
  auto* law = dynamic_cast<YARealResult*>(object->CreateResult(0, 0));
  ASSERT_NE(law, nullptr);
  ASSERT_EQ(object->CalculateResult(law, 0), 1);
  ASSERT_EQ(law->values.n, 60);
  // The first and last points lie on V1 and V2 of the text. A model without them is drawn from 0
  // to 30 V, as a later test shows.
  EXPECT_DOUBLE_EQ(law->GetXRange()->ValueAt(0), 0.5);
  EXPECT_DOUBLE_EQ(law->GetXRange()->ValueAt(59), 4.5);
  // (0.5 - 2) * 20 MHz/V below 1 GHz.
  EXPECT_DOUBLE_EQ(law->values[0], 1e9 - 1.5 * 20e6);
}

struct ValidationCase {
  const char* text;
  const char* messages;
};

class ValidationTest : public VCOModelObjectTest, public ::testing::WithParamInterface<ValidationCase> {};

// The text and the return value are checked together: in these cases an empty text goes with 1 and
// any message with 0.
TEST_P(ValidationTest, CollectsTheLinesOfEachProblem) {
  auto object = Object("VCO", GetParam().text);
  std::string messages;
  const int valid = object->Validate(messages);
  EXPECT_EQ(messages, GetParam().messages);
  EXPECT_EQ(valid, std::string(GetParam().messages).empty() ? 1 : 0);
}

// The span check compares Kv * (V2 - V1) with F2 - F1. At 100 MHz/V, 3 V cover 300 MHz of the 200
// MHz needed; at 10 MHz/V they cover just 30 MHz. V1 = V2 is refused although the message says
// "<=". Repeated voltages and repeated noise offsets are refused as well, while the check of a
// pasted table lets them pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidationTest,
    ::testing::Values(
        ValidationCase{".model A\nKv = 100M\nF1 = 1G\nF2 = 1.2G\nV1 = 1\nV2 = 4\n.endmodel\n", ""},
        ValidationCase{".model A\nKv = 100M\nF1 = 1G\nF2 = 1.2G\nV1 = 3\nV2 = 3\n.endmodel\n",
                       "V1 must be <= V2\n"},
        ValidationCase{".model A\nKv = 10M\nF1 = 1G\nF2 = 1.2G\nV1 = 1\nV2 = 4\n.endmodel\n",
                       "Kv too small to span (F1,F2) with voltage range (V1,V2)\n"},
        ValidationCase{".model A\nKv = -100M\nF1 = 1G\nF2 = 1.2G\nV1 = 1\nV2 = 4\n.endmodel\n",
                       "Kv must be positive as F2 > F1\n"},
        ValidationCase{".model A\nKv = 100M\nF1 = 1.2G\nF2 = 1G\nV1 = 1\nV2 = 4\n.endmodel\n",
                       "Kv must be negative as F2 < F1\n"},
        ValidationCase{".model A\nTuningTable = {0, 1G, 1, 1.1G, 1, 1.2G}\n.endmodel\n",
                       "Invalid Tuning Table:\n   Voltages must be monotonic increasing\n"},
        ValidationCase{".model A\nTuningTable = {0, 1G, 1, 1.1G, 2, 1.05G}\n.endmodel\n",
                       "Invalid Tuning Table:\n   Frequencies must be monotonic\n"},
        ValidationCase{".model A\nKv = 1M\nPNTable = {100, -80, 100, -90}\n.endmodel\n",
                       "Invalid Phase Noise Table:\n   Frequencies must be monotonic increasing\n"},
        ValidationCase{".model A\nKv = 1M\nPNTable = {100, -80, 1000, 5}\n.endmodel\n",
                       "Invalid Phase Noise Table:\n   Phase Noise out of range -200dBc/Hz to 0dBc/Hz\n"}));

TEST_F(VCOModelObjectTest, ATableOfOneRowIsInvalidWithoutAMessage) {
  auto object = Object("VCO", ".model A\nKv = 1M\nPNTable = {100, -80}\n.endmodel\n");
  std::string messages;
  // The return value has to be used to tell whether a model is valid: here it is 0 although no
  // message was added.
  EXPECT_EQ(object->Validate(messages), 0);
  EXPECT_EQ(messages, "");
}

TEST_F(VCOModelObjectTest, TheFrequencyUnitChangesTheHeadingOrTheNumbers) {
  auto object = Object("VCO", ".model T\nfscale = 1e6\nTuningTable = {0, 900, 5, 1100}\n.endmodel\n");
  // The units are numbered in steps of a thousand: 1 is kHz, 2 is MHz and 3 is GHz. The fscale of
  // 1e6 in the text selects 2.
  EXPECT_EQ(object->GetFrequencyUnitIndex(), 2);
  EXPECT_EQ(object->TuningTable().GetColumnTitles()[1], "Freq (MHz)");
  std::string text;
  ASSERT_EQ(object->GetTuningTableText(text), 1);
  EXPECT_EQ(text, "0\t900\n5\t1100\n");
  // Heading only: the table keeps 900 and 1100, now in GHz, so the stored frequencies grow 1000 times.
  object->SetFrequencyUnit(3, 1, 1);
  EXPECT_EQ(object->TuningTable().GetColumnTitles()[1], "Freq (GHz)");
  ASSERT_EQ(object->GetTuningTableText(text), 1);
  EXPECT_EQ(text, "0\t900\n5\t1100\n");
  // The vector holds Hz whatever the heading says: 900 read as GHz is 900e9. Index 1 is the
  // frequency of the first row.
  EXPECT_DOUBLE_EQ(object->TuningVector()[1], 900e9);
  // Scaled: the same frequencies shown in kHz.
  object->SetFrequencyUnit(1, 1, 0);
  // The stored frequencies stay at the 900e9 and 1100e9 left by the step before; divided by 1e3
  // they give the 9e+08 and 1.1e+09 kHz expected.
  ASSERT_EQ(object->GetTuningTableText(text), 1);
  EXPECT_EQ(text, "0\t9e+08\n5\t1.1e+09\n");
  auto kv = Object("VCO", ".model K\nKv = 1M\n.endmodel\n");
  // A model without a tuning table has no text to copy, which is reported by 0.
  EXPECT_EQ(kv->GetTuningTableText(text), 0);
}

TEST_F(VCOModelObjectTest, TheTuningLawFollowsItsFormula) {
  auto ideal = Object("VCO", ".model A\nKv = 10M\nV0 = 1\nF0 = 1G\n.endmodel\n");
  Vector<double> v(3), f;
  v[0] = 0;
  v[1] = 1;
  v[2] = 3;
  ASSERT_EQ(ideal->TuningLawAt(v, f), 1);
  // F0 + (V - V0) * Kv: at 0 V this is 1 GHz - 10 MHz, and at 3 V it is 1 GHz + 2 * 10 MHz.
  EXPECT_DOUBLE_EQ(f[0], 0.99e9);
  EXPECT_DOUBLE_EQ(f[2], 1.02e9);
  auto sheet = Object("VCO", ".model B\nKv = 100M\nF1 = 1G\nF2 = 1.2G\nV1 = 1\nV2 = 3\n.endmodel\n");
  ASSERT_EQ(sheet->TuningLawAt(v, f), 1);
  // The datasheet law runs through the middle of both ranges, here 2 V and 1.1 GHz, with the given
  // Kv as its slope. It does not have to meet F1 at V1.
  EXPECT_DOUBLE_EQ(f[0], 0.9e9);  // (0 - 2) * 100M + 1.1G
  auto table = Object("VCO", ".model C\nTuningTable = {0, 1G, 2, 1.2G}\n.endmodel\n");
  ASSERT_EQ(table->TuningLawAt(v, f), 1);
  // 1 V is halfway between the two rows, so linear interpolation gives halfway between 1 and 1.2
  // GHz.
  EXPECT_DOUBLE_EQ(f[1], 1.1e9);
}

TEST_F(VCOModelObjectTest, ResizingATableKeepsOrZeroesItsCells) {
  auto object = Object("VCO", ".model P\nKv = 1M\nPNTable = {10, -80, 100, -100, 1000, -120}\n.endmodel\n");
  std::string text;
  // The first argument selects the phase-noise table, the second is the number of rows. Mode 0
  // keeps the cells that exist and fills the new row with zeros.
  object->ResizeTable(2, 4, 0);
  ASSERT_EQ(object->GetPhaseNoiseTableText(text), 1);
  EXPECT_EQ(text, "10\t-80\n100\t-100\n1000\t-120\n0\t0\n");
  // The model's vector grows with the table: 4 rows of 2 columns.
  EXPECT_EQ(object->PhaseNoiseVector().n, 8);
  // Mode 1 keeps the offsets and sets the noise to zero; the fourth row added above is dropped.
  object->ResizeTable(2, 3, 1);
  ASSERT_EQ(object->GetPhaseNoiseTableText(text), 1);
  EXPECT_EQ(text, "10\t0\n100\t0\n1000\t0\n");
  // Mode 2 zeroes the offsets too, so just the size of the table is left.
  object->ResizeTable(2, 3, 2);
  ASSERT_EQ(object->GetPhaseNoiseTableText(text), 1);
  EXPECT_EQ(text, "0\t0\n0\t0\n0\t0\n");
}

TEST_F(VCOModelObjectTest, GraphResultsFollowTheLawAndTheRanges) {
  auto object =
      Object("VCO", ".model G\nKv = 10M\nV0 = 0\nF0 = 1G\nPNFloor = -150\nPNCorner = 100k\n.endmodel\n");
  auto* law = dynamic_cast<YARealResult*>(object->CreateResult(0, 0));
  ASSERT_NE(law, nullptr);
  ASSERT_EQ(object->CalculateResult(law, 0), 1);
  // Kv (ideal) is drawn from 0 to 30 V in 60 points.
  ASSERT_EQ(law->values.n, 60);
  EXPECT_DOUBLE_EQ(law->values[0], 1e9);
  EXPECT_DOUBLE_EQ(law->values[59], 1e9 + 30 * 10e6);
  EXPECT_EQ(law->caption, "G:   Frequency vs Volts");
  // The ranges are changed in place and take effect at the next CalculateResult. With fixedRanges
  // set, they replace the range and the 60 points that the model would choose.
  object->GraphRanges().fixedRanges = 1;
  object->GraphRanges().startVolts = 1;
  object->GraphRanges().stopVolts = 2;
  object->GraphRanges().points = 11;
  ASSERT_EQ(object->CalculateResult(law, 0), 1);
  ASSERT_EQ(law->values.n, 11);
  // 11 points from 1 V to 2 V put the last one at 2 V, so the frequency is 1 GHz + 2 * 10 MHz.
  EXPECT_DOUBLE_EQ(law->values[10], 1.02e9);

  auto* noise = dynamic_cast<YARealResult*>(object->CreateResult(2, 0));
  ASSERT_NE(noise, nullptr);
  object->GraphRanges().phaseNoiseStart = 1e3;
  object->GraphRanges().phaseNoiseStop = 1e6;
  ASSERT_EQ(object->CalculateResult(noise, 0), 1);
  EXPECT_EQ(noise->caption, "G:  Phase Noise");
  EXPECT_EQ(noise->yTitle, "Phase Noise");
  EXPECT_EQ(noise->yUnits, "dBc/Hz");
  EXPECT_EQ(noise->xUnits, "Hz");
  // Three decades from 1e3 to 1e6 give 31 points, ten to a decade and one for the end. The 11
  // points set above do not apply to the noise graph.
  EXPECT_EQ(noise->GetXRange()->GetCount(), 31);
  // Graph 0 is tuning and graph 2 is phase noise; for 1 there is no result, so a caller must
  // expect null.
  EXPECT_EQ(object->CreateResult(1, 0), nullptr);

  auto ref = Object("REF", ".model R\nFrequency = 10M\n.endmodel\n");
  auto* none = dynamic_cast<YARealResult*>(ref->CreateResult(0, 0));
  ASSERT_NE(none, nullptr);
  // A reference still gets a result object for the tuning graph. That there is nothing to draw
  // shows first in CalculateResult, which returns 0.
  EXPECT_EQ(ref->CalculateResult(none, 0), 0);
}

}  // namespace
