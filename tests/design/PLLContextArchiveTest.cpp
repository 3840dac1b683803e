// Tests of the design record's archive: round trips, older versions written by a test-only writer, errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"
#include "design/MultibandDesign.h"
#include "design/OpAmpData.h"
#include "design/OscillatorData.h"
#include "design/PLLChipData.h"
#include "design/PLLContext.h"
#include "design/PLLContext_KDV764x.h"
#include "design/PrescalerData.h"
#include "design/TranslationLoopConfig.h"
#include "design/VCOContext.h"
#include "tests/design/TestBytes.h"

namespace {

// The scalars of a stored design record and the sub-records that follow, written field by
// field in the stored order with the version gates of the format, independently of the record.
struct StoredDesign {
  // The initial values mirror those of a fresh PLLContext.
  // DefaultRecordMatchesTheLayoutAndReadsBack compares the bytes of both, so a default changed in
  // the record has to be changed here as well.
  std::uint32_t flags = 0x18;
  double maxF = 130e6, minF = 100e6, spacing = 25000;
  std::string chipLibrary, chipName;
  int chipKind = 1, pdType = 0, speedup = 0, lockDetect = 0, lockDetectFilter = 0;
  int pllType = 0, modulus = 0;
  std::string vcoLibrary, vcoModel;
  int vcoKind = 1;
  double kv = 10e6;
  std::uint32_t vcoCheck = 0;
  double vtMin = 0, vtMax = 0, reserved = 0;
  std::string refLibrary, refModel;
  int refKind = 1;
  double refF = 10e6, pdF = 25000;
  std::string opAmpLibrary, opAmpModel;
  int opAmpKind = 0;
  double fdMin = 10, fdMax = 1e6;
  int fdPoints = 10;
  double analysisAt = 100e6, tdStart = 100e6, tdNew = 150e6, tdStep = 1e-5, tdStop = 0.01;
  std::uint32_t analysisFlags = 0xE;
  double fskRate = 10000, fskDeviation = 1000, jitterStart = 1000, jitterStop = 20e6;
  double vp = 5;
  int vcoDivider = 1, legacyDividerOutside = 0;
  double railPlus = 15, railMinus = -15, entered = 25000;
  std::string prescalerLibrary, prescalerModel;
  int prescalerKind = 1, prescalerRatio = 2;
  std::uint32_t dividerMode = 0;
  int feedbackPath = 1, legacyLoop = 0;
  double lo = 0, refDivider = 1;
  std::string loLibrary, loModel;
  int loKind = 1;
  std::string loNote;
  int modulus2 = 0, exactMode = 0;
  double exactF = 0;
  int exactModulus = 0, multiplier = 1;
  double sweepStart = 1000, sweepStop = 1e5;
  int sweepPoints = 20, sweepOption = 0;
  // Version 11: the special-chip context and, with legacyLoop, the translation loop.
  PLLContext_KDV764x* context = nullptr;
  // The pointers in this struct are borrowed, usually from locals of the test, and nothing here
  // frees them. Null means that the sub-record is absent: its presence word is written as 0 and no
  // record follows.
  TranslationLoopConfig* loop = nullptr;
  LoopFilterType filterType;
  LoopFilterContext filter;
  PLLChipData* chip = nullptr;
  VCOContext* libraryVCO = nullptr;
  VCOContext* customVCO = nullptr;
};

// The gates stand in the order of the fields in the file, not in the order of the versions: a
// field added in version 10 can sit between older ones. The design is taken by non-const reference
// because the sub-records are written through their own Serialize, which also handles reading.
std::vector<std::uint8_t> WriteStored(int version, StoredDesign& d) {
  platform::Archive ar = platform::Archive::ForStoring("old.pll");
  // The version is the first item and is stored with its low byte first, which is why tests can
  // change the version of a finished file by overwriting byte 0.
  ar.WriteInt16(static_cast<std::int16_t>(version));
  ar.WriteUInt32(d.flags);
  // Eight presence words come before the scalars, while the records they announce come at the very
  // end. Three of the eight can be set through StoredDesign: the chip, the library VCO and the
  // custom VCO.
  for (int present : {d.chip != nullptr, false, d.libraryVCO != nullptr, d.customVCO != nullptr, false, false,
                      false, false})
    ar.WriteInt32(present ? 1 : 0);
  ar.WriteDouble(d.maxF);
  ar.WriteDouble(d.minF);
  ar.WriteDouble(d.spacing);
  ar.WriteString(d.chipLibrary);
  ar.WriteString(d.chipName);
  for (int v : {d.chipKind, d.pdType, d.speedup, d.lockDetect}) ar.WriteInt32(v);
  // The filter setting belongs to version 10 but is stored beside the lock-detect type, ahead of
  // the version 2 group. Moving it to the other version 10 fields would shift everything after it.
  if (version >= 10) ar.WriteInt32(d.lockDetectFilter);
  if (version >= 2) {
    ar.WriteInt32(d.pllType);
    ar.WriteInt32(d.modulus);
  }
  ar.WriteString(d.vcoLibrary);
  ar.WriteString(d.vcoModel);
  ar.WriteInt32(d.vcoKind);
  ar.WriteDouble(d.kv);
  ar.WriteUInt32(d.vcoCheck);
  for (double v : {d.vtMin, d.vtMax, d.reserved}) ar.WriteDouble(v);
  ar.WriteString(d.refLibrary);
  ar.WriteString(d.refModel);
  ar.WriteInt32(d.refKind);
  ar.WriteDouble(d.refF);
  ar.WriteDouble(d.pdF);
  ar.WriteString(d.opAmpLibrary);
  ar.WriteString(d.opAmpModel);
  ar.WriteInt32(d.opAmpKind);
  ar.WriteDouble(d.fdMin);
  ar.WriteDouble(d.fdMax);
  ar.WriteInt32(d.fdPoints);
  for (double v : {d.analysisAt, d.tdStart, d.tdNew, d.tdStep, d.tdStop}) ar.WriteDouble(v);
  if (version >= 3) {
    ar.WriteUInt32(d.analysisFlags);
    ar.WriteDouble(d.fskRate);
    ar.WriteDouble(d.fskDeviation);
  }
  if (version >= 10) {
    ar.WriteDouble(d.jitterStart);
    ar.WriteDouble(d.jitterStop);
  }
  if (version >= 4) {
    ar.WriteDouble(d.vp);
    ar.WriteInt32(d.vcoDivider);
    ar.WriteInt32(d.legacyDividerOutside);
    for (double v : {d.railPlus, d.railMinus, d.entered}) ar.WriteDouble(v);
    ar.WriteString(d.prescalerLibrary);
    ar.WriteString(d.prescalerModel);
    ar.WriteInt32(d.prescalerKind);
    ar.WriteInt32(d.prescalerRatio);
    // These two words are written as zero and have no field in StoredDesign. They still take up
    // eight bytes, without which later fields would be read from the wrong place.
    ar.WriteInt32(0);
    ar.WriteInt32(0);
  }
  if (version >= 5) {
    ar.WriteUInt32(d.dividerMode);
    ar.WriteInt32(0);
  }
  if (version >= 6) ar.WriteInt32(d.feedbackPath);
  if (version >= 7) {
    ar.WriteInt32(d.legacyLoop);
    ar.WriteDouble(d.lo);
    ar.WriteDouble(d.refDivider);
    ar.WriteString(d.loLibrary);
    ar.WriteString(d.loModel);
    ar.WriteInt32(d.loKind);
    ar.WriteString(d.loNote);
    ar.WriteInt32(d.modulus2);
  }
  if (version >= 8) {
    ar.WriteInt32(d.exactMode);
    ar.WriteDouble(d.exactF);
    ar.WriteInt32(d.exactModulus);
  }
  if (version >= 9) ar.WriteInt32(d.multiplier);
  if (version >= 10) {
    ar.WriteDouble(d.sweepStart);
    ar.WriteDouble(d.sweepStop);
    ar.WriteInt32(d.sweepPoints);
    ar.WriteInt32(d.sweepOption);
  }
  if (version >= 11) {
    // The context word is present in each file from version 11, even when there is no context. The
    // loop has no such word and depends on legacyLoop; with that flag set but no loop given, this
    // writer adds nothing, which one test uses to work out an offset.
    ar.WriteInt32(d.context ? 1 : 0);
    if (d.context) d.context->Store(ar);
    if (d.legacyLoop && d.loop) d.loop->Store(ar);
  }
  // These two records are always written, so they form the tail of a file without sub-records: 32
  // bytes for a filter type with its default strings and 78 for the filter inputs. Several tests
  // count back from the end with these sizes.
  d.filterType.Serialize(ar);
  d.filter.Serialize(ar);
  // The sub-records must follow in the same order as their presence words, since the reader has
  // nothing else to tell them apart.
  if (d.chip) d.chip->Serialize(ar);
  if (d.libraryVCO) d.libraryVCO->Serialize(ar);
  if (d.customVCO) d.customVCO->Serialize(ar);
  return ar.Bytes();
}

std::vector<std::uint8_t> Store(PLLContext& c) { return StoreBytes(c); }

// EXPECT is used because an ASSERT can only stand in a function returning void. A failed read
// therefore marks the test as failed but still returns the record, possibly half filled.
std::unique_ptr<PLLContext> Load(const std::vector<std::uint8_t>& bytes) {
  auto c = std::make_unique<PLLContext>();
  EXPECT_TRUE(LoadBytes(*c, bytes));
  return c;
}

// Comparing with the independent writer catches an error made in the same way in storing and
// loading, which a round trip alone would not notice.
TEST(PLLContextArchive, DefaultRecordMatchesTheLayoutAndReadsBack) {
  PLLContext c;
  std::vector<std::uint8_t> bytes = Store(c);
  StoredDesign d;
  EXPECT_EQ(bytes, WriteStored(11, d));
  auto read = Load(bytes);
  EXPECT_EQ(read->flags, 0x18u);
  // The type is 4 because flag 0x4 is not among 0x18 and pllType is 0: 2 × 0 + 4.
  EXPECT_EQ(read->GetDesignType(), 4);
  EXPECT_FALSE(read->libraryChipData || read->vcoLibraryData || read->vcoCustomData ||
               read->referenceLibraryData || read->opAmpCustomData || read->prescalerCustomData ||
               read->multibandDesign || read->customContext || read->translationLoop);
  EXPECT_EQ(read->ownsSubRecords, 1);
  EXPECT_EQ(Store(*read), bytes);
}

// The file is made by the independent writer with many values away from their defaults, so a field
// read from a neighbour's place shows up as a wrong number.
TEST(PLLContextArchive, ScalarsFollowTheLayoutAtVersion11) {
  StoredDesign d;
  // The word already contains 0x8, which loading adds in any case. Without it the stored bytes at
  // the end would differ from those that were read.
  d.flags = 0x40001C;
  d.maxF = 2.4e9;
  d.minF = 2.2e9;
  d.spacing = 1e6;
  d.chipLibrary = "Veltronic";
  d.chipName = "KSX5331";
  d.chipKind = 1;
  d.pdType = 3;
  d.speedup = 101;
  d.lockDetect = 2;
  d.lockDetectFilter = 1;
  d.pllType = 1;
  d.modulus = 4095;
  d.vcoModel = "V";
  d.kv = 40e6;
  d.vcoCheck = 3;
  d.vtMin = 0.5;
  d.vtMax = 4.5;
  d.reserved = 7;
  d.refModel = "TCXO";
  d.refF = 26e6;
  d.pdF = 13e6;
  d.opAmpModel = "OA";
  d.opAmpKind = 2;
  d.fdPoints = 20;
  d.analysisFlags = 0x21;
  d.jitterStart = 10e3;
  d.vp = 3.3;
  d.vcoDivider = 2;
  d.railMinus = -5;
  d.entered = 13e6;
  d.prescalerModel = "P";
  d.prescalerRatio = 8;
  d.dividerMode = 2;
  d.feedbackPath = 2;
  d.lo = 1e9;
  d.refDivider = 2;
  d.loModel = "LO";
  d.loKind = 0;
  d.loNote = "note";
  d.modulus2 = 3;
  d.exactMode = 1;
  d.exactF = 1e3;
  d.exactModulus = 13;
  d.multiplier = 2;
  d.sweepPoints = 5;
  d.sweepOption = 1;
  d.filterType.name = "CPP_2C";
  d.filterType.family = 1;
  d.filter.loopBandwidth = 50e3;
  const std::vector<std::uint8_t> bytes = WriteStored(11, d);

  auto c = Load(bytes);
  EXPECT_EQ(c->flags, 0x40001Cu);
  EXPECT_EQ(c->maxOutputFrequency, 2.4e9);
  EXPECT_EQ(c->chipName, "KSX5331");
  EXPECT_EQ(c->speedupType, 101);
  EXPECT_EQ(c->lockDetectFilter, 1);
  EXPECT_EQ(c->modulus, 4095);
  EXPECT_EQ(c->vcoCheckFlags, 3u);
  EXPECT_EQ(c->referenceFrequency, 26e6);
  EXPECT_EQ(c->opAmpKind, 2);
  EXPECT_EQ(c->analysisFlags, 0x21u);
  EXPECT_EQ(c->jitterStartFrequency, 10e3);
  EXPECT_EQ(c->chargePumpSupply, 3.3);
  EXPECT_EQ(c->prescalerRatio, 8);
  EXPECT_EQ(c->vcoDividerMode, 2u);
  EXPECT_EQ(c->feedbackPathDivider, 2);
  EXPECT_EQ(c->loNote, "note");
  EXPECT_EQ(c->loKind, 0);
  EXPECT_EQ(c->exactModulus, 13);
  EXPECT_EQ(c->vcoMultiplier, 2);
  EXPECT_EQ(c->sweepOption, 1);
  EXPECT_EQ(c->loopFilterType.name, "CPP_2C");
  EXPECT_EQ(c->loopFilter.loopBandwidth, 50e3);
  // Flag 0x4 is set and pllType is 1, which gives 1 + 2 × 1 + 4 = 7.
  EXPECT_EQ(c->GetDesignType(), 7);  // single frequency, fractional-N, PD entry
  // This covers the fields that have no check of their own above, such as the reserved double and
  // the supply rails: each must come back to the same bytes.
  EXPECT_EQ(Store(*c), bytes);
}

// Nearly every optional part is filled at once, with a recognizable value in most of them, so a
// record read into the wrong slot or in the wrong order is found.
TEST(PLLContextArchive, SubRecordsAndContextRoundTrip) {
  PLLContext c;
  c.chipKind = 0;
  c.GetOrCreateChipData()->modelName = "KSX5331";
  c.vcoKind = 0;
  c.GetOrCreateLibraryVCOData()->modelName = "LibVCO";
  c.GetOrCreateCustomVCOData()->Kv.SetValue(33e6);
  c.GetOrCreateLibraryReferenceData()->modelName = "TCXO";
  c.GetOrCreateCustomReferenceData()->Frequency.SetValue(19.2e6);
  c.GetOrCreateLibraryOpAmpData()->modelName = "OA";
  c.GetOrCreateCustomOpAmpData();
  c.GetOrCreateLibraryPrescalerData()->modelName = "Div8";
  c.GetOrCreateCustomPrescalerData();
  Slist<FreqBand> bands;
  FreqBand* band = bands.Append(new FreqBand);
  band->fmax = 3e9;
  band->vcoDivider = 2;
  c.SetMultibandDesign(bands, 1);
  auto* context = new PLLContext_KDV764x;
  context->dividerN = 40;
  // The record takes ownership of the context, so the test must not delete it.
  c.SetCustomContext(context);
  // The loop configuration is only stored while this flag is set; setting the mode alone would
  // leave it out of the file.
  c.legacyTranslationLoop = 1;
  c.SetTranslationLoopMode(3);
  c.GetTranslationLoopConfig()->SetLOFrequencies(1, 5e9, 0, 0, 0);
  c.GetOrCreateLibraryLOData();  // local-oscillator records are not stored

  const std::vector<std::uint8_t> bytes = Store(c);
  auto read = Load(bytes);
  // This has to be an ASSERT, since the lines below dereference these pointers.
  ASSERT_TRUE(read->libraryChipData && read->vcoLibraryData && read->vcoCustomData &&
              read->referenceLibraryData && read->referenceCustomData && read->opAmpLibraryData &&
              read->opAmpCustomData && read->prescalerLibraryData && read->prescalerCustomData &&
              read->multibandDesign);
  EXPECT_EQ(read->libraryChipData->modelName, "KSX5331");
  EXPECT_EQ(read->vcoLibraryData->modelName, "LibVCO");
  EXPECT_EQ(read->vcoCustomData->Kv.value, 33e6);
  EXPECT_EQ(read->referenceCustomData->Frequency.value, 19.2e6);
  EXPECT_EQ(read->opAmpCustomData->modelName, "custom");
  EXPECT_EQ(read->prescalerLibraryData->modelName, "Div8");
  // The test never assigns this word directly; the 6 results from the record's own methods and has
  // to survive the trip.
  EXPECT_EQ(read->vcoDividerMode, 6u);
  ASSERT_EQ(read->multibandDesign->count, 1);
  EXPECT_EQ(read->multibandDesign->head->fmax, 3e9);
  ASSERT_NE(read->GetCustomContext(), nullptr);
  // The cast is only valid because the reader picks the class from the stored type code, and the
  // file was written with a context of this class.
  EXPECT_EQ(static_cast<PLLContext_KDV764x*>(read->GetCustomContext())->dividerN, 40);
  ASSERT_NE(read->GetTranslationLoopConfig(), nullptr);
  EXPECT_EQ(read->GetTranslationLoopMode(), 3);
  EXPECT_EQ(read->GetTranslationLoopConfig()->loFrequencies[0], 5e9);
  // The local-oscillator record is gone after loading even though the source had one. The final
  // comparison still holds because storing doesn't write it in either case.
  EXPECT_EQ(read->loLibraryData, nullptr);
  EXPECT_EQ(Store(*read), bytes);
}

TEST(PLLContextArchive, ContextRecordFollowsItsPresenceWord) {
  PLLContext without;
  const std::vector<std::uint8_t> plain = Store(without);
  PLLContext with;
  with.SetCustomContext(new PLLContext_KDV764x);
  const std::vector<std::uint8_t> bytes = Store(with);
  // A context adds 50 bytes after its word. The size is asserted first because the offsets below
  // are only meaningful if nothing else in the file has changed.
  ASSERT_EQ(bytes.size(), plain.size() + 50);
  // The context word sits just before the loop-filter type (32 bytes here) and design (78).
  const std::size_t at = plain.size() - 32 - 78 - 4;
  // The offset is the start of the context word: 32 + 78 bytes of tail and four for the word
  // itself are taken from the size of the plain file. It is valid in both files, since they only
  // differ from that word on.
  EXPECT_EQ(std::vector<std::uint8_t>(plain.begin() + at, plain.begin() + at + 4), FromHex("00000000"));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + 10),
            FromHex("01000000010000000100"));
}

// Without the legacy flag the mode leaves no trace in the file: the bytes equal those of an
// untouched record, so the mode is lost when the design is saved and read again.
TEST(PLLContextArchive, TranslationLoopOnlyWithTheLegacyFlag) {
  PLLContext plain;
  PLLContext c;
  c.SetTranslationLoopMode(2);
  const std::vector<std::uint8_t> bytes = Store(c);
  EXPECT_EQ(bytes, Store(plain));
  auto read = Load(bytes);
  EXPECT_EQ(read->translationLoop, nullptr);
  EXPECT_FALSE(read->IsTranslationLoop());

  // Loading drops whatever the record held before.
  PLLContext reused;
  // The record is given a loop and a context before loading, to show that a file without them
  // clears the old ones instead of leaving them mixed with the new data.
  reused.SetTranslationLoopMode(4);
  reused.SetCustomContext(new PLLContext_KDV764x);
  ASSERT_TRUE(LoadBytes(reused, bytes));
  EXPECT_EQ(reused.translationLoop, nullptr);
  EXPECT_EQ(reused.customContext, nullptr);
}

// Before version 11 such a design consists of the flag and one local-oscillator frequency, and the
// record has to work without a configuration object.
TEST(PLLContextArchive, LegacyTranslationLoopBeforeVersion11) {
  StoredDesign d;
  d.legacyLoop = 1;
  d.lo = 50e6;
  TranslationLoopConfig loop;
  d.loop = &loop;  // a configuration is only stored from version 11
  auto c = Load(WriteStored(10, d));
  EXPECT_EQ(c->legacyTranslationLoop, 1);
  EXPECT_EQ(c->translationLoop, nullptr);
  double max = 0, min = 0, divider = 0;
  c->GetChipInputFrequencyRange(&max, &min, &divider);
  // The local oscillator is subtracted from the output range: 130 MHz - 50 MHz = 80 MHz at the top
  // and 100 MHz - 50 MHz = 50 MHz at the bottom.
  EXPECT_EQ(max, 80e6);
  EXPECT_EQ(min, 50e6);
  EXPECT_EQ(c->GetMaxLoopFrequency(), 80e6);

  // The same design is now written as version 11, where the gate lets the loop through. The mode
  // is set to 1 first, so that the value read can be told from the initial 0.
  loop.SetModeOnly(1);
  auto current = Load(WriteStored(11, d));
  ASSERT_NE(current->GetTranslationLoopConfig(), nullptr);
  EXPECT_EQ(current->GetTranslationLoopMode(), 1);
}

// An older design with the legacy translation loop has no configuration once
// loaded; saving it again must give a file that loads.
TEST(PLLContextArchive, LegacyTranslationLoopWithoutConfigurationSavesAndReloads) {
  StoredDesign d;
  d.legacyLoop = 1;
  d.lo = 50e6;
  auto old = Load(WriteStored(10, d));
  ASSERT_EQ(old->translationLoop, nullptr);

  // Storing always uses the current version, so the old design is now in a form where a
  // configuration is expected. The writer has to put something in its place, or the reader would
  // take the following loop-filter type for it.
  const std::vector<std::uint8_t> bytes = Store(*old);
  PLLContext plain;
  const std::vector<std::uint8_t> plainBytes = Store(plain);
  // One int 0 where a configuration's type code would stand (after the context
  // word, before the loop-filter type of 32 bytes and the design inputs of 78).
  ASSERT_EQ(bytes.size(), plainBytes.size() + 4);
  // The plain file has no such word, so the place where its tail begins is exactly where the four
  // additional bytes start.
  const std::size_t at = plainBytes.size() - 32 - 78;
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + at, bytes.begin() + at + 4),
            std::vector<std::uint8_t>(4, 0));

  auto reread = Load(bytes);
  EXPECT_EQ(reread->legacyTranslationLoop, 1);
  EXPECT_EQ(reread->translationLoop, nullptr);
  double max = 0, min = 0, divider = 0;
  reread->GetChipInputFrequencyRange(&max, &min, &divider);
  EXPECT_EQ(max, 80e6);
  EXPECT_EQ(min, 50e6);
  // A second save gives identical bytes, so repeated loading and saving doesn't alter the design
  // further.
  EXPECT_EQ(Store(*reread), bytes);
}

TEST(PLLContextArchive, UnknownTypeCodesAreCorrupt) {
  StoredDesign d;
  d.legacyLoop = 1;
  TranslationLoopConfig loop;
  d.loop = &loop;
  std::vector<std::uint8_t> bytes = WriteStored(11, d);
  // The untouched bytes are loaded first, which proves that the failure below comes from the
  // changed type code alone.
  EXPECT_EQ(Load(bytes)->GetTranslationLoopMode(), 0);  // a configuration of mode 0 is read
  // The configuration's type code follows the context word (0) right after the sweep settings.
  StoredDesign noLoop;
  noLoop.legacyLoop = 1;
  // The size of a file without the loop, less its 32 + 78 byte tail, is the position where the
  // loop record begins. Its first byte is the low byte of the type code.
  const std::size_t at = WriteStored(11, noLoop).size() - 32 - 78;
  // The assertion guards the offset: if the layout moves, the test stops here instead of
  // corrupting some other field and passing for the wrong reason.
  ASSERT_EQ(bytes[at], 2);
  bytes[at] = 7;
  PLLContext c;
  platform::Archive in = platform::Archive::FromBytes(bytes, "bad.pll");
  EXPECT_THROW(c.Serialize(in), platform::ArchiveError);

  // The record is stored after its failed read. Its strings are empty like those of the plain
  // record, so the context word lies at the same offset in both files.
  std::vector<std::uint8_t> context = Store(c);
  PLLContext plain;
  const std::size_t word = Store(plain).size() - 32 - 78 - 4;
  context[word] = 3;  // a context announced, of a type nobody knows
  platform::Archive bad = platform::Archive::FromBytes(context, "bad.pll");
  PLLContext target;
  EXPECT_THROW(target.Serialize(bad), platform::ArchiveError);
}

TEST(PLLContextArchive, NewerVersionAndTruncationAreRefused) {
  PLLContext c;
  c.GetOrCreateCustomVCOData();
  std::vector<std::uint8_t> bytes = Store(c);
  // Only the low byte of the version changes, from 11 to 12, so the rest of the file is still
  // valid and the refusal can only be due to the version.
  bytes[0] = 12;
  PLLContext newer;
  platform::Archive in = platform::Archive::FromBytes(bytes, "new.pll");
  // A plain EXPECT_THROW would accept any archive error. The message is examined so that a reader
  // who opens a newer file is told the reason and not just that the file is corrupt.
  try {
    newer.Serialize(in);
    FAIL() << "version 12 was read";
  } catch (const platform::ArchiveError& e) {
    EXPECT_NE(e.Message().find("newer version"), std::string::npos) << e.Message();
  }
  bytes[0] = 11;
  // The custom VCO is the only sub-record and therefore the last item, so cutting ten bytes makes
  // the read fail in the middle of it.
  bytes.resize(bytes.size() - 10);  // inside the VCO record: it is owned and freed with the record
  auto partial = std::make_unique<PLLContext>();
  platform::Archive cut = platform::Archive::FromBytes(bytes, "cut.pll");
  EXPECT_THROW(partial->Serialize(cut), platform::ArchiveError);
  // The new VCO record is put into its slot before it is read, so it already has an owner when the
  // exception leaves Serialize and the destructor can free it.
  EXPECT_NE(partial->vcoCustomData, nullptr);
  partial.reset();
}

// A modulus of 1 is turned into 0 and any larger one is kept, as the 2 shows.
TEST(PLLContextArchive, ModulusOneReadsAsZero) {
  PLLContext c;
  c.modulus = 1;
  EXPECT_EQ(Load(Store(c))->modulus, 0);
  c.modulus = 2;
  EXPECT_EQ(Load(Store(c))->modulus, 2);
  // The independent writer puts a real 1 into the file, so the conversion is shown to happen on
  // reading. Version 2 is the first to store the modulus, and the rule applies there too.
  StoredDesign d;
  d.modulus = 1;
  d.pllType = 1;
  EXPECT_EQ(Load(WriteStored(2, d))->modulus, 0);
}

// A row holds only what depends on the version beyond simple gates; the test works out the
// remaining expectations from the version number.
struct OldVersionRow {
  int version;
  std::uint32_t flags;  // after reading
  std::uint32_t analysisFlags;
  int pllType;
};

class OldVersion : public testing::TestWithParam<OldVersionRow> {};

TEST_P(OldVersion, FillsWhatTheVersionLacks) {
  const OldVersionRow& row = GetParam();
  StoredDesign d;
  // The design is given values that an old file cannot hold. WriteStored leaves them out, so
  // finding one of them after loading would mean that the reader took it from the wrong place.
  d.flags = 0x7F;
  d.spacing = 12500;
  d.pllType = 1;
  d.analysisFlags = 0x21;
  d.fskRate = 5000;
  d.lockDetectFilter = 1;
  d.vp = 3;  // from version 4
  d.entered = 2e5;
  d.prescalerRatio = 4;
  auto c = Load(WriteStored(row.version, d));
  // For versions 1 and 2, 0x7F is reduced to 0x2 and then gains 0x8, which gives 0x0A. From
  // version 3 on the word is kept whole.
  EXPECT_EQ(c->flags, row.flags);
  EXPECT_EQ(c->analysisFlags, row.analysisFlags);
  EXPECT_EQ(c->pllType, row.pllType);
  EXPECT_EQ(c->fskDataRate, row.version >= 3 ? 5000 : 10000);
  // The design asks for 1, but this field is only stored from version 10, so each row reads 0.
  EXPECT_EQ(c->lockDetectFilter, 0);
  EXPECT_EQ(c->chargePumpSupply, row.version >= 4 ? 3 : 5.0);
  EXPECT_EQ(c->opAmpPositiveRail, 15);
  EXPECT_EQ(c->opAmpNegativeRail, -15);
  EXPECT_EQ(c->enteredSpacing, row.version >= 4 ? 2e5 : 12500);  // else the channel spacing
  EXPECT_EQ(c->prescalerRatio, row.version >= 4 ? 4 : 2);
  EXPECT_EQ(c->prescalerKind, 1);
  EXPECT_EQ(c->feedbackPathDivider, 1);
  EXPECT_EQ(c->vcoMultiplier, 1);
  EXPECT_EQ(c->referenceDivider, 1.0);
  EXPECT_EQ(c->loKind, 1);
  EXPECT_EQ(c->jitterStartFrequency, 1000);
  EXPECT_EQ(c->jitterStopFrequency, 20e6);
  EXPECT_EQ(c->sweepStartBandwidth, 1000);
  EXPECT_EQ(c->sweepStopBandwidth, 1e5);
  EXPECT_EQ(c->sweepPointsPerDecade, 20);
  EXPECT_EQ(c->sweepOption, 0);
  EXPECT_EQ(c->vcoDividerMode, 0u);
  // Worked through the rows: version 1 gives 2 × 0 + 4 = 4, version 2 gives 2 × 1 + 4 = 6, and
  // versions 3 and 4, where flag 0x4 survives, give 1 + 2 × 1 + 4 = 7.
  EXPECT_EQ(c->GetDesignType(), row.flags & 0x4 ? 1 + 2 * row.pllType + 4 : 2 * row.pllType + 4);
}

// Before 3 every flag but 0x2 is dropped; 0x8 is always added after loading.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, OldVersion, testing::Values(
    OldVersionRow{1, 0x0A, 0x0,  0},
    OldVersionRow{2, 0x0A, 0x0,  1},
    OldVersionRow{3, 0x7F, 0x21, 1},
    OldVersionRow{4, 0x7F, 0x21, 1}));
// clang-format on

struct LegacyDividerRow {
  // The mode is only rebuilt for a library chip, kind 0, whose integrated VCO has a divider in
  // use; it is then 0x2 for a divider outside and 0x1 otherwise. In the other cases the stored
  // outside flag is ignored and the mode is 0.
  int chipKind;
  bool divider;
  int outside;
  std::uint32_t mode;
};

class LegacyDivider : public testing::TestWithParam<LegacyDividerRow> {};

// Version 4 is the last without a stored divider mode. The reader needs the chip's VCO to decide,
// and the chip record comes at the end of the file, so the mode can only be settled after the
// sub-records are read.
TEST_P(LegacyDivider, RebuildsThePlacementFromTheIntegratedVCO) {
  const LegacyDividerRow& row = GetParam();
  PLLChipData chip;
  VCOContext& integrated = chip.GetOrCreateIntegratedVCO();
  if (row.divider) integrated.DividerN.SetValue(2);
  StoredDesign d;
  d.chip = &chip;
  d.chipKind = row.chipKind;
  d.legacyDividerOutside = row.outside;
  d.vcoDivider = 2;
  auto c = Load(WriteStored(4, d));
  ASSERT_NE(c->libraryChipData, nullptr);
  EXPECT_EQ(c->vcoDividerMode, row.mode);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, LegacyDivider, testing::Values(
    LegacyDividerRow{0, true,  1, 0x2},
    LegacyDividerRow{0, true,  0, 0x1},
    LegacyDividerRow{0, false, 1, 0x0},
    LegacyDividerRow{1, true,  1, 0x0}));  // a custom chip
// clang-format on

TEST(PLLContextArchive, LibraryVCOIsReadIntoItsOwnSlotBesideAnIntegratedVCO) {
  PLLChipData chip;
  chip.GetOrCreateIntegratedVCO().modelName = "onchip";
  VCOContext library;
  library.modelName = "external";
  library.kind = 0;
  StoredDesign d;
  d.chip = &chip;
  // Kind 0 selects library data for both parts. This is the combination in which the chip's own
  // VCO takes precedence, so a reader asking the record for its library VCO would be handed the
  // integrated one and overwrite it.
  d.chipKind = 0;
  d.vcoKind = 0;
  d.libraryVCO = &library;
  auto c = Load(WriteStored(11, d));
  ASSERT_TRUE(c->UsesIntegratedVCO());
  ASSERT_NE(c->vcoLibraryData, nullptr);
  EXPECT_EQ(c->vcoLibraryData->modelName, "external");
  EXPECT_EQ(c->GetIntegratedVCO()->modelName, "onchip");
  // Storing writes the library slot, not the integrated VCO that the get-or-create answers.
  EXPECT_EQ(Store(*c), WriteStored(11, d));
}

TEST(LoopFilterContext, OlderVersionsKeepTheLaterGroups) {
  LoopFilterContext stored;
  stored.loopBandwidth = 5000;
  stored.pole2Present = 1;
  stored.pole3 = 1e6;
  stored.q = 2;
  std::vector<std::uint8_t> bytes = StoreBytes(stored);
  ASSERT_EQ(bytes.size(), 78u);
  LoopFilterContext read;
  // The choice is set in the target before loading. Since it isn't in the file, the 3 must still
  // be there afterwards.
  read.bandwidthChoice = 3;
  ASSERT_TRUE(LoadBytes(read, bytes));
  EXPECT_EQ(read.pole3, 1e6);
  EXPECT_EQ(read.q, 2);
  EXPECT_EQ(read.bandwidthChoice, 3);  // never stored

  // The shortened record has the version, two ints and five doubles, 50 bytes in all. It ends just
  // before pole3, so reading one field too many would run past the end and fail.
  bytes.resize(2 + 8 + 40);  // version 1: the first eight items
  bytes[0] = 1;
  LoopFilterContext old;
  // The target gets values of its own for the fields a version 1 file lacks. Loading leaves them
  // as they are and doesn't reset them, so a caller who wants defaults has to start from a fresh
  // object.
  old.pole3 = 7;
  old.q = 9;
  ASSERT_TRUE(LoadBytes(old, bytes));
  EXPECT_EQ(old.loopBandwidth, 5000);
  EXPECT_EQ(old.pole2Present, 1);
  EXPECT_EQ(old.pole3, 7);
  EXPECT_EQ(old.q, 9);
}

// Little-endian pieces of a stored design-inputs record, written without the record's own code.
struct HandBytes {
  std::vector<std::uint8_t> b;
  HandBytes& I16(int v) { return Raw(static_cast<std::uint16_t>(v), 2); }
  HandBytes& I32(std::int32_t v) { return Raw(static_cast<std::uint32_t>(v), 4); }
  HandBytes& F64(double v) {
    // The bits of the double are copied into an integer so that they can be shifted out byte by
    // byte. Copying with memcpy avoids the undefined behaviour of reading a double through an
    // integer pointer.
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    return Raw(u, 8);
  }
  // The lowest byte goes out first whatever the byte order of the machine: I16(3) appends 03 and
  // then 00. Returning the object lets the calls be chained in the order of the file.
  HandBytes& Raw(std::uint64_t u, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
  }
};

// The five frequencies, the phase margin and Q all differ, so two doubles stored in each other's
// place would be noticed. The assignments below are not in file order; the chain that builds the
// expected bytes is.
TEST(LoopFilterContext, StoredFieldsSitInTheirPlaces) {
  LoopFilterContext c;
  c.pole2Present = 1;
  c.designMode = 2;
  c.pole2 = 22e3;
  c.phaseMargin = 48;
  c.loopBandwidth = 1500;
  c.pole = 4400;
  c.zero = 330;
  c.pole3 = 550e3;
  c.pole3Present = 1;
  c.wizardWord = 7;
  c.q = 0.8;
  c.qPresent = 1;
  c.bandwidthChoice = 4;  // never stored
  HandBytes want;
  want.I16(3)
      .I32(1)
      .I32(2)
      .F64(22e3)
      .F64(48)
      .F64(1500)
      .F64(4400)
      .F64(330)
      .F64(550e3)
      .I32(1)
      .I32(7)
      .F64(0.8)
      .I32(1);
  // Storing and loading are tested separately against the same hand-made bytes, so an error shared
  // by both directions can't cancel itself out.
  EXPECT_EQ(StoreBytes(c), want.b);

  LoopFilterContext read;
  ASSERT_TRUE(LoadBytes(read, want.b));
  EXPECT_EQ(read.pole2Present, 1);
  EXPECT_EQ(read.designMode, 2);
  EXPECT_EQ(read.pole2, 22e3);
  EXPECT_EQ(read.phaseMargin, 48);
  EXPECT_EQ(read.loopBandwidth, 1500);
  EXPECT_EQ(read.pole, 4400);
  EXPECT_EQ(read.zero, 330);
  EXPECT_EQ(read.pole3, 550e3);
  EXPECT_EQ(read.pole3Present, 1);
  EXPECT_EQ(read.wizardWord, 7);
  EXPECT_EQ(read.q, 0.8);
  EXPECT_EQ(read.qPresent, 1);
  // The source had 4, but the freshly made target still shows its initial 0, because the field
  // isn't part of the file.
  EXPECT_EQ(read.bandwidthChoice, 0);

  // Version 2 holds pole 3, its flag and the wizard word but no Q.
  HandBytes v2;
  // The doubles are numbered by position, so the expected values name their places: the third is
  // the loop bandwidth and the sixth is pole 3.
  v2.I16(2).I32(0).I32(1).F64(1).F64(2).F64(3).F64(4).F64(5).F64(6).I32(1).I32(9);
  LoopFilterContext older;
  // Q and its flag are given values before loading, to show that a version 2 file leaves both
  // untouched.
  older.q = 3.5;
  older.qPresent = 1;
  ASSERT_TRUE(LoadBytes(older, v2.b));
  EXPECT_EQ(older.loopBandwidth, 3);
  EXPECT_EQ(older.pole3, 6);
  EXPECT_EQ(older.wizardWord, 9);
  EXPECT_EQ(older.q, 3.5);
  EXPECT_EQ(older.qPresent, 1);
}

}  // namespace
