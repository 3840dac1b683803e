// The fastlock schedule of one time-domain run, as the chip prepares it for the simulation that owns it.
#pragma once

#include <cstdint>

class FastlockContext {
 public:
  // flagWord bits.
  static constexpr std::uint32_t kCycleCountValid = 0x1;
  static constexpr std::uint32_t kTimeoutValid = 0x2;
  static constexpr std::uint32_t kChargeTransferValid = 0x4;

  FastlockContext() = default;
  virtual ~FastlockContext() = default;

  // Reference cycles during which the simulation steps the chip's fastlock; a count replaces a timeout.
  void SetCycleCount(int n) {
    cycleCount = n;
    flagWord = (flagWord | kCycleCountValid) & ~kTimeoutValid;
  }
  // Charge (C) the loop filter receives when fastlock ends.
  void SetChargeTransfer(double q) {
    chargeTransfer = q;
    flagWord |= kChargeTransferValid;
  }

  int enabled = 0;  // the chip prepared a schedule for this run
  std::uint32_t flagWord = 0;
  int cycleCount = 0;
  double timeout = 0;  // s; the simulation converts it to cycles with the PD frequency
  double chargeTransfer = 0;
};
