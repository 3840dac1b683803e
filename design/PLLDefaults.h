// PLLDefaults: program-wide default values of chip, VCO, reference and op-amp parameters ("plldef.dat").
#pragma once

// Built with every fallback value; Load replaces them from the defaults file.
// The application keeps one for the whole run and installs it with
// SetApplicationDefaults; the records' resets take a null pointer to mean it.
class PLLDefaults {
 public:
  PLLDefaults();
  virtual ~PLLDefaults() = default;

  // Reads the file at `path` (nothing for a null path, true). A file that
  // cannot be opened, or that holds a syntax error, leaves every fallback value
  // and gives false; the syntax error is also shown in one message box.
  // Variables given a text or a vector keep their fallback values, are named in
  // one message box of the same form, and make the result false; the others load.
  bool Load(const char* path);
  void SetFallbackValues();

  // The running application's defaults: the installed object, or an object of
  // fallback values while none is installed.
  static const PLLDefaults& Application();
  // Installs the application's object (not owned; null removes it) and returns the previous one.
  static const PLLDefaults* SetApplicationDefaults(const PLLDefaults* defaults);
  // The object that `defaults` stands for: itself, or the application's when null.
  static const PLLDefaults& Resolve(const PLLDefaults* defaults) {
    return defaults ? *defaults : Application();
  }

  // One variable of the file, in file order, with its fallback value.
  struct Variable {
    const char* name;
    int PLLDefaults::*intField;        // null for a double variable
    double PLLDefaults::*doubleField;  // null for an int variable
    double fallback;
  };
  static const Variable kVariables[];
  static const int kVariableCount;

  int nChipMinCtgsDivideRatio;
  int nChipNBits;
  int nChipNMin;
  double dChipFMax_V;
  double dChipFMin_V;
  int nChipPrescalerN;
  double dChipFMax_PSOut;
  int nChipRBits;
  int nChipRMin;
  double dChipFMax_R;
  double dChipFMin_R;
  int nPDTypes;
  int nChipPDGainSign;
  double dChipFMax_PD;
  double dChipPD_Icp;
  double dChipPD_ILeakage;
  int nChipPDType;
  double dChipPD_VSupply;
  double dChipPD_Vmin;
  double dChipPD_Vmax;
  double dChipPD_PNFloor;
  double dChipPD_RSet;
  double dChipPD_RSetVx;
  double dChipPD_RSetR0;
  double dChipPD_RSetMin;
  double dChipPD_RSetMax;
  double dChipPD_RSetNom;
  int nChipLDType;
  int nChipLDTypes;
  double dChipLD_VHigh;
  double dChipLD_VLow;
  double dChipLD_Tpass;
  double dChipLD_Tfail;
  double dChipLD_NPass;
  int nChipRefTimeout;
  double dChipExtTimeout;
  int nChipAvailableSpeedupModes;
  double dChipHighIcp;
  double dVCO_Kv;
  double dVCO_F0;
  double dVCO_V1;
  double dVCO_V2;
  double dVCO_F1;
  double dVCO_F2;
  double dVCO_PNFloor;
  double dVCO_PNCorner;
  double dVCO_PNFlickerCorner;
  double dVCO_PNLevel;
  double dVCO_PNOffsetFreq;
  double dVCO_Pout;
  double dVCO_QLoaded;
  double dVCO_NF;
  double dVCO_FreqTest;
  double dRef_Frequency;
  double dRef_PNFloor;
  double dRef_PNCorner;
  double dRef_PNFlickerCorner;
  double dRef_PNLevel;
  double dRef_PNOffsetFreq;
  double dRef_Pout;
  double dRef_QLoaded;
  double dRef_NF;
  double dRef_FreqTest;
  double dOpAmp_VNoise;
  double dOpAmp_INoise;
  double dOpAmp_VOffset;
  double dOpAmp_IOffset;
  double dOpAmp_IBias;
  double dOpAmp_VMax;
  double dOpAmp_VMin;
  int nMinLOGPIXELS;
};
