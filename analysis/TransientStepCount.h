// The most steps a transient run may take, and the message that refuses more.
#pragma once

#include <string>

// Stop time over "Max Time Step": beyond this a run takes hours, and with a step too small to move the time
// it never ends.
constexpr double kMaxTransientSteps = 1e8;

// Empty when stopTime / maxStep is at most kMaxTransientSteps, or when either is not a positive number (the
// checks of their own refuse those); otherwise the refusal, naming both values.
std::string TransientStepCountError(double stopTime, double maxStep);
