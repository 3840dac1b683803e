// chiprecords: turns readable chip descriptions into a chiplibenc manifest of chip records.
//
//   chiprecords SOURCE MANIFEST
//
// The source is text, one entry a line ('#' starts a comment line):
//   kind ordinary|restricted
//   chip NAME                 starts a chip record (library defaults for every key not given)
//   KEY VALUE...              a chip-library keyword; several numbers make a table
// Option words ("Options", "divOptions", "LD_Types", "PD_Types", "SpeedupTypes") take the keyword names, e.g.
// "Options INTEGER_N FRACTIONAL_N". "SigDeltaOrder" is one whole number from 1 to
// 19; "PNMode" names the noise modes, a name with blanks in double quotes, e.g.
// PNMode "Low noise" "Low spur"; the floor and spur-base tables of a chip with
// noise modes hold one entry per mode. Keys "VCO.Fmin", "VCO.Fmax" and
// "VCO.DividerN" give the chip an integrated VCO with that range and those
// output dividers; "VCO.F1" and "VCO.F2" at "VCO.V1" and "VCO.V2" its tuning
// (two points). "DEFAULTS" adds one statement of the model-definition
// language to the chip's wizard defaults, e.g. DEFAULTS opAmp = "VOA-12"; the
// lines are kept as written, in order, one statement a line. "RefInJitterData" takes five
// numbers: the largest reference amplitude (Vp-p), then the floor FOM and slew corner of each
// reference amplifier; "RefInAmps" names the amplifiers as "PNMode" names the modes. The manifest
// holds each record in its archive form as hex bytes, in source order; it is written only when the
// whole source was understood.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "design/PLLChipData.h"
#include "design/TruncateToInt.h"
#include "design/VCOContext.h"
#include "platform/core/Archive.h"
#include "platform/core/NumberText.h"
#include "platform/core/SaveFile.h"

namespace {

[[noreturn]] void Fail(const std::string& text) { throw std::runtime_error(text); }

using Values = std::vector<std::string>;

double Number(const std::string& text, const std::string& where) {
  const char* end = nullptr;
  const double v = platform::ParseDoubleC(text.c_str(), &end);
  if (text.empty() || !end || *end != '\0') Fail(where + "\"" + text + "\" is not a number");
  return v;
}

void SetParam(ParamValue& p, const Values& values, const std::string& where) {
  if (values.empty()) Fail(where + "a value is missing");
  if (values.size() == 1) {
    p.SetValue(Number(values[0], where));
    return;
  }
  Vector<double> table(static_cast<int>(values.size()));
  for (int i = 0; i < table.n; ++i) table[i] = Number(values[i], where);
  p.SetTable(table);
}

std::uint32_t Words(const Values& values, const std::map<std::string, std::uint32_t>& names,
                    const std::string& where) {
  std::uint32_t bits = 0;
  for (const std::string& v : values) {
    auto it = names.find(v);
    if (it == names.end()) Fail(where + "unknown option word \"" + v + "\"");
    bits |= it->second;
  }
  return bits;
}

const std::map<std::string, std::uint32_t>& OptionWords() {
  static const std::map<std::string, std::uint32_t> names = {
      {"INTEGER_N", PLLChipData::INTEGER_N},
      {"FRACTIONAL_N", PLLChipData::FRACTIONAL_N},
      {"EXTERNAL_VCO", PLLChipData::EXTERNAL_VCO},
      {"MULTIBAND", PLLChipData::MULTIBAND},
      {"COMPLEX_CHIP", PLLChipData::COMPLEX_CHIP},
      {"CHOOSE_LOW_VCODIV", PLLChipData::CHOOSE_LOW_VCODIV},
      {"OPT_VCOPRESCALER", PLLChipData::OPT_VCOPRESCALER},
      {"OPT_EOL", PLLChipData::OPT_EOL},
      {"OPT_OBSOLETE", PLLChipData::OPT_OBSOLETE},
      {"VCO_DISABLE", PLLChipData::VCO_DISABLE},
      {"FIXED_2_25_FRACN", PLLChipData::FIXED_2_25_FRACN},
      {"LD_OR_FASTLOCK", PLLChipData::LD_OR_FASTLOCK},
      {"HAS_MOD2", PLLChipData::HAS_MOD2},
      {"PFD_ONLY", PLLChipData::PFD_ONLY},
      {"OPT_FOM_REFIN_JITTER", PLLChipData::OPT_FOM_REFIN_JITTER},
  };
  return names;
}

const std::map<std::string, std::uint32_t>& PDTypeWords() {
  static const std::map<std::string, std::uint32_t> names = {
      {"PD_CHARGE_PUMP", PLLChipData::PD_CHARGE_PUMP},
      {"PD_DUAL_PFD_VOUT", PLLChipData::PD_DUAL_PFD_VOUT},
      {"PD_DUALOP_PFD_IOUT", PLLChipData::PD_DUALOP_PFD_IOUT},
      {"PD_DUALOP_PFD_IOUT_RL", PLLChipData::PD_DUALOP_PFD_IOUT_RL},
  };
  return names;
}

const std::map<std::string, std::uint32_t>& SpeedupWords() {
  static const std::map<std::string, std::uint32_t> names = {
      {"FL_SWR1_2xBW", PLLChipData::FL_SWR1_2xBW},
      {"FL_SWR1_4xBW", PLLChipData::FL_SWR1_4xBW},
      {"FL_DIFF_SWR1_8xBW", PLLChipData::FL_DIFF_SWR1_8xBW},
      {"FL_SWR1R2_MAX_ICP", PLLChipData::FL_SWR1R2_MAX_ICP},
  };
  return names;
}

const std::map<std::string, std::uint32_t>& DivOptionWords() {
  static const std::map<std::string, std::uint32_t> names = {
      {"HAS_REF_DIVIDE2", PLLChipData::HAS_REF_DIVIDE2},
      {"FIXED_REF_DIVIDER", PLLChipData::FIXED_REF_DIVIDER},
      {"VCO_DIV_INSIDE", PLLChipData::VCO_DIV_INSIDE},
      {"VCO_DIV_OUTSIDE", PLLChipData::VCO_DIV_OUTSIDE},
  };
  return names;
}

const std::map<std::string, std::uint32_t>& LockDetectWords() {
  static const std::map<std::string, std::uint32_t> names = {
      {"LD_ANALOGUE", PLLChipData::LD_ANALOGUE},
      {"LD_ANALOGUE_OD", PLLChipData::LD_ANALOGUE_OD},
      {"LD_DIGITAL", PLLChipData::LD_DIGITAL},
  };
  return names;
}

// Names separated by blanks, each bare or in double quotes.
Values Names(const std::string& text, const std::string& where) {
  Values names;
  for (std::size_t at = 0;;) {
    at = text.find_first_not_of(" \t\r", at);
    if (at == std::string::npos) break;
    std::size_t end;
    if (text[at] == '"') {
      end = text.find('"', at + 1);
      if (end == std::string::npos) Fail(where + "a quoted name is not closed");
      names.push_back(text.substr(at + 1, end - at - 1));
      ++end;
    } else {
      end = std::min(text.find_first_of(" \t\r", at), text.size());
      names.push_back(text.substr(at, end - at));
    }
    if (names.back().empty()) Fail(where + "a name is empty");
    at = end;
  }
  if (names.empty()) Fail(where + "a value is missing");
  return names;
}

void SetKey(PLLChipData& chip, const std::string& key, const Values& values, const std::string& rest,
            const std::string& where) {
  static const std::map<std::string, ParamValue PLLChipData::*> params = {
      {"FixedPrescaler", &PLLChipData::FixedPrescaler},
      {"PrescalerN", &PLLChipData::PrescalerN},
      {"MinCtgsDivideRatio", &PLLChipData::MinCtgsDivideRatio},
      {"NBits", &PLLChipData::NBits},
      {"NMax", &PLLChipData::NMax},
      {"NMin", &PLLChipData::NMin},
      {"NMaxFrac", &PLLChipData::NMaxFrac},
      {"NMinFrac", &PLLChipData::NMinFrac},
      {"NValues", &PLLChipData::NValues},
      {"FMax_V", &PLLChipData::FMax_V},
      {"FMin_V", &PLLChipData::FMin_V},
      {"FMax_VMultiband", &PLLChipData::FMax_VMultiband},
      {"FMax_PrescalerOut", &PLLChipData::FMax_PrescalerOut},
      {"MinFractionality", &PLLChipData::MinFractionality},
      {"MaxFractionality", &PLLChipData::MaxFractionality},
      {"MOD1", &PLLChipData::MOD1},
      {"RBits", &PLLChipData::RBits},
      {"RMin", &PLLChipData::RMin},
      {"RMax", &PLLChipData::RMax},
      {"Rvalues", &PLLChipData::Rvalues},
      {"FMax_R", &PLLChipData::FMax_R},
      {"FMin_R", &PLLChipData::FMin_R},
      {"FMax_PD", &PLLChipData::FMax_PD},
      {"FMax_PD_Frac", &PLLChipData::FMax_PD_Frac},
      {"FMin_PD", &PLLChipData::FMin_PD},
      {"PDNoiseFloor", &PLLChipData::PDNoiseFloor},
      {"PDNoiseFloorFrac", &PLLChipData::PDNoiseFloorFrac},
      {"FracNSpurBase", &PLLChipData::FracNSpurBase},
      {"PD_IBS", &PLLChipData::PD_IBS},
      {"PD_PN10kHz", &PLLChipData::PD_PN10kHz},
      {"PD_VSupply", &PLLChipData::PD_VSupply},
      {"Icp", &PLLChipData::Icp},
      {"nVCO_Div", &PLLChipData::nVCO_Div},
      {"nAuxDiv", &PLLChipData::nAuxDiv},
  };
  static const std::map<std::string, std::string PLLChipData::*> texts = {
      {"Manuf", &PLLChipData::Manuf},
      {"ManufWWW", &PLLChipData::ManufWWW},
      {"OnlineDatasheet", &PLLChipData::OnlineDatasheet},
      {"NotesFile", &PLLChipData::NotesFile},
      {"Config", &PLLChipData::Config},
  };
  // Supplies, with the information bit that says they were given.
  static const std::map<std::string, std::pair<double PLLChipData::*, std::uint32_t>> supplies = {
      {"VccMax", {&PLLChipData::VccMax, PLLChipData::INFO_VCCMAX}},
      {"VccMin", {&PLLChipData::VccMin, PLLChipData::INFO_VCCMIN}},
      {"Vp", {&PLLChipData::Vp, PLLChipData::INFO_VP}},
      {"Icc", {&PLLChipData::Icc, PLLChipData::INFO_ICC}},
  };
  static const std::map<std::string, ParamValue VCOContext::*> vcoParams = {
      {"VCO.Fmin", &VCOContext::Fmin},
      {"VCO.Fmax", &VCOContext::Fmax},
      {"VCO.DividerN", &VCOContext::DividerN},
      {"VCO.F1", &VCOContext::F1},
      {"VCO.F2", &VCOContext::F2},
      {"VCO.V1", &VCOContext::V1},
      {"VCO.V2", &VCOContext::V2},
  };
  if (auto v = vcoParams.find(key); v != vcoParams.end()) {
    VCOContext& vco = chip.GetOrCreateIntegratedVCO();
    if (vco.modelName.empty()) vco.modelName = chip.modelName + " VCO";
    SetParam(vco.*(v->second), values, where);
    // Frequencies at two tuning voltages tune the VCO along the line through them.
    if (key == "VCO.F1" || key == "VCO.F2") vco.tuningLaw = VCOContext::kTwoPoint;
  } else if (auto p = params.find(key); p != params.end()) {
    SetParam(chip.*(p->second), values, where);
    if (key == "RMin" && chip.RMin.value < 0.9) chip.infoFlags |= PLLChipData::INFO_RMIN_BELOW_09;
  } else if (auto t = texts.find(key); t != texts.end()) {
    std::string joined;
    for (const std::string& v : values) joined += (joined.empty() ? "" : " ") + v;
    chip.*(t->second) = joined;
    if (key == "ManufWWW") chip.infoFlags |= PLLChipData::INFO_MANUFWWW;
    if (key == "Config") chip.infoFlags |= PLLChipData::INFO_CONFIG;
  } else if (auto s = supplies.find(key); s != supplies.end()) {
    if (values.size() != 1) Fail(where + key + " takes one number");
    chip.*(s->second.first) = Number(values[0], where);
    chip.infoFlags |= s->second.second;
  } else if (key == "RefInJitterData") {
    // The reference page of the chips with two reference amplifiers reads all five entries.
    if (values.size() != 5)
      Fail(where +
           "RefInJitterData takes five numbers: the largest reference amplitude (Vp-p), then "
           "the floor FOM (dB) and slew corner (V/s) of each amplifier");
    SetParam(chip.RefInJitterData, values, where);
    for (int i = 0; i < 5; ++i)
      if (!std::isfinite(chip.RefInJitterData.table[i]))
        Fail(where + "RefInJitterData \"" + values[static_cast<std::size_t>(i)] +
             "\" is not a finite number");
    if (!(chip.RefInJitterData.table[0] > 0))
      Fail(where + "RefInJitterData \"" + values[0] + "\" is no reference amplitude above 0");
    for (int corner : {2, 4})
      if (!(chip.RefInJitterData.table[corner] >= 0))
        Fail(where + "RefInJitterData slew corner \"" + values[static_cast<std::size_t>(corner)] +
             "\" is below 0");
  } else if (key == "SigDeltaOrder") {
    if (values.size() != 1) Fail(where + "SigDeltaOrder takes one whole number from 1 to 19");
    const double order = Number(values[0], where);
    if (!(order >= 1 && order <= 19) || order != static_cast<int>(order))
      Fail(where + "SigDeltaOrder \"" + values[0] + "\" is not a whole number from 1 to 19");
    chip.SigDeltaOrder.SetValue(order);
  } else if (key == "PNMode") {
    chip.PNMode = Names(rest, where);
  } else if (key == "RefInAmps") {
    chip.RefInAmps = Names(rest, where);
  } else if (key == "DEFAULTS") {
    const std::size_t from = rest.find_first_not_of(" \t");
    const std::size_t to = rest.find_last_not_of(" \t\r");
    if (from == std::string::npos) Fail(where + "DEFAULTS takes one statement");
    chip.DefaultsBlock += rest.substr(from, to - from + 1) + "\n";
  } else if (key == "Ver") {
    if (values.size() != 1) Fail(where + "Ver takes one number");
    chip.Ver = TruncateToInt(Number(values[0], where));
  } else if (key == "Options") {
    chip.Options = Words(values, OptionWords(), where);
  } else if (key == "LD_Kind") {
    if (values.size() != 1) Fail(where + "LD_Kind takes one number");
    chip.ldKind = TruncateToInt(Number(values[0], where));
  } else if (key == "LD_Types") {
    chip.LD_Types = static_cast<int>(Words(values, LockDetectWords(), where));
  } else if (key == "PD_Types") {
    chip.PD_Types = static_cast<int>(Words(values, PDTypeWords(), where));
  } else if (key == "SpeedupTypes") {
    chip.SpeedupTypes = static_cast<int>(Words(values, SpeedupWords(), where));
  } else if (key == "divOptions") {
    chip.infoFlags =
        (chip.infoFlags & ~PLLChipData::kDivOptionsMask) | Words(values, DivOptionWords(), where);
  } else {
    Fail(where + "unknown key \"" + key + "\"");
  }
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  char text[4];
  for (std::uint8_t b : bytes) {
    std::snprintf(text, sizeof text, " %02x", b);
    out += text;
  }
  return out;
}

std::string Convert(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read " + path);
  std::string kind = "ordinary";
  std::vector<std::unique_ptr<PLLChipData>> chips;
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    std::istringstream fields(line);
    std::string key;
    if (!(fields >> key) || key[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(lineNo) + ": ";
    std::string rest;
    std::getline(fields, rest);
    std::istringstream words(rest);
    Values values;
    for (std::string v; words >> v;) values.push_back(v);
    if (key == "kind") {
      if (values.size() != 1 || (values[0] != "ordinary" && values[0] != "restricted"))
        Fail(where + "kind is ordinary or restricted");
      kind = values[0];
    } else if (key == "chip") {
      if (values.size() != 1) Fail(where + "chip takes one name");
      chips.push_back(std::make_unique<PLLChipData>());
      chips.back()->modelName = values[0];
    } else {
      if (chips.empty()) Fail(where + "a key before the first chip");
      SetKey(*chips.back(), key, values, rest, where);
    }
  }
  std::string manifest = "# Written by chiprecords from " + path + "\nkind " + kind + "\n";
  for (const auto& chip : chips) {
    platform::Archive ar = platform::Archive::ForStoring();
    chip->Serialize(ar);
    manifest += "chip " + chip->modelName + " hex" + Hex(ar.Bytes()) + "\n";
  }
  return manifest;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: chiprecords SOURCE MANIFEST\n");
    return 2;
  }
  try {
    const std::string manifest = Convert(argv[1]);
    if (auto saved = platform::SaveFileAtomically(argv[2], manifest); !saved) Fail(saved.message);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "chiprecords: %s\n", e.what());
    return 1;
  }
  return 0;
}
