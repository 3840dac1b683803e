// Interpolation and integration of spectra on log-log axes, and noise-level helpers in dB.
#pragma once

// y at f on the power law through (f1, y1) and (f2, y2); y1 when f1 <= 0 or f1 >= f2.
// Values y <= 0 are taken as 1e-60 so that their logarithm stays finite.
double LogLogInterpolate(double f1, double y1, double f2, double y2, double f);

// Integral over [f1, f2] of the power law through (f1, y1) and (f2, y2); 0 when f1 >= f2.
double PowerLawIntegral(double f1, double y1, double f2, double y2);

// A noise level (dB) whose part above the floor (dB) is divided by ratio, the whole then
// divided by ratio again, back in dB.
double ScaleNoiseAboveFloor(double level, double floor, double ratio);

// Weight of a first-order high-pass at fLow times a first-order low-pass at fHigh, in power.
double BandPassWeight(double f, double fHigh, double fLow);
