// PLLDefaults: the variable table with its fallback values, and the running application's object.
#include "design/PLLDefaults.h"

// Holds the fallback value of every default parameter and decides which defaults object the
// program uses. The table drives the rest: SetFallbackValues walks it to fill the fields through
// member pointers, and Load uses the same rows to look up names in the defaults file, so the name
// strings are the file's keys. In each row one of the two pointers is null, and that tells whether
// the field is an int or a double. A field added to the class needs a row here, or the constructor
// leaves it uninitialised.
const PLLDefaults::Variable PLLDefaults::kVariables[] = {
    {"nChipMinCtgsDivideRatio", &PLLDefaults::nChipMinCtgsDivideRatio, nullptr, 1},
    {"nChipNBits", &PLLDefaults::nChipNBits, nullptr, 30},
    {"nChipNMin", &PLLDefaults::nChipNMin, nullptr, 1},
    {"dChipFMax_V", nullptr, &PLLDefaults::dChipFMax_V, 5e9},
    {"dChipFMin_V", nullptr, &PLLDefaults::dChipFMin_V, 0},
    {"nChipPrescalerN", &PLLDefaults::nChipPrescalerN, nullptr, 1},
    {"dChipFMax_PSOut", nullptr, &PLLDefaults::dChipFMax_PSOut, 5e9},
    {"nChipRBits", &PLLDefaults::nChipRBits, nullptr, 32},
    {"nChipRMin", &PLLDefaults::nChipRMin, nullptr, 1},
    {"dChipFMax_R", nullptr, &PLLDefaults::dChipFMax_R, 1e8},
    {"dChipFMin_R", nullptr, &PLLDefaults::dChipFMin_R, 0},
    {"nPDTypes", &PLLDefaults::nPDTypes, nullptr, 31},
    {"nChipPDGainSign", &PLLDefaults::nChipPDGainSign, nullptr, 3},
    {"dChipFMax_PD", nullptr, &PLLDefaults::dChipFMax_PD, 1e8},
    {"dChipPD_Icp", nullptr, &PLLDefaults::dChipPD_Icp, 0.001},
    {"dChipPD_ILeakage", nullptr, &PLLDefaults::dChipPD_ILeakage, 0},
    {"nChipPDType", &PLLDefaults::nChipPDType, nullptr, 0},
    {"dChipPD_VSupply", nullptr, &PLLDefaults::dChipPD_VSupply, 5},
    {"dChipPD_Vmin", nullptr, &PLLDefaults::dChipPD_Vmin, 0},
    {"dChipPD_Vmax", nullptr, &PLLDefaults::dChipPD_Vmax, 5},
    {"dChipPD_PNFloor", nullptr, &PLLDefaults::dChipPD_PNFloor, -200},
    {"dChipPD_RSet", nullptr, &PLLDefaults::dChipPD_RSet, 4700},
    {"dChipPD_RSetVx", nullptr, &PLLDefaults::dChipPD_RSetVx, 20},
    {"dChipPD_RSetR0", nullptr, &PLLDefaults::dChipPD_RSetR0, 0},
    {"dChipPD_RSetMin", nullptr, &PLLDefaults::dChipPD_RSetMin, 1000},
    {"dChipPD_RSetMax", nullptr, &PLLDefaults::dChipPD_RSetMax, 50000},
    {"dChipPD_RSetNom", nullptr, &PLLDefaults::dChipPD_RSetNom, 5000},
    {"nChipLDType", &PLLDefaults::nChipLDType, nullptr, 0},
    {"nChipLDTypes", &PLLDefaults::nChipLDTypes, nullptr, 31},
    {"dChipLD_VHigh", nullptr, &PLLDefaults::dChipLD_VHigh, 5},
    {"dChipLD_VLow", nullptr, &PLLDefaults::dChipLD_VLow, 0},
    {"dChipLD_Tpass", nullptr, &PLLDefaults::dChipLD_Tpass, 2e-8},
    {"dChipLD_Tfail", nullptr, &PLLDefaults::dChipLD_Tfail, 1e-7},
    {"dChipLD_NPass", nullptr, &PLLDefaults::dChipLD_NPass, 5},
    {"nChipRefTimeout", &PLLDefaults::nChipRefTimeout, nullptr, 63},
    {"dChipExtTimeout", nullptr, &PLLDefaults::dChipExtTimeout, 0.001},
    {"nChipAvailableSpeedupModes", &PLLDefaults::nChipAvailableSpeedupModes, nullptr, 31},
    {"dChipHighIcp", nullptr, &PLLDefaults::dChipHighIcp, 0.004},
    {"dVCO_Kv", nullptr, &PLLDefaults::dVCO_Kv, 1e7},
    {"dVCO_F0", nullptr, &PLLDefaults::dVCO_F0, 1e8},
    {"dVCO_V1", nullptr, &PLLDefaults::dVCO_V1, 0},
    {"dVCO_V2", nullptr, &PLLDefaults::dVCO_V2, 5},
    {"dVCO_F1", nullptr, &PLLDefaults::dVCO_F1, 1e8},
    {"dVCO_F2", nullptr, &PLLDefaults::dVCO_F2, 2e8},
    {"dVCO_PNFloor", nullptr, &PLLDefaults::dVCO_PNFloor, -160},
    {"dVCO_PNCorner", nullptr, &PLLDefaults::dVCO_PNCorner, 1e5},
    {"dVCO_PNFlickerCorner", nullptr, &PLLDefaults::dVCO_PNFlickerCorner, 0},
    {"dVCO_PNLevel", nullptr, &PLLDefaults::dVCO_PNLevel, -100},
    {"dVCO_PNOffsetFreq", nullptr, &PLLDefaults::dVCO_PNOffsetFreq, 1e4},
    {"dVCO_Pout", nullptr, &PLLDefaults::dVCO_Pout, 0},
    {"dVCO_QLoaded", nullptr, &PLLDefaults::dVCO_QLoaded, 30},
    {"dVCO_NF", nullptr, &PLLDefaults::dVCO_NF, 6},
    {"dVCO_FreqTest", nullptr, &PLLDefaults::dVCO_FreqTest, 1e8},
    {"dRef_Frequency", nullptr, &PLLDefaults::dRef_Frequency, 1e7},
    {"dRef_PNFloor", nullptr, &PLLDefaults::dRef_PNFloor, -170},
    {"dRef_PNCorner", nullptr, &PLLDefaults::dRef_PNCorner, 1000},
    {"dRef_PNFlickerCorner", nullptr, &PLLDefaults::dRef_PNFlickerCorner, 0},
    {"dRef_PNLevel", nullptr, &PLLDefaults::dRef_PNLevel, -130},
    {"dRef_PNOffsetFreq", nullptr, &PLLDefaults::dRef_PNOffsetFreq, 1000},
    {"dRef_Pout", nullptr, &PLLDefaults::dRef_Pout, 0},
    {"dRef_QLoaded", nullptr, &PLLDefaults::dRef_QLoaded, 1000},
    {"dRef_NF", nullptr, &PLLDefaults::dRef_NF, 3},
    {"dRef_FreqTest", nullptr, &PLLDefaults::dRef_FreqTest, 1e7},
    {"dOpAmp_VNoise", nullptr, &PLLDefaults::dOpAmp_VNoise, 0},
    {"dOpAmp_INoise", nullptr, &PLLDefaults::dOpAmp_INoise, 0},
    {"dOpAmp_VOffset", nullptr, &PLLDefaults::dOpAmp_VOffset, 0},
    {"dOpAmp_IOffset", nullptr, &PLLDefaults::dOpAmp_IOffset, 0},
    {"dOpAmp_IBias", nullptr, &PLLDefaults::dOpAmp_IBias, 0},
    {"dOpAmp_VMax", nullptr, &PLLDefaults::dOpAmp_VMax, 15},
    {"dOpAmp_VMin", nullptr, &PLLDefaults::dOpAmp_VMin, -15},
    {"nMinLOGPIXELS", &PLLDefaults::nMinLOGPIXELS, nullptr, 110},
};

// Counted here because the header declares the array without a size. Code in other source files,
// such as Load, cannot use sizeof or a range-based for on it and must loop up to this count.
const int PLLDefaults::kVariableCount = sizeof(kVariables) / sizeof(kVariables[0]);

namespace {

// Borrowed pointer shared by Application and SetApplicationDefaults; null means that nothing is
// installed.
const PLLDefaults* installedDefaults = nullptr;

}  // namespace

// The fields have no initialisers of their own, so this call gives them their first values. Load
// relies on it too: it fills a fresh object and copies that over the current one when parsing
// succeeds.
PLLDefaults::PLLDefaults() { SetFallbackValues(); }

void PLLDefaults::SetFallbackValues() {
  for (const Variable& v : kVariables) {
    // Fallbacks are stored as double for both kinds of field. The int rows hold small whole
    // numbers, such as 30 for nChipNBits, so the cast loses nothing; a fractional fallback in an
    // int row would be cut toward zero.
    if (v.intField) {
      this->*v.intField = static_cast<int>(v.fallback);
    } else {
      this->*v.doubleField = v.fallback;
    }
  }
}

const PLLDefaults& PLLDefaults::Application() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // even when no object was ever installed.
  static const PLLDefaults fallbacks;
  return installedDefaults ? *installedDefaults : fallbacks;
}

const PLLDefaults* PLLDefaults::SetApplicationDefaults(const PLLDefaults* defaults) {
  // Handing back the old pointer lets a caller install an object for a while and then restore the
  // former one. The installed object must outlive its installation, since Application returns a
  // reference straight to it.
  const PLLDefaults* previous = installedDefaults;
  installedDefaults = defaults;
  return previous;
}
