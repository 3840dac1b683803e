// Full chip model: its parameters, capability-driven option lists, kinds, edits and noise switch.
#include "models/PLLSynthChip.h"

#include <vector>

#include "dataflow/EdListRow.h"
#include "dataflow/EdListRows.h"
#include "foundation/FormatValue.h"
#include "models/ChipModelHost.h"
#include "models/PN_FOM_Model.h"
#include "models/SchematicValueViews.h"

namespace {

// Sets up a full chip model's parameters and keeps their option lists, kind numbers and flags in
// step. The constructor gives each parameter an id, and CheckUpdate and Notify branch on that same
// id when the parameter is edited or reports something. Capability words decide which texts a list
// offers. Setters such as SetMode translate between texts and kind numbers: a non-negative index
// selects the text, while -1 reads the kind back from the text now shown. The speedup kind decides
// what the mode list offers, so a change of the first rebuilds the second.
void SetArray(ELModel& m, const std::vector<const char*>& texts) {
  m.SetArrayOptionCount(static_cast<int>(texts.size()));
  for (std::size_t i = 0; i < texts.size(); ++i) m.SetArrayOption(static_cast<int>(i), texts[i]);
  m.SelectIndex(0, 0);
}

}  // namespace

PLLSynthChip::PLLSynthChip(const char* name, ChipModelHost* host, YAWorkbookDocObject* workbook)
    : PLLSynthChipI(name, workbook), owner(host) {
  using namespace ELModelFlags;
  // The third argument is the id that CheckUpdate and Notify switch on, so a number changed here
  // must change there too; 21, for example, is the pump current in both places.
  chipChoice.Init("Chip", this, 1, nullptr, TextList | NoiseSwitch, 20100);
  modeChoice.Init("Mode", this, 3, nullptr, TextList, 20101);
  refAmp.Init("Ref Amp", this, 23, nullptr, 0, 20121);
  slewRate.Init("Slew Rate", this, 66, "V/~s", 10, 0x2000b0, 20121);
  specify.Init("Specify", this, 67, nullptr, 0, 20121);
  voltagePP.Init("Voltage Vp-p", this, 68, "Vp-p", 1, 0, 20121);
  powerTo50R.Init("Pwr to 50R", this, 69, "dBm", 1, 0, 20121);
  risetime.Init("Risetime", this, 70, "s", 1e-9, 0x30, 20121);
  fixedPS.Init("Fixed PS", this, 12, "", 1, 0x200201, 20115);
  prescalerP.Init("Prescaler P", this, 8, "", 1, 0x200201, 20115);
  minContiguous.Init("Min ctgs div.", this, 9, "", 7, 0x200201, 20115);
  nBits.Init("Counter Bits", this, 10, "", 11, 0x200201, 20115);
  nMin.Init("Min value", this, 11, "", 1, 0x200001, 20115);
  nMaxFreq.Init("Max Freq.", this, 13, "Hz", 1e11, 0x200230, 20115);
  psMaxOutFreq.Init("Max PS Out Freq", this, 14, "Hz", 1e11, 0x200030, 20115);
  nMinFreq.Init("Min Freq.", this, 15, "Hz", 1, 0x200230, 20115);
  rBits.Init("Counter Bits", this, 16, "", 16, 0x200201, 20116);
  rMin.Init("Min value", this, 17, "", 1, 0x200200, 20116);
  rMaxFreq.Init("Max Freq.", this, 18, "Hz", 1e9, 0x200230, 20116);
  rMinFreq.Init("Min Freq.", this, 19, "Hz", 1, 0x200030, 20116);
  pdChoice.Init("Phase Detector", this, 4, nullptr, TextList, 20117);
  polarityChoice.Init("Polarity", this, 20, nullptr, TextList, 20117);
  vp.Init("Vp", this, 26, "V", 5, 0x200030, 20117);
  vmin.Init("Vmin", this, 27, "V", 0, 0x200030, 20117);
  vmax.Init("Vmax", this, 28, "V", 5, 0x200030, 20117);
  pdMaxFreq.Init("Max Freq.", this, 29, "Hz", 1e9, 0x200230, 20117);
  pnFloor.Init("PN Floor", this, 47, "dBc/Hz", -200, 0x230, 20117);
  pnFloor.SetStepIncrement(2);
  flicker.Init("1/f PN@10kHz", this, 48, "dBc/Hz", -200, 0x200030, 20117);
  noiseMode.Init("Noise Mode", this, 39, nullptr, StringArray, 20117);
  fracNMode.Init("FracN Mode", this, 42, nullptr, 0, 20117);
  hiKMode.Init("HiK Mode", this, 43, nullptr, StringArray, 20117);
  SetArray(hiKMode, {"OFF", "ON"});
  icp.Init("CP Current", this, 21, "A", 0.001, 0x230, 20117);
  iSink.Init("I sink", this, 44, "A", 0.01, 0x200230, 20117);
  rLoad.Init("R Load", this, 45, "", 200, 0x200230, 20117);
  abPulse.Init("AB Pulse", this, 30, "s", 0, 0x200030, 20117);
  leakage.Init("Leakage", this, 22, "A", 0, 0x30, 20117);
  iOffset.Init("I Offset", this, 24, "A", 0, 0x830, 20117);
  offsetDir.Init("Offset Dir", this, 25, nullptr, StringArray, 20117);
  SetArray(offsetDir, {"OFF", "Source", "Sink"});
  csr.Init("CSR", this, 40, nullptr, StringArray, 20117);
  SetArray(csr, {"OFF", "ON"});
  fracNSpurBase.Init("FracN Spur Base", this, 41, "dBc", -45, 0x200030, 20117);
  ibs.Init("IBS (in band)", this, 46, "dBc", -45, 0x200030, 20117);
  sdmOrder.Init("SDM Order", this, 31, "", 0, 0x204201, 20117);
  cpChiLo.Init("CPCHI/LO", this, 49, nullptr, 0, 20117);
  // The ids combine like two bits, 1 for CPCHI and 2 for CPCLO, which makes 3 both.
  const CStringWithID chiLo[] = {{0, "Off"}, {1, "CPCHI"}, {2, "CPCLO"}, {3, "Both"}};
  cpChiLo.SetChoices(chiLo, 4, 0);
  cpMid.Init("CPMID", this, 50, nullptr, 0, 20117);
  cpMid.SetOnOffChoices(1, 0);
  vpreset.Init("Vpreset", this, 51, "", 1.6, 0x200030, 20117);
  vpreset.SetStepIncrement(0.1);
  rset.Init("Rset", this, 32, "", 2000, 0x30, 20117);
  rset.SetStepMode(ELStepMode::E24);
  vx.Init("Vx", this, 33, "V", 20, 0x200230, 20135);
  r0.Init("R0", this, 34, "", 0, 0x230, 20135);
  rsetMin.Init("Rset Min", this, 35, "", 100, 0x230, 20135);
  rsetMax.Init("Rset Max", this, 36, "", 50000, 0x230, 20135);
  rsetNom.Init("Rset Nom", this, 37, "", 2000, 0x230, 20135);
  rsetInom.Init("Rset Inom", this, 38, "", 0.001, 0x200230, 20135);
  lockDetect.Init("Lock Detect", this, 5, nullptr, TextList, 20118);
  vlow.Init("Vlow", this, 52, "V", 0, 0x30, 20118);
  vhigh.Init("Vhigh", this, 53, "V", 0, 0x30, 20118);
  tPass.Init("T Pass", this, 54, "s", 0, 0x230, 20118);
  nPass.Init("N Pass", this, 55, "", 0, 0x200201, 20118);
  tFail.Init("T Fail", this, 56, "s", 0, 0x230, 20118);
  speedupModeChoice.Init("Speedup Mode", this, 6, nullptr, TextList, 20119);
  timeoutChoice.Init("Timeout", this, 7, nullptr, TextList, 20119);
  refIntervals.Init("Ref Intervals", this, 57, "", 63, 0x1, 20119);
  refIntervals.SetStepIncrement(1);
  timeoutPeriod.Init("Timeout Period", this, 58, "s", 0.001, 0x200030, 20119);
  fastlockIcp.Init("Fastlock Icp", this, 59, "A", 0.004, 0xa30, 20119);
  chargeTxfr.Init("Charge Txfr", this, 60, "C", 0, 0x800030, 20119);
  swTimeout.Init("Sw. Timeout", this, 63, "", 72, 0x1, 20120);
  swTimeout.SetStepIncrement(1);
  icpTimeout.Init("Icp Timeout", this, 64, "", 65, 0x1, 20120);
  icpTimeout.SetStepIncrement(1);
  sw12Res.Init("SW1/2 Res", this, 61, "", 0, 0x30, 20120);
  sw3Res.Init("SW3 Res", this, 62, "", 0, 0x30, 20120);
  stepCycles.Init("Step Cycles", this, 65, "", 1, 0x1, 20120);

  const CStringWithID ways[] = {{1, "Slew Rate"},
                                {2, "Sine Amp"},
                                {3, "Sine Power"},
                                {4, "10%-90% rise/fall"},
                                {5, "20%-80% rise/fall"}};
  specify.SetChoices(ways, 5, 1);
  vp.SetEditable(1);
  modeChoice.SetEditable(1);
  // These lists come from the member defaults: pdTypes 31 has all five detector bits set, while
  // speedupTypes 0 leaves just "None" for speedup. SetCapabilities rebuilds them from a chip's own
  // words.
  BuildPhaseDetectorOptions();
  BuildModeOptions();
  BuildPolarityOptions();
  BuildLockDetectOptions();
  BuildSpeedupOptions();
  BuildTimeoutOptions();
  SetPDType(0);
  SetMode(0);
  SetLockDetectKind(0);
  SetSpeedupMode(0);
  SetTimeoutKind(0);
  polarityChoice.SetSelectionText("positive", 0);
}

// Defaulted here rather than in the header because noiseModel is a unique_ptr to PN_FOM_Model,
// which is a complete type only where its header is included.
PLLSynthChip::~PLLSynthChip() = default;

void PLLSynthChip::SetCapabilities(std::uint32_t pdTypesWord, std::uint32_t allowedPolarityBits,
                                   std::uint32_t ldTypesWord, std::uint32_t speedupTypesWord,
                                   int speedupType) {
  // All five values are stored before the first builder runs, since the builders read the members.
  // BuildCSROptions also reads csrTable, which must be filled before this call for its thresholds
  // to appear. The mode list needs no call of its own, as BuildSpeedupOptions ends by rebuilding
  // it.
  pdTypes = pdTypesWord;
  allowedPolarities = allowedPolarityBits;
  ldTypes = ldTypesWord;
  speedupTypes = speedupTypesWord;
  designSpeedupType = speedupType;
  BuildPhaseDetectorOptions();
  BuildPolarityOptions();
  BuildLockDetectOptions();
  BuildSpeedupOptions();
  BuildTimeoutOptions();
  BuildCSROptions();
}

void PLLSynthChip::BuildPhaseDetectorOptions() {
  pdChoice.ResetOptions();
  if (pdTypes & PD_CHARGE_PUMP) pdChoice.AddOption("Charge Pump");
  // Three capability bits share one text, so the text alone cannot tell them apart; SetPDType(-1)
  // maps it to index 1 whichever bit offered it.
  for (std::uint32_t bit : {PD_DUAL_PFD_VOUT, PD_DUALOP_PFD_IOUT, PD_DUALOP_PFD_IOUT_RL})
    if (pdTypes & bit) pdChoice.AddOption("PhiR PhiV");
  if (pdTypes & PD_TRISTATE) pdChoice.AddOption("Tristate PFD");
  const std::vector<std::string> texts = pdChoice.GetOptionTexts();
  pdChoice.RebuildOptions(&texts, 0);
}

void PLLSynthChip::BuildPolarityOptions() {
  std::vector<std::string> texts;
  if (allowedPolarities & 1) texts.push_back("positive");
  if (allowedPolarities & 2) texts.push_back("negative");
  polarityChoice.RebuildOptions(&texts, 0);
  // Positive is preferred when both are allowed: a word of 3 selects "positive", a word of 2
  // "negative".
  polarityChoice.SetSelectionText((allowedPolarities & 1) ? "positive" : "negative", 0);
  // polaritySign is a cached copy of what the list shows, so it is refreshed after the selection
  // and not before.
  polaritySign = GetPolarity();
}

// List positions are not kind numbers. With all four bits set, "Dig. Filter" stands at position 4
// but is kind 3, and "An. OD Ptype" at position 3 is kind 4, which is why SetLockDetectKind
// compares texts.
void PLLSynthChip::BuildLockDetectOptions() {
  std::vector<std::string> texts = {"None"};
  if (ldTypes & LD_ANALOGUE) texts.push_back("Analogue");
  if (ldTypes & LD_ANALOGUE_OD) texts.push_back("Analogue OD");
  if (ldTypes & LD_OD_PTYPE) texts.push_back("An. OD Ptype");
  if (ldTypes & LD_DIGITAL) texts.push_back("Dig. Filter");
  lockDetect.RebuildOptions(&texts, 0);
}

void PLLSynthChip::BuildSpeedupOptions() {
  std::vector<std::string> texts = {"None"};
  const int t = designSpeedupType;
  // An option needs both its capability bit and the matching design type. With both R1 bits set
  // and type 1 the list is "None", "sw R1 2xBW" and "sw R1 4xBW"; with type 2 neither R1 entry
  // appears.
  if ((speedupTypes & FL_SWR1_2xBW) && t == 1) texts.push_back("sw R1 2xBW");
  if ((speedupTypes & FL_SWR1_4xBW) && t == 1) texts.push_back("sw R1 4xBW");
  if ((speedupTypes & FL_SWR1R2_MAX_ICP) && t == 2) texts.push_back("sw R1 R2 4xBW");
  if ((speedupTypes & FL_DIFF_SWR1_8xBW) && t == 101) texts.push_back("sw R1 8xBW");
  speedupModeChoice.RebuildOptions(&texts, 0);
  // Only "None" is left, so the kind and mode are cleared before the mode list is rebuilt.
  // BuildModeOptions then sees speedupMode 0 and goes through SetMode(0), which also clears
  // fastlockActive.
  if (texts.size() == 1) {
    mode = 0;
    speedupMode = 0;
    speedupModeChoice.SelectIndex(0, 0);
  }
  BuildModeOptions();
}

void PLLSynthChip::BuildModeOptions() {
  std::vector<std::string> texts = {"Normal"};
  if (speedupMode != 0) {
    texts.push_back("FL Off");
    texts.push_back("FL Always");
  }
  modeChoice.RebuildOptions(&texts, 0);
  // In this list the position equals the mode number, so a valid mode survives the rebuild: mode 2
  // reselects "FL Always". When the speedup kind has become 0, the mode falls back to "Normal"
  // instead.
  if (speedupMode != 0 && mode >= 0 && mode < 3)
    modeChoice.SelectIndex(mode, 0);
  else
    SetMode(0);
}

void PLLSynthChip::BuildTimeoutOptions() {
  std::vector<std::string> texts;
  // Both lists share one numbering: 0 and 1 are the counter and timer, 2 and 3 are binary and
  // linear. A kind from the other family moves to the first of this one, so kind 1 becomes 2 under
  // design type 101, and kind 3 becomes 0 on the way back.
  if (designSpeedupType == 101) {
    texts = {"Binary", "Linear"};
    if (timeoutKind < 2) timeoutKind = 2;
  } else {
    texts = {"Ref Counter", "Ext Timer"};
    if (timeoutKind >= 2) timeoutKind = 0;
  }
  timeoutChoice.RebuildOptions(&texts, 0);
  SetTimeoutKind(timeoutKind);
}

void PLLSynthChip::BuildCSROptions() {
  csr.SetArrayOptionCount(0);
  // A chip without the switch keeps no choice of it: a text left from the
  // constructor's options would be stored and read back as a stray choice.
  csr.SetText("");
  // Tested first, so a chip with both switch bits gets the plain OFF/ON list and its table is not
  // consulted.
  if (pdTypes & PD_CSR_VANTO) {
    csr.SetLabel("CSR");
    SetArray(csr, {"OFF", "ON"});
  } else if (pdTypes & PD_CSR_ORLANE) {
    csr.SetLabel("CSP");
    if (!csrTable.IsTableValued()) {
      // A first entry of 1 marks a table of thresholds. That entry is not a threshold itself, and
      // its place in the list goes to "OFF": a table {1, a, b} gives "OFF", "CSP > a" and "CSP >
      // b".
      SetArray(csr, {"OFF", "ON"});
    } else if (csrTable.table.n > 0 && csrTable.GetTableEntry(0) == 1) {
      const int n = csrTable.GetTableSize();
      csr.SetArrayOptionCount(n);
      csr.SetArrayOption(0, "OFF");
      for (int i = 1; i < n; ++i) {
        std::string threshold;
        FormatValue(threshold, csrTable.GetTableEntry(i), 3, "s", FormatValueFlags::SIPrefix);
        csr.SetArrayOption(i, ("CSP > " + threshold).c_str());
      }
      csr.SelectIndex(0, 0);
    } else {
      SetArray(csr, {"OFF", ""});
    }
  }
}

void PLLSynthChip::SetPDType(int index) {
  static const char* const kTexts[] = {"Charge Pump", "PhiR PhiV", "Tristate PFD", "PhiR PhiV", "PhiR PhiV"};
  // Reading back tells three texts apart, not five types: after SetPDType(3) shows "PhiR PhiV",
  // SetPDType(-1) yields 1. A text that matches none leaves the index as it was. The early return
  // also leaves the Vmin and Vmax states alone.
  if (index < 0) {
    if (pdChoice.IsSelection("Charge Pump"))
      pdTypeIndex = 0;
    else if (pdChoice.IsSelection("PhiR PhiV"))
      pdTypeIndex = 1;
    else if (pdChoice.IsSelection("Tristate PFD"))
      pdTypeIndex = 2;
    return;
  }
  pdTypeIndex = index;
  if (index <= 4) pdChoice.SetSelectionText(kTexts[index], 1);
  // For types other than the charge pump, both voltage limits are put back in use; the first
  // argument is the unused flag.
  if (index != 0) {
    vmin.SetUnused(0, 1, 0);
    vmax.SetUnused(0, 1, 0);
  }
}

void PLLSynthChip::SetMode(int index) {
  static const char* const kTexts[] = {"Normal", "FL Off", "FL Always"};
  if (index < 0) {
    for (int i = 0; i < 3; ++i)
      if (modeChoice.IsSelection(kTexts[i])) mode = i;
  } else {
    mode = index;
    if (index < 3) modeChoice.SetSelectionText(kTexts[index], 1);
  }
  // Runs for both directions, so the flag follows the mode whether it was set by number or read
  // from the text. Only "FL Always" sets it.
  fastlockActive = mode == 2 ? 1 : 0;
}

void PLLSynthChip::SetLockDetectKind(int index) {
  static const char* const kTexts[] = {"None", "Analogue", "Analogue OD", "Dig. Filter", "An. OD Ptype"};
  const int before = lockDetectKind;
  if (index < 0) {
    for (int i = 0; i < 5; ++i)
      if (lockDetect.IsSelection(kTexts[i])) lockDetectKind = i;
  } else {
    lockDetectKind = index;
    if (index < 5) lockDetect.SetSelectionText(kTexts[index], 1);
  }
  // Rows are refreshed only when the kind really changed, so choosing the present text again costs
  // nothing.
  if (lockDetectKind != before) RefreshParameterRows();
}

void PLLSynthChip::SetSpeedupMode(int index) {
  struct Named {
    int kind;
    const char* text;
  };
  // Kind numbers are neither contiguous nor list positions, hence a table of pairs. There is no
  // entry for 2, so passing 2 stores the kind and leaves the shown text unchanged.
  static const Named kTexts[] = {
      {0, "None"}, {1, "sw R1 2xBW"}, {3, "sw R1 4xBW"}, {4, "sw R1 8xBW"}, {5, "sw R1 R2 4xBW"}};
  const int before = speedupMode;
  if (index < 0) {
    for (const Named& n : kTexts)
      if (speedupModeChoice.IsSelection(n.text)) speedupMode = n.kind;
  } else {
    speedupMode = index;
    for (const Named& n : kTexts)
      if (n.kind == index) speedupModeChoice.SetSelectionText(n.text, 1);
  }
  // The mode list depends on whether a speedup is chosen, so it must be rebuilt after speedupMode
  // has its new value.
  if (speedupMode != before) BuildModeOptions();
}

void PLLSynthChip::SetTimeoutKind(int index) {
  static const char* const kTexts[] = {"Ref Counter", "Ext Timer", "Binary", "Linear"};
  if (index < 0) {
    for (int i = 0; i < 4; ++i)
      if (timeoutChoice.IsSelection(kTexts[i])) timeoutKind = i;
    return;
  }
  timeoutKind = index;
  if (index < 4) timeoutChoice.SetSelectionText(kTexts[index], 1);
}

// Takes 1 or -1 and obeys the chip's allowed polarities. With a word of 1, asking for -1 returns 0
// and changes neither the list nor the cached sign.
int PLLSynthChip::SetPolarity(int polarity) {
  if (polarity == 1 && (allowedPolarities & 1)) {
    polarityChoice.SetSelectionText("positive", 1);
  } else if (polarity == -1 && (allowedPolarities & 2)) {
    polarityChoice.SetSelectionText("negative", 1);
  } else {
    return 0;
  }
  polaritySign = GetPolarity();
  return 1;
}

void PLLSynthChip::SetNoiseEnabled(bool on) {
  // Stopping here when nothing changes avoids a needless change report and touching the switch
  // again.
  if (IsNoiseEnabled() == on) return;
  chipFlags = on ? (chipFlags & ~kNoiseOff) : (chipFlags | kNoiseOff);
  chipChoice.SetNoiseSwitch(on ? 1 : 0, 1);
  Changed(kChangeNoise);
}

void PLLSynthChip::Broadcast(int code, int arg) {
  sdmOrder.Broadcast(code, arg);
  if (code != ELBroadcast::SwitchIcons) return;
  ELIconSubItem* icon = chipChoice.GetIconCell();
  // With arg 0 the icon is about to be hidden, so noise is turned on first; otherwise it could
  // stay off with no visible switch.
  if (!arg) SetNoiseEnabled(true);
  if (icon) {
    icon->SetShown(arg);
    icon->SetActive(arg);
    icon->Redraw();
  }
}

int PLLSynthChip::CheckUpdate(int id) {
  // Validation comes before the report: an edit that fails returns 0 and Changed is not called, so
  // nothing downstream hears of it.
  auto checked = [&](std::uint32_t mask) {
    if (!ValidateInputs(id)) return 0;
    Changed(mask);
    return 1;
  };
  switch (id) {
    case 3:
      // The list already holds the new text at this point; -1 makes the setter derive the kind
      // from it.
      SetMode(-1);
      Changed(kChangeMode);
      return 1;
    case 4:
      SetPDType(-1);
      Changed(kChangePD);
      return 1;
    case 5:
      SetLockDetectKind(-1);
      Changed(kChangeLockDetect);
      return 1;
    case 6:
      SetSpeedupMode(-1);
      RefreshParameterRows();
      Changed(kChangeFastlock);
      return 1;
    case 7: {
      const int before = timeoutKind;
      SetTimeoutKind(-1);
      // Without a current choice in the list the edit is still accepted with 1, but rows are not
      // refreshed and no change is reported.
      if (timeoutChoice.GetCurrentIndex() >= 0 && before >= 0) {
        RefreshParameterRows();
        Changed(kChangeFastlock);
      }
      return 1;
    }
    case 8: {
      if (!ValidateInputs(id)) return 0;
      // The allowed values of P, the minimum N and the minimum contiguous divider are parallel
      // lists, so one index serves all three. A negative index leaves the other two as they are.
      // This happens before Changed so that they already agree with P when it is reported.
      const int i = prescalerP.GetNearestAllowedIndex();
      if (i >= 0) {
        nMin.SelectAllowedValue(i);
        minContiguous.SelectAllowedValue(i);
      }
      Changed(kChangeDividers);
      return 1;
    }
    case 9:
    case 10:
    case 11:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
      return checked(kChangeDividers);
    case 20:
      polaritySign = GetPolarity();
      Changed(kChangePD);
      return 1;
    case 21:
      if (!ValidateInputs(id)) return 0;
      // The noise floor is chosen from the new current before the change is reported, so whoever
      // reacts finds the two in step.
      SelectNoiseFloorForIcp();
      Changed(kChangePD);
      return 1;
    case 22:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 42:
    case 43:
    case 48:
    case 49:
    case 50:
    case 51:
      return checked(kChangePD);
    case 30:
    case 31:
    case 40:
    case 41:
    case 46:
      // Unlike the group above, these ids are reported without a call to ValidateInputs.
      Changed(kChangePD);
      return 1;
    case 32:
      if (!ValidateInputs(id)) return 0;
      // The currents are updated first, then the floor is selected again as after a direct edit of
      // the pump current; swapping the two would select it from the old current.
      UpdateRsetCurrents();
      SelectNoiseFloorForIcp();
      Changed(kChangePD);
      return 1;
    case 39:
      ApplyNoiseMode();
      Changed(kChangeNoise);
      return 1;
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
      return checked(kChangeLockDetect);
    case 57:
    case 58:
    case 59:
    case 60:
    case 63:
    case 64:
    case 65:
      return checked(kChangeFastlock);
    case 61:
    case 62:
      if (!ValidateInputs(id)) return 0;
      // The two switch resistances ask for a full recalculation instead of reporting a change
      // mask.
      RecalcAll(1);
      return 1;
    case 67:
      RefreshParameterRows();
      Changed(kChangeNoise);
      return 1;
    case 66:
    case 68:
    case 70:
      return checked(kChangeNoise);
    case 23:
    case 69:
      Changed(kChangeNoise);
      return 1;
    default:
      return 0;  // fixed by the library
  }
}

int PLLSynthChip::Notify(int id, int code, int arg) {
  if (id == 2 && code == 2) {
    // This path toggles through SetNoiseEnabled, so the switch shown on the chip choice is updated
    // along with the flag.
    SetNoiseEnabled(!IsNoiseEnabled());
    return 1;
  }
  // The chip's own row icon reports through its choice (id 1).
  if (id == 1 && (code == 1 || code == 2)) {
    // Code 1 means on and 2 means off. The flag is written directly, because SetNoiseEnabled would
    // set the very switch that has just reported.
    const bool on = code == 1;
    if (IsNoiseEnabled() != on) {
      chipFlags = on ? (chipFlags & ~kNoiseOff) : (chipFlags | kNoiseOff);
      Changed(kChangeNoise);
    }
    return 0;
  }
  // Vmin and Vmax are marked used or unused as a pair: a report from either is copied to the
  // other. The state is compared first, so if the second one reports in turn, it finds its partner
  // already matching and the exchange ends.
  if (code == 4 && (id == 27 || id == 28)) {
    ELDouble& other = id == 27 ? vmax : vmin;
    const bool unused = arg != 0;
    if (((other.GetStateFlags() & ELDoubleFlags::NotUsed) != 0) != unused)
      other.SetUnused(unused ? 1 : 0, 1, 0);
  }
  return 0;
}

void PLLSynthChip::ConnectDataSources() {
  if (!owner) return;
  if (YADataSource* settings = owner->GetAnalysisSettingsSource()) settings->AddUser(this, 0xFFFFFFFF, 1);
  const std::vector<std::string> names = owner->GetChipModelNames();
  // An empty name list leaves the present options in place instead of clearing the choice.
  if (!names.empty()) chipChoice.RebuildOptions(&names, 0);
}

void PLLSynthChip::SetActive(bool active) {
  chipFlags = active ? (chipFlags | kActive) : (chipFlags & ~kActive);
  RefreshParameterRows();
}

void PLLSynthChip::BindSchematicText(SchematicValueViews* schematic) {
  if (schematic) rset.AttachView(schematic->GetChipValueView("Rset", rsetKind != 0));
}

// Mirrors BindSchematicText: the view is looked up by the same name and flag, so rsetKind should
// not change between zero and non-zero while a view is attached.
void PLLSynthChip::UnbindSchematicText(SchematicValueViews* schematic) {
  if (schematic) rset.RemoveView(schematic->GetChipValueView("Rset", rsetKind != 0));
}
