// PLLChipData: the chip record of a design, library data of one PLL chip and the design's choices for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "design/ParamValue.h"
#include "foundation/Vector.h"
#include "platform/core/Archive.h"

class PLLDefaults;
class VCOContext;

// One prescaler option of a chip.
struct PrescalerConfig {
  int PrescalerN = 0;
  int MinCtgsDivideRatio = 0;
  int NMin = 0;
  int NMax = 0;  // 0 when neither "NMax" nor "NBits" is given
  int NMinFrac = 0;
  int NMaxFrac = 0;
  double FMax_PrescalerOut = 0;
};

// Entries named after their chip-library keywords. A null defaults pointer
// means the running application's (PLLDefaults::Application).
class PLLChipData {
 public:
  static constexpr int kVersion = 24;
  static constexpr int kMaxPrescalerConfigs = 10;

  // "Options" bits.
  static constexpr std::uint32_t INTEGER_N = 0x1;
  static constexpr std::uint32_t FRACTIONAL_N = 0x2;
  static constexpr std::uint32_t EXTERNAL_VCO = 0x4;
  static constexpr std::uint32_t KSX5394_MODULATION = 0x8;
  static constexpr std::uint32_t DIVIDER_OUTPUT = 0x10;
  static constexpr std::uint32_t KSX5196_OUTPUT = 0x20;
  static constexpr std::uint32_t DIVIDER_OUTPUT_DIV2 = 0x40;
  static constexpr std::uint32_t MULTIBAND = 0x80;
  static constexpr std::uint32_t COMPLEX_CHIP = 0x100;
  static constexpr std::uint32_t STD_AUX_OP = 0x200;
  static constexpr std::uint32_t LF_GND_RETURN = 0x400;
  static constexpr std::uint32_t VCO_DISABLE = 0x800;
  static constexpr std::uint32_t CHOOSE_LOW_VCODIV = 0x1000;
  static constexpr std::uint32_t FAST_RAMP = 0x2000;
  static constexpr std::uint32_t FIXED_2_25_FRACN = 0x4000;
  static constexpr std::uint32_t MODULATION_FASTLOCK = 0x8000;
  static constexpr std::uint32_t FSK_IN_RAMP = 0x10000;
  static constexpr std::uint32_t LD_OR_FASTLOCK = 0x20000;
  static constexpr std::uint32_t HAS_MOD2 = 0x40000;
  static constexpr std::uint32_t KSX9199_OUTPUT = 0x80000;
  static constexpr std::uint32_t OPT_VCOPRESCALER = 0x100000;
  static constexpr std::uint32_t KTZ063_MODULATION = 0x200000;
  static constexpr std::uint32_t KTZ061_MODULATION = 0x400000;
  static constexpr std::uint32_t KTZ066_MODULATION = 0x800000;
  static constexpr std::uint32_t PFD_ONLY = 0x1000000;
  static constexpr std::uint32_t KSX5103_OUTPUT = 0x2000000;
  static constexpr std::uint32_t CASCADE_AUXOP = 0x4000000;
  static constexpr std::uint32_t OPT_FOM_REFIN_JITTER = 0x8000000;
  static constexpr std::uint32_t OPT_REFIN_AMP_SEL = 0x10000000;
  static constexpr std::uint32_t CASCADE_AUXOP_DDS = 0x20000000;
  static constexpr std::uint32_t OPT_EOL = 0x40000000;
  static constexpr std::uint32_t OPT_OBSOLETE = 0x80000000;

  // "ExtOptions" bits.
  static constexpr std::uint32_t EXTOPT_LOWJITTER = 0x1;
  static constexpr std::uint32_t EXTOPT_FASTLOCKING = 0x2;
  static constexpr std::uint32_t EXTOPT_NO_TIMEDOMAIN = 0x4;
  static constexpr std::uint32_t EXTOPT_HIDE_REFSPURS = 0x8;
  static constexpr std::uint32_t EXTOPT_HIDE_FM_RESPONSE = 0x10;
  static constexpr std::uint32_t EXTOPT_HIDE_ACP_CALCS = 0x20;
  static constexpr std::uint32_t EXTOPT_HIDE_TD_LOCK_DETECT = 0x40;
  static constexpr std::uint32_t EXTOPT_HIDE_TD_PDOUTPUT = 0x80;

  // "PD_Types" bits; bit 1 << k of the five low bits stands for PD type index k.
  static constexpr int PD_CHARGE_PUMP = 0x1;
  static constexpr int PD_DUAL_PFD_VOUT = 0x2;
  static constexpr int PD_TRISTATE = 0x4;  // no library keyword
  static constexpr int PD_DUALOP_PFD_IOUT = 0x8;
  static constexpr int PD_DUALOP_PFD_IOUT_RL = 0x10;
  static constexpr int PD_CAN_INVERT = 0x100;
  static constexpr int PD_CSR_VANTO = 0x1000;
  static constexpr int PD_CSR_POSITIVE_ONLY = 0x2000;
  static constexpr int PD_CSR_ORLANE = 0x4000;
  static constexpr int PD_ORLANE_FRAC_AB = 0x8000;
  static constexpr int PD_FIXED_RLOAD = 0x10000;
  static constexpr int PD_FOM_VAR = 0x20000;
  static constexpr int PD_FOM_AUTO_INT = 0x40000;
  static constexpr int PD_HAS_VCPMID = 0x80000;
  static constexpr int PD_HAS_CPCHILO = 0x100000;

  // "LD_Types" bits.
  static constexpr int LD_ANALOGUE = 0x1;
  static constexpr int LD_ANALOGUE_OD = 0x2;
  static constexpr int LD_DIGITAL = 0x4;
  static constexpr int LD_ORLANE = 0x100000;
  static constexpr int LD_NO_TFAIL = 0x200000;
  static constexpr int LD_LOW_START_TRANSIENT = 0x10000000;

  // "SpeedupTypes" bits.
  static constexpr int FL_BISW = 0;
  static constexpr int FL_SWR1_2xBW = 0x1;
  static constexpr int FL_SWR1_4xBW = 0x2;
  static constexpr int FL_PHI = 0x4;
  static constexpr int FL_DIFF_SWR1_8xBW = 0x8;
  static constexpr int FL_SWR1R2_MAX_ICP = 0x10;
  static constexpr int FL_DEFAULT_ON = 0x10000000;

  // Information-flag bits: "divOptions" (masked with 0x780000) and what was given.
  static constexpr std::uint32_t INFO_VCCMAX = 0x800;
  static constexpr std::uint32_t INFO_VCCMIN = 0x1000;
  static constexpr std::uint32_t INFO_VP = 0x2000;
  static constexpr std::uint32_t INFO_ICC = 0x4000;
  static constexpr std::uint32_t INFO_CONFIG = 0x8000;
  static constexpr std::uint32_t INFO_MANUFWWW = 0x10000;
  static constexpr std::uint32_t INFO_RMIN_BELOW_09 = 0x40000;
  static constexpr std::uint32_t HAS_REF_DIVIDE2 = 0x80000;
  static constexpr std::uint32_t FIXED_REF_DIVIDER = 0x100000;
  static constexpr std::uint32_t VCO_DIV_INSIDE = 0x200000;
  static constexpr std::uint32_t VCO_DIV_OUTSIDE = 0x400000;
  static constexpr std::uint32_t kDivOptionsMask = 0x780000;

  explicit PLLChipData(const PLLDefaults* defaults = nullptr);
  PLLChipData(const PLLChipData&) = delete;
  ~PLLChipData();

  // Takes the library data of `other`; the design's own choices (fastlock
  // mode, reference-input settings, chosen Rset, leakage, lock-detect kind and
  // levels, timeouts, enabled options, record kind) stay.
  PLLChipData& operator=(const PLLChipData& other);

  // Keeps the names, block texts, "Ver", the option words, the reference-input
  // entries, "Outputs" and the maker numbers.
  void LoadDefaults(const PLLDefaults* defaults);

  bool HasOption(std::uint32_t mask) const { return (Options & mask) != 0; }
  bool HasExtOption(std::uint32_t mask) const { return (ExtOptions & mask) != 0; }
  bool IsOptionEnabled(std::uint32_t mask) const { return (enabledOptions & mask) != 0; }
  void EnableOption(std::uint32_t mask, bool on) {
    enabledOptions = on ? (enabledOptions | mask) : (enabledOptions & ~mask);
  }

  // Queries on the library data.
  int BuildPrescalerConfigs(Vector<PrescalerConfig>& out) const;
  double GetMaxRDivider() const;
  double GetRMin() const { return RMin.value; }
  bool HasRMinBelowOne() const { return !RMin.IsDefaulted() && RMin.value < 1; }
  bool HasRefDivide2() const { return (infoFlags & HAS_REF_DIVIDE2) != 0; }
  bool SupportsPDType(unsigned code) const;
  bool SupportsSpeedupType(unsigned code) const;
  bool IntegratedVCOHasDivider() const;
  // The floor a chip states for integer-N: "PDNoiseFloor", or "PDNoiseFloorFrac" when that is the
  // only floor the library gives.
  const ParamValue& StatedNoiseFloor() const;

  bool HasIntegratedVCO() const { return integratedVCORecord != nullptr; }
  VCOContext* GetIntegratedVCO() const { return integratedVCORecord.get(); }
  VCOContext& GetOrCreateIntegratedVCO();
  void DeleteIntegratedVCO();

  // Stores at `version` (0 or below: the current one); loads any version from
  // 1 to the current one and refuses a newer one.
  void Serialize(platform::Archive& ar, int version = 0);

  // Texts.
  std::string keyText;
  std::string modelName;
  std::string Description;
  std::string Notes;
  std::string NotesFile;
  std::string Datasheet;
  std::string OnlineDatasheet;
  std::string Schematic;
  std::string IntegratedVCO;
  std::string SchematicBlock;
  std::string DefaultsBlock;
  std::string Family;
  int Ver = 0;
  int recordKind = 0;    // 0 the design's library chip record
  int fastlockMode = 0;  // 0 Normal, 1 FL Off, 2 FL Always

  // Main divider and prescaler.
  ParamValue FixedPrescaler;
  ParamValue PrescalerN;
  Vector<double> numberList;
  ParamValue MinCtgsDivideRatio;
  ParamValue NBits;
  ParamValue NMax;
  ParamValue NMin;
  ParamValue NMaxFrac;
  ParamValue NMinFrac;
  ParamValue NValues;
  ParamValue FMax_V;
  ParamValue FMin_V;
  ParamValue FMax_VMultiband;
  ParamValue FMax_PrescalerOut;
  ParamValue nVCO_Div;
  ParamValue dVCO_DivJitter;
  ParamValue MinFractionality;
  ParamValue MaxFractionality;
  ParamValue MOD1;
  ParamValue reservedB;
  ParamValue SigDeltaOrder;

  // Reference input and reference divider.
  struct ReferenceInputSignal {
    static constexpr int kVersion = 1;
    double slewRate = 2e9;
    int specifyId = 0;
    double amplitude = 1.0;
    double riseTime = 1e-9;
  };
  int refAmpIndex = 0;
  std::vector<std::string> RefInAmps;
  ParamValue RefInJitterData;
  ReferenceInputSignal refInput;
  ParamValue RBits;
  ParamValue RMin;
  ParamValue RMax;
  ParamValue Rvalues;
  ParamValue FMax_R;
  ParamValue FMin_R;

  // Phase detector and charge pump.
  int pdType = 0;  // 0 charge pump, 1 dual PFD voltage out, 2 tristate, 3 dual PFD current out, 4 with load R
  int pdPolarities = 0;  // 0x1 positive, 0x2 negative
  ParamValue PD_VSupply;
  ParamValue PD_Vmin;
  ParamValue PD_Vmax;
  ParamValue FMax_PD;
  ParamValue FMax_PD_Frac;
  ParamValue FMin_PD;
  ParamValue PD_Cout;
  int PDIcpSetType = 0;  // ICP_FIXED 0, ICP_RSET1 1, ICP_RSET2 2, ICP_RSET3 3
  ParamValue Rset;       // the design's chosen Rset
  ParamValue RSet_Vx;
  ParamValue RSet_R0;
  ParamValue RSet_Min;
  ParamValue RSet_Max;
  ParamValue RSet_Nom;
  ParamValue RSet_Inom;
  int PD_Types = 0;
  ParamValue Icp;
  ParamValue leakage;
  ParamValue ABPulseWidth;
  ParamValue reservedA;
  ParamValue PDNoiseFloor;
  ParamValue PDNoiseFloorFrac;
  ParamValue PD_PN10kHz;
  Vector<double> pdList1;
  Vector<double> pdList2;
  std::vector<std::string> PNMode;
  ParamValue PD_HiKres;
  ParamValue IcpOffset;
  int offsetDirection = 0;
  ParamValue RX;
  ParamValue PD_FOM_Freq;
  ParamValue PD_FOM_Icp;
  ParamValue PD_FlickerFOM_Freq;
  ParamValue PD_FlickerFOM_Icp;
  ParamValue PD_Isink;
  ParamValue PD_Rload;
  ParamValue CSR_Cycles;
  ParamValue FracNSpurBase;
  ParamValue PD_IBS;

  // Lock detect.
  int LD_Types = 0;
  int ldKind = 0;
  ParamValue Vhigh;
  ParamValue Vlow;
  ParamValue LD_Params;
  ParamValue LD_Tpass;
  ParamValue LD_Tfail;
  ParamValue LD_Npass;
  ParamValue LD_Tpass_FracN;
  ParamValue LD_Tfail_FracN;
  ParamValue LD_Npass_FracN;

  // Fastlock.
  int speedupMode = 0;
  int timeoutKind = 0;
  ParamValue RefIntervals;  // "Ref Intervals"
  Vector<double> fastlockList;
  ParamValue TimeoutPeriod;  // "Timeout Period"
  int SpeedupTypes = 0;
  ParamValue HighIcp;
  ParamValue PHI_IcpMult;
  ParamValue PHI_on_Icp;
  ParamValue reservedC;
  ParamValue R_SW1;
  ParamValue R_SW3;

  // Outputs, option words, maker data and integrated VCO.
  std::vector<std::string> Outputs;
  std::string AuxOutputName;
  int AuxOutputOptions = 0;
  ParamValue nAuxDiv;
  ParamValue dAuxDivJitter;
  std::string AuxDivName;
  std::uint32_t Options = 0;
  std::uint32_t enabledOptions = 0;  // bits of "Options" the design has switched on
  std::uint32_t ExtOptions = 0;
  std::uint32_t infoFlags = 0;
  std::string Manuf;
  std::string ManufWWW;
  std::string Config;
  double VccMax = 0;
  double VccMin = 0;
  double Vp = 0;
  double Icc = 0;
  std::uint32_t libraryStamp = 0;  // checksum of the model text; 0 before one was read

 private:
  void Store(platform::Archive& ar, int version);
  void Load(platform::Archive& ar);
  void SerializeEntriesToVersion11(platform::Archive& ar, int v);

  std::unique_ptr<VCOContext> integratedVCORecord;
};
