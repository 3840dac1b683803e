# Reference oscillator models: every key the reference library reader takes.
template REF
  string Notes omit_ok
  double Frequency omit_ok engmult units=Hz prec=8
  double Fmin omit_ok engmult units=Hz prec=8
  double Fmax omit_ok engmult units=Hz prec=8
  double PNTable omit_ok prec=6
  double PNMeasFreq omit_ok engmult units=Hz prec=6
  double PNFloor omit_ok units=dBc/Hz prec=4
  double PNCorner omit_ok engmult units=Hz prec=4
  double PNFlickerCorner omit_ok engmult units=Hz prec=4
  double PNOffsetFreq omit_ok engmult units=Hz prec=4
  double PNLevel omit_ok units=dBc/Hz prec=4
  double Pout omit_ok units=dBm prec=4
  double NF omit_ok units=dB prec=4
  double QLoaded omit_ok prec=4
  double Qloaded omit_ok prec=4
  double LeesonFreq omit_ok engmult units=Hz prec=6
end
