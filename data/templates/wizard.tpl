# The design wizard's defaults ("wizdefaults.lib" and a chip's DEFAULTS
# block). An absent flag is off; an absent frequency leaves the design's own.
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
end
