// PLLContext: the design record that carries one whole synthesizer design between wizard, document and
// models.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "design/ChipType.h"
#include "design/LoopFilterContext.h"
#include "design/LoopFilterType.h"
#include "foundation/Slist.h"
#include "platform/core/Archive.h"

// Keeps the state of a design in public fields and adds accessors that interpret them. For most
// parts a kind field chooses between a library slot and a custom slot, with file and model names
// beside them, and the slots are filled on demand or by loading. Yes-or-no options are packed into
// flags and analysisFlags and go through small private helpers that change only the bits passed
// in. Serialize stores most of the fields, but not all, so some have to be rebuilt or filled again
// after a load.
struct DesignApplication;
class FreqBand;
class LibraryObject;
class LoopConfiguration;
class MultibandDesign;
class OpAmpData;
class OscillatorData;
class PLLDefaults;
class PLLChipData;
class PLLCustomContext;
class PrescalerData;
class TranslationLoopConfig;
class VCOContext;
class VCOShortformSelList;

// Sub-records and owned objects are held by shared pointers: the copy
// constructor makes a scratch view that shares them with its source, and
// either may be destroyed first without leaving the other dangling.
class PLLContext {
 public:
  // Serialize writes this number first and compares against it when loading. A new stored field
  // needs a higher number and a version branch that gives older files a default.
  static constexpr int kVersion = 11;

  // Bits of `flags`; bits not named are kept as they are.
  static constexpr std::uint32_t kNewDesign = 0x1;
  // The one flag kept from archives older than version 3.
  static constexpr std::uint32_t kReferenceFixed = 0x2;
  static constexpr std::uint32_t kFixedFrequency = 0x4;
  // On in a fresh record, and switched on again by every load whatever the file held.
  static constexpr std::uint32_t kPDFrequencyEntry = 0x8;
  static constexpr std::uint32_t kCheckAllChannels = 0x10;
  static constexpr std::uint32_t kReferenceDivider = 0x20;
  // A remembered report only. HasChipIntegratedVCO asks the chip record itself, so the two can
  // differ.
  static constexpr std::uint32_t kChipIntegratedVCO = 0x100;
  static constexpr std::uint32_t kExternalPrescaler = 0x400;
  static constexpr std::uint32_t kReferenceDoubler = 0x800;
  static constexpr std::uint32_t kLowBandwidthChanged = 0x1000;
  static constexpr std::uint32_t kVariablePrescalerSetting = 0x2000;
  static constexpr std::uint32_t kChipConfigOption = 0x4000;
  static constexpr std::uint32_t kSweepEnabled = 0x8000;
  static constexpr std::uint32_t kTimeDomainDisabled = 0x10000;
  static constexpr std::uint32_t kVantoVCO = 0x80000;
  static constexpr std::uint32_t kConverterClockDesign = 0x1000000;
  static constexpr std::uint32_t kChipPreselected = 0x4000000;
  static constexpr std::uint32_t kReconfiguring = 0x8000000;
  static constexpr std::uint32_t kNDAChip = 0x10000000;
  // 0x8 | 0x10 = 0x18. The constructor adds 0x1 for a new design, which makes 0x19.
  static constexpr std::uint32_t kDefaultFlags = kPDFrequencyEntry | kCheckAllChannels;

  // Bits of `analysisFlags`.
  static constexpr std::uint32_t kModulationEnabled = 0x1;
  static constexpr std::uint32_t kResetLoopFilter = 0x2;
  static constexpr std::uint32_t kResetLockDetect = 0x4;
  static constexpr std::uint32_t kResetOtherParameters = 0x8;
  static constexpr std::uint32_t kJitterIntegration = 0x20;

  // Bits of `vcoDividerMode`.
  static constexpr std::uint32_t kDividerInsideLoop = 0x1;
  static constexpr std::uint32_t kDividerOutsideLoop = 0x2;
  static constexpr std::uint32_t kMultiband = 0x4;

  // Bit of the chip record's enabled options: integrated VCO switched off.
  static constexpr std::uint32_t kIntegratedVCODisabled = 0x800;

  // A null app means the running application; newDesign sets flag 0x1 and
  // takes the application's three default library names.
  explicit PLLContext(const DesignApplication* app = nullptr, int newDesign = 0);
  // A non-owning scratch view sharing every sub-record with other.
  PLLContext(const PLLContext& other);
  // A record cannot be overwritten as a whole. Work on a copy, or change the fields of the
  // existing one.
  PLLContext& operator=(const PLLContext&) = delete;
  virtual ~PLLContext();

  // Stores or loads the whole record; loading goes into a fresh record.
  void Serialize(platform::Archive& ar);

  // Sub-records, created on first use with their slot's kind.
  PLLChipData* GetOrCreateChipData();
  VCOContext* GetOrCreateLibraryVCOData();
  VCOContext* GetOrCreateCustomVCOData();
  OscillatorData* GetOrCreateLibraryReferenceData();
  OscillatorData* GetOrCreateCustomReferenceData();
  OscillatorData* GetOrCreateLibraryLOData();
  OscillatorData* GetOrCreateCustomLOData();
  PrescalerData* GetOrCreateLibraryPrescalerData();
  PrescalerData* GetOrCreateCustomPrescalerData();
  OpAmpData* GetOrCreateLibraryOpAmpData();
  OpAmpData* GetOrCreateCustomOpAmpData();
  PrescalerData* GetOrCreatePrescalerData();

  // Null unless chipKind is 0, even when the library slot is filled.
  PLLChipData* GetLibraryChip() const;
  // Returns the slot whatever chipKind says, unlike GetLibraryChip.
  PLLChipData* GetCustomChipData() const { return customChipData.get(); }
  VCOContext* GetVCOData() const;
  // Null when the chip has no integrated VCO, when it is switched off, or when the design does not
  // use a library chip.
  VCOContext* GetIntegratedVCO() const;
  bool UsesIntegratedVCO() const;
  bool HasChipIntegratedVCO() const;
  bool LibraryVCOHasDivider() const;
  bool ChipIntegratedVCOHasDivider() const;
  std::string GetChipModelName() const;
  double GetChipRX() const;
  bool LibraryChipHasExtOption(std::uint32_t bits) const;
  bool LibraryChipHasRMinBelowOne() const;
  char GetCustomContextFlag() const;
  // The record keeps ownership. The pointer may go stale once SetCustomContext or a load replaces
  // the context.
  PLLCustomContext* GetCustomContext() const { return customContext.get(); }

  // Derived frequencies and dividers.
  int GetExternalPrescalerRatio() const;
  int GetFeedbackDivider() const;
  void GetChipInputFrequencyRange(double* maxOut, double* minOut, double* dividerOut) const;
  double GetMaxLoopFrequency() const;
  double GetMinLoopFrequency() const;
  double GetMaxVCOFrequency() const;
  double GetMinVCOFrequency() const;
  double GetVCOCentreFrequency() const;
  double GetChipReferenceFrequency() const;
  int GetFeedbackPathDivider() const { return feedbackPathDivider; }
  // A ratio of 1 means no division, so only larger values count.
  bool HasFeedbackPathDivider() const { return feedbackPathDivider > 1; }
  bool HasFeedbackDivision() const;
  // Mask 3 covers the inside and outside bits. Mode 4, multiband alone, therefore answers false,
  // while mode 5 answers true.
  bool HasVCODivider() const { return (vcoDividerMode & 3) != 0; }
  bool IsVCODividerInsideLoop() const { return (vcoDividerMode & kDividerInsideLoop) != 0; }
  bool IsVCODividerOutsideLoop() const { return (vcoDividerMode & kDividerOutsideLoop) != 0; }
  bool HasMultibandDesign() const;
  bool IsInOutputRange(double f) const;
  double NearestChannelFrequency(double f) const;
  void SetFrequencyDomainRangeForBandwidth(double loopBandwidth);

  // Tuning voltages.
  double GetMaxTuningVoltage() const;
  double GetMinTuningVoltage() const;
  double GetTuningVoltageCentre() const;
  double GetTuningVoltageAtMaxFrequency() const;
  double GetRequiredKv() const;

  // Design type and frequency options.
  int GetDesignType();
  // Only the value 1 counts as fractional. Archives before version 2 carry no type and load as 0.
  bool IsFractionalN() const { return pllType == 1; }
  void SetFractionalN(int on);
  void SetFixedFrequency(int on);
  void SetFlagWord(std::uint32_t word);
  int EnsureRangeDefaults();
  void SetExactFrequencyMode(int mode, double frequency, int modulus);
  bool IsDifferentialPD() const;

  // Translation loop and reference.
  TranslationLoopConfig* GetTranslationLoopConfig() const;
  int GetTranslationLoopMode() const;
  bool IsTranslationLoop() const { return GetTranslationLoopMode() != 0; }
  bool HasLockedReferenceMode() const;
  void SetTranslationLoopMode(int mode);
  void CopyTranslationLoopConfig(const TranslationLoopConfig* source);
  bool IsReferenceFixed() const;
  bool HasReferenceRange() const;
  void GetReferenceRange(double range[2]) const;

  // VCO divider and multi-band design.
  void SetVCODivider(int divider, int outsideLoop, int multiplier);
  void SetFeedbackPathDivider(int divider);
  void SetMultibandDesign(const Slist<FreqBand>& bands, int outsideLoop);
  void ClearMultibandDesign();

  // Chip and special chips.
  int SetChipName(const char* name);
  bool IsChipChanged() const;
  void SetChipWizardDefaults(std::shared_ptr<LibraryObject> defaults);
  // Ownership passes to the record.
  void SetCustomContext(PLLCustomContext* context);
  void SetConfigMarks(bool first, bool second);
  // Builds the VCO catalogue list for this design through the registered
  // catalogue (VCOShortformSource); 0 and no cache at all when no VCO suits it.
  int BuildVCOShortformCache();
  // Lets go of this record's hold only; a copy that shares the list keeps it.
  void ClearVCOShortformCache() { vcoShortformCache.reset(); }
  // Puts the maker's VCO modules that suit the design in place of that list;
  // 1 when one remains.
  int BuildVantoVCOList();

  // One-bit options of `flags`.
  int IsNewDesign() const { return Flag(kNewDesign); }
  void SetNewDesign(int on) { SetFlag(kNewDesign, on); }
  void SetReferenceFixed(int on) { SetFlag(kReferenceFixed, on); }
  int IsFixedFrequency() const { return Flag(kFixedFrequency); }
  int IsPDFrequencyEntry() const { return Flag(kPDFrequencyEntry); }
  int ChecksAllChannels() const { return Flag(kCheckAllChannels); }
  void SetChecksAllChannels(int on) { SetFlag(kCheckAllChannels, on); }
  int ChipReportsIntegratedVCO() const { return Flag(kChipIntegratedVCO); }
  void SetChipReportsIntegratedVCO(int on) { SetFlag(kChipIntegratedVCO, on); }
  int HasExternalPrescaler() const { return Flag(kExternalPrescaler); }
  void SetExternalPrescaler(int on) { SetFlag(kExternalPrescaler, on); }
  int UsesReferenceDoubler() const { return Flag(kReferenceDoubler); }
  void SetReferenceDoubler(int on) { SetFlag(kReferenceDoubler, on); }
  void SetLowBandwidthChanged(int on) { SetFlag(kLowBandwidthChanged, on); }
  int HasVariablePrescalerSetting() const { return Flag(kVariablePrescalerSetting); }
  void SetVariablePrescalerSetting(int on) { SetFlag(kVariablePrescalerSetting, on); }
  int HasChipConfigOption() const { return Flag(kChipConfigOption); }
  void SetChipConfigOption(int on) { SetFlag(kChipConfigOption, on); }
  int IsSweepEnabled() const { return Flag(kSweepEnabled); }
  void SetSweepEnabled(int on) { SetFlag(kSweepEnabled, on); }
  int IsTimeDomainDisabled() const { return Flag(kTimeDomainDisabled); }
  void SetTimeDomainDisabled(int on) { SetFlag(kTimeDomainDisabled, on); }
  int IsVantoVCO() const { return Flag(kVantoVCO); }
  void SetVantoVCO(int on) { SetFlag(kVantoVCO, on); }
  int IsConverterClockDesign() const { return Flag(kConverterClockDesign); }
  void SetConverterClockDesign(int on) { SetFlag(kConverterClockDesign, on); }
  int IsChipPreselected() const { return Flag(kChipPreselected); }
  void SetChipPreselected(int on) { SetFlag(kChipPreselected, on); }
  int IsReconfiguring() const { return Flag(kReconfiguring); }
  void SetReconfiguring(int on) { SetFlag(kReconfiguring, on); }
  int IsNDAChip() const { return Flag(kNDAChip); }
  void SetNDAChip(int on) { SetFlag(kNDAChip, on); }

  // One-bit options of `analysisFlags`.
  int IsModulationEnabled() const { return AnalysisFlag(kModulationEnabled); }
  void SetModulationEnabled(int on) { SetAnalysisFlag(kModulationEnabled, on); }
  int ResetsLoopFilter() const { return AnalysisFlag(kResetLoopFilter); }
  void SetResetLoopFilter(int on) { SetAnalysisFlag(kResetLoopFilter, on); }
  int ResetsLockDetect() const { return AnalysisFlag(kResetLockDetect); }
  void SetResetLockDetect(int on) { SetAnalysisFlag(kResetLockDetect, on); }
  int ResetsOtherParameters() const { return AnalysisFlag(kResetOtherParameters); }
  void SetResetOtherParameters(int on) { SetAnalysisFlag(kResetOtherParameters, on); }
  // Leaves the other analysis bits alone: with on = 0, a word of 0x2F becomes 0x21.
  void SetResetAll(int on) {
    SetAnalysisFlag(kResetLoopFilter | kResetLockDetect | kResetOtherParameters, on);
  }
  int IsJitterIntegrationEnabled() const { return AnalysisFlag(kJitterIntegration); }
  void SetJitterIntegrationEnabled(int on) { SetAnalysisFlag(kJitterIntegration, on); }

  // Tutorial design: each check returns 1 when its part still holds the
  // tutorial values, else writes them and returns 0.
  int SetTutorialDesign();
  int CheckTutorialFrequencies();
  int CheckTutorialChip();
  int CheckTutorialReference();
  int CheckTutorialVCO();
  int CheckTutorialLoopFilterType();

  // Fields, in the order of the design.
  std::shared_ptr<LibraryObject> wizardDefaults;
  // Borrowed, so the application must outlive the record and its copies. The constructor replaces
  // null with the running application.
  const DesignApplication* app;
  // Not stored in the archive; loading calls RecomputeDesignType instead.
  int designType = 0;
  std::uint32_t flags = kDefaultFlags;
  // Filled by BuildVCOShortformCache or BuildVantoVCOList, which replace each other's result. It
  // is not archived, so a loaded design has to build it again.
  std::shared_ptr<VCOShortformSelList> vcoShortformCache;
  int tutorialDataLoaded = 0;
  // Archived from version 11 on. An older design can have legacyTranslationLoop set while this
  // stays null, so test the pointer before use.
  std::shared_ptr<LoopConfiguration> translationLoop;
  // In the archive a non-zero value also announces that a translation-loop block follows, so it
  // must be loaded before that block is reached.
  int legacyTranslationLoop = 0;
  double loFrequency = 0;
  double referenceDivider = 1.0;
  std::string loNote;
  std::string loLibraryFile;
  std::string loModelName;
  int loKind = 1;
  // Neither LO record is archived, only the names, the note and the kind. After a load both slots
  // of a fresh record are empty until something fills them.
  std::shared_ptr<OscillatorData> loLibraryData;
  std::shared_ptr<OscillatorData> loCustomData;
  double maxOutputFrequency = 130e6;
  double minOutputFrequency = 100e6;
  // Held apart from channelSpacing since version 4; older files give both the same value.
  double enteredSpacing = 25000;
  double channelSpacing = 25000;
  double pdFrequency = 25000;
  std::string prescalerLibraryFile;
  std::string prescalerModelName;
  // 0 selects the library slot and 1 the custom slot.
  int prescalerKind = 1;
  int prescalerRatio = 2;
  std::shared_ptr<PrescalerData> prescalerLibraryData;
  std::shared_ptr<PrescalerData> prescalerCustomData;
  std::string chipLibraryFile;
  std::string chipName;
  // 0 opens the library chip queries, and 1 makes GetChipModelName answer "custom". With any other
  // value the model name is empty.
  int chipKind = 1;
  // Not archived, so loading a design does not restore it.
  ChipType chipType;
  int pllType = 0;
  int modulus = 0;
  int modulus2 = 0;
  double chargePumpSupply = 5.0;
  int exactFrequencyMode = 0;
  double exactFrequency = 0;
  int exactModulus = 0;
  // Decides the divider's place only for files before version 5; later files carry vcoDividerMode.
  int legacyDividerOutside = 0;
  int vcoDivider = 1;
  int feedbackPathDivider = 1;
  int vcoMultiplier = 1;
  std::uint32_t vcoDividerMode = 0;
  std::shared_ptr<MultibandDesign> multibandDesign;
  int pdOutputType = 0;
  int speedupType = 0;
  int lockDetectType = 0;
  int lockDetectFilter = 0;
  std::shared_ptr<PLLChipData> libraryChipData;
  std::shared_ptr<PLLChipData> customChipData;
  std::shared_ptr<PLLCustomContext> customContext;
  std::string vcoLibraryFile;
  std::string vcoModelName;
  int vcoKind = 1;
  double customVCOKv = 10e6;
  // Can be filled while the chip's integrated VCO is in use. It is then kept and archived, though
  // GetOrCreateLibraryVCOData passes over it.
  std::shared_ptr<VCOContext> vcoLibraryData;
  std::shared_ptr<VCOContext> vcoCustomData;
  std::uint32_t vcoCheckFlags = 0;
  double vtAtMinVCOFrequency = 0;
  double vtAtMaxVCOFrequency = 0;
  double reservedValue = 0;
  double referenceFrequency = 10e6;
  std::string referenceLibraryFile;
  std::string referenceModelName;
  int referenceKind = 1;
  std::shared_ptr<OscillatorData> referenceLibraryData;
  std::shared_ptr<OscillatorData> referenceCustomData;
  LoopFilterType loopFilterType;
  std::string opAmpLibraryFile;
  std::string opAmpModelName;
  // Starts at 0, whereas the kind fields of the LO, prescaler, chip, VCO and reference start at 1.
  int opAmpKind = 0;
  std::shared_ptr<OpAmpData> opAmpLibraryData;
  std::shared_ptr<OpAmpData> opAmpCustomData;
  double opAmpPositiveRail = 15;
  double opAmpNegativeRail = -15;
  // 0x2 | 0x4 | 0x8 = 0xE, so a fresh record has all three resets on. Archives before version 3
  // load as 0 instead.
  std::uint32_t analysisFlags = kResetLoopFilter | kResetLockDetect | kResetOtherParameters;
  double jitterStartFrequency = 1000;
  double jitterStopFrequency = 20e6;
  LoopFilterContext loopFilter;
  double fskDeviation = 1000;
  double fskDataRate = 10000;
  double freqDomainMinFrequency = 10;
  double freqDomainMaxFrequency = 1e6;
  // The default range from 10 to 1e6 spans five decades, so ten per decade comes to about 50
  // points.
  int freqDomainPointsPerDecade = 10;
  double analysisFrequency = 100e6;
  double timeDomainStartFrequency = 100e6;
  double timeDomainNewFrequency = 150e6;
  // With the default stop time of 0.01, steps no longer than this mean at least 1000 of them.
  double timeDomainMaxTimeStep = 1e-5;
  double timeDomainStopTime = 0.01;
  double sweepStartBandwidth = 1000;
  double sweepStopBandwidth = 1e5;
  int sweepPointsPerDecade = 20;
  int sweepOption = 0;
  // From here down to configMarks the fields are not archived; a design loaded into a fresh record
  // has the starting values given here.
  std::string chipNameAtFill;
  std::string prescalerSettingName;
  // 1 for a record made by the constructor, 0 for a copy; with shared
  // sub-records it only tells the two apart.
  struct OwnershipMark {
    int value = 1;
    OwnershipMark() = default;
    // Ignores its source, so a copy of a copy is marked 0 as well. This lets PLLContext keep a
    // defaulted copy constructor, which picks up new fields without being edited.
    OwnershipMark(const OwnershipMark&) : value(0) {}
    OwnershipMark& operator=(const OwnershipMark&) = delete;
    // Lets the mark be read and tested like a plain int.
    operator int() const { return value; }
  };
  OwnershipMark ownsSubRecords;
  double inBandNoiseFrequency = 0;
  double inBandPhaseNoise = 0;
  int vantoVCOChosen = 0;
  int configMarks = 0;

 private:
  // Reduces the masked word to 0 or 1: a set kNDAChip gives 1, not 0x10000000.
  int Flag(std::uint32_t bit) const { return (flags & bit) ? 1 : 0; }
  // Any non-zero on sets the bit. Clearing kCheckAllChannels in the default 0x18 leaves 0x8.
  void SetFlag(std::uint32_t bit, int on) { flags = on ? (flags | bit) : (flags & ~bit); }
  int AnalysisFlag(std::uint32_t bit) const { return (analysisFlags & bit) ? 1 : 0; }
  // Takes several bits at once, as SetResetAll does. AnalysisFlag with such a mask would answer 1
  // as soon as one of them is set.
  void SetAnalysisFlag(std::uint32_t bits, int on) {
    analysisFlags = on ? (analysisFlags | bits) : (analysisFlags & ~bits);
  }
  // Null when app is null, otherwise whatever defaults the application holds.
  const PLLDefaults* Defaults() const;
  void RecomputeDesignType();
  void DeleteActiveMultibandDesign();
};
