# Reference oscillator models: every key the reference library reader takes;
# the members the library editor edits carry the names it shows.
template REF
  string Notes omit_ok
  double Frequency omit_ok engmult units=Hz prec=8
  double Fmin omit_ok engmult units=Hz prec=8
  double Fmax omit_ok engmult units=Hz prec=8
  double PNTable omit_ok prec=6
  double PNMeasFreq omit_ok engmult units=Hz prec=6
  double "PN Floor" lib=PNFloor omit_ok units=dBc/Hz prec=4
  double "Corner Freq." lib=PNCorner omit_ok engmult units=Hz prec=4
  double "Flicker Corner" lib=PNFlickerCorner omit_ok engmult units=Hz prec=4
  double "  at frequency" lib=PNOffsetFreq omit_ok engmult units=Hz prec=4
  double "PN Level" lib=PNLevel omit_ok units=dBc/Hz prec=4
  selector "Phase Noise"
    selection None order=5
    selection "Two corner" order=4 require=PNFloor
    selection "Point and floor" order=3 require=PNLevel
    selection Leeson order=2 require=LeesonFreq
    selection Table order=1 require=PNTable
  end
  double Pout omit_ok units=dBm prec=4
  double NF omit_ok units=dB prec=4
  double QLoaded omit_ok prec=4
  double Qloaded omit_ok prec=4
  double LeesonFreq omit_ok engmult units=Hz prec=6
end
