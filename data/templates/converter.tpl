# Designs of the converter clock chips ("KDV7308config.lib", blocks opened by
# the control word "design").
template KDV764xConfig
  string desc omit_ok
  double Fref omit_ok engmult units=Hz prec=8
  double Fout omit_ok engmult units=Hz prec=8
  double FVCO omit_ok engmult units=Hz prec=8
  double N omit_ok int prec=6
  double D omit_ok int prec=6
  double L omit_ok int prec=6
  double R omit_ok int prec=6
  double M omit_ok int prec=6
  double P omit_ok int prec=6
  string loopFilter omit_ok
  string opAmp omit_ok
  double opAmpVmin omit_ok units=V prec=4
  double opAmpVmax omit_ok units=V prec=4
  double Kv omit_ok engmult units=Hz/V prec=6
end
