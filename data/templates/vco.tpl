# VCO models: every key the VCO library reader takes. Frequencies are given
# in units of fscale (hertz when it is absent); the library object of this
# template rescales them after reading. Members the library editor edits carry
# the names it shows, with lib= keeping the keys of the model text.
template VCO
  string Notes omit_ok
  double fscale def=1 omit_ok prec=6
  selector Type
    selection VCO order=2
    selection VCXO order=1 require=VCXO_Fpull
  end
  selector "Spec Type"
    selection "Frequency limits" order=2
    selection "Centre frequency" order=1 require=Freq
  end
  selector "Tuning Law"
    selection "Kv (ideal)" order=4 require=Kv
    selection "2 point" order=5 require=F1
    selection Table order=2 require=TuningTable
    selection "Datasheet Kv" order=3 require=Kv;F1
    selection Multiband order=1 require=Multiband
    selection "VCXO pulling" order=6 require=VCXO_Fpull
  end
  double Kv omit_ok engmult units=Hz/V prec=6
  double "f(V0)" lib=F0 omit_ok engmult units=Hz prec=8
  double V0 def=0 units=V prec=4
  double V1 omit_ok units=V prec=4
  double V2 omit_ok units=V prec=4
  double F1 omit_ok engmult units=Hz prec=8
  double F2 omit_ok engmult units=Hz prec=8
  double Fmin omit_ok engmult units=Hz prec=8
  double Fmax omit_ok engmult units=Hz prec=8
  double Freq omit_ok engmult units=Hz prec=8
  double "VCXO Fpull" lib=VCXO_Fpull omit_ok units=ppm prec=4
  double "Kv ppm" lib=Kv_ppm omit_ok units=ppm/V prec=4
  options options omit_ok
    option 0 NONE "None"
    option 256 SERIES "Series"
    option 8192 Vanto_VCO "Vanto VCO"
    option 0x8000 OPT_DOUBLER "Doubler"
    option 0x10000 DOUBLER_SEP_OP "Doubler, separate output"
    option 0x20000 DOUBLER_ALWAYS "Doubler always on"
    option 0x40000 OPT_QUADRUPLER "Quadrupler"
    option 0x80000 QUADRUPLER_SEP_OP "Quadrupler, separate output"
    option 0x100000 SPECIAL_FUNCTION "Special function"
  end
  double DesignKv omit_ok engmult units=Hz/V prec=6
  double TempData omit_ok prec=4
  double DesignKvTemp1 omit_ok engmult units=Hz/V prec=6
  double DesignKvTemp2 omit_ok engmult units=Hz/V prec=6
  double "Input Cap." lib=Ct omit_ok engmult units=F prec=4
  string TuningBands omit_ok
  double TuningTable omit_ok prec=8
  double BandFmin omit_ok engmult units=Hz prec=8
  double BandFmax omit_ok engmult units=Hz prec=8
  double BandFmaxNom omit_ok engmult units=Hz prec=8
  double Multiband omit_ok prec=8
  options MultibandModel omit_ok
    option 1 MBO_AUTO_VCOSEL "Automatic VCO selection"
    option 2 MBO_KMQ2483 "KMQ2483 bands"
    option 4 MBO_TRANSITION_KV "Transition Kv"
    option 8 MBO_KSX5103 "KSX5103 bands"
    option 16 MBO_KSX5100 "KSX5100 bands"
    option 32 MBO_KSX5148 "KSX5148 bands"
    option 256 MBO_5V_VTUNE "5 V tuning"
    option 512 MBO_TUNING_BANDS_OVERLAP "Tuning bands overlap"
    option 1024 MBO_LOWBAND_PRIORITY "Low band first"
    option 2048 MBO_NO_DATA "No band data"
  end
  double MBAuxData omit_ok prec=8
  double LextType omit_ok int prec=4
  double LextL0 omit_ok engmult units=H prec=4
  double LextNom omit_ok engmult units=H prec=4
  double LextLmin omit_ok engmult units=H prec=4
  double LextLmax omit_ok engmult units=H prec=4
  double DividerN omit_ok int prec=4
  double dDivJitter omit_ok engmult units=s prec=4
  double DriverCurrent omit_ok engmult units=A prec=4
  double NomKv omit_ok engmult units=Hz/V prec=4
  double NomPN10k omit_ok units=dBc/Hz prec=4
  double NomPN100k omit_ok units=dBc/Hz prec=4
  string Manufacturer lib=Manuf omit_ok
  string ManufWWW omit_ok
  string Webpage omit_ok
  double Power omit_ok units=dBm prec=4
  double Pwr2nd omit_ok units=dBc prec=4
  double FPush omit_ok engmult units=Hz/V prec=4
  double FPull omit_ok engmult units=Hz prec=4
  double Vcc omit_ok units=V prec=4
  double Icc omit_ok engmult units=A prec=4
  double Kv_tol omit_ok engmult units=Hz/V prec=4
  double Stability lib=Stability_ppm omit_ok units=ppm prec=4
  double Tmin omit_ok units=degC prec=4
  double Tmax omit_ok units=degC prec=4
  double "Slew Rate" lib=SlewRate omit_ok engmult units=V/s prec=4
  double "Output Vpp" lib=OutputVpp omit_ok units=V prec=4
  options "Output Type" lib=OutputType omit_ok
    option 1 OP_SINE "Sine"
    option 2 OP_HCMOS "HCMOS"
    option 3 OP_LVDS "LVDS"
    option 4 OP_LVPECL "LVPECL"
    option 5 OP_PECL "PECL"
  end
  selector "Phase Noise"
    selection None order=5
    selection "Two corner" order=4 require=PNFloor
    selection "Point and floor" order=3 require=PNLevel
    selection Leeson order=2 require=LeesonFreq
    selection Table order=1 require=PNTable
  end
  double PNTable omit_ok prec=6
  double PNMeasFreq omit_ok engmult units=Hz prec=6
  double "PN Floor" lib=PNFloor omit_ok units=dBc/Hz prec=4
  double "Corner Freq." lib=PNCorner omit_ok engmult units=Hz prec=4
  double "Flicker Corner" lib=PNFlickerCorner omit_ok engmult units=Hz prec=4
  double "  at frequency" lib=PNOffsetFreq omit_ok engmult units=Hz prec=4
  double "PN Level" lib=PNLevel omit_ok units=dBc/Hz prec=4
  double Pout omit_ok units=dBm prec=4
  double NF omit_ok units=dB prec=4
  double QLoaded omit_ok prec=4
  double Qloaded omit_ok prec=4
  double LeesonFreq omit_ok engmult units=Hz prec=6
end
