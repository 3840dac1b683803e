# The design wizard's defaults ("wizdefaults.lib" and a chip's DEFAULTS
# block). An absent flag is off; an absent frequency leaves the design's own.
# The loop-filter, op-amp, loop and VCO keys are what a chip's block adds.
template WizardDefaults
  double bFixedFreq def=0 int prec=2
  double bAllowMissingChannels def=0 int prec=2
  double modulus def=0 prec=6
  double Fmin omit_ok engmult units=Hz prec=8
  double Fmax omit_ok engmult units=Hz prec=8
  double Fpdf omit_ok engmult units=Hz prec=8
  double Fchspc omit_ok engmult units=Hz prec=8
  double Fref omit_ok engmult units=Hz prec=8
  double bFixedRef def=0 int prec=2
  double bExtPrescaler def=0 int prec=2
  double Icp omit_ok engmult units=A prec=4
  string loopFilter omit_ok
  string opAmp omit_ok
  double opAmpVmin omit_ok units=V prec=4
  double opAmpVmax omit_ok units=V prec=4
  double lbw omit_ok engmult units=Hz prec=6
  double phaseMargin omit_ok units=deg prec=4
  double Kv omit_ok engmult units=Hz/V prec=6
end
