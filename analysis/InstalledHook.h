// InstalledHook: one process-wide callable per owning class that a higher layer (the GUI, the
// schematic) installs and tests swap; empty until installed. The owner keeps two hooks of the same
// callable type in separate slots.
#pragma once

#include <utility>

template <typename Owner, typename Fn>
class InstalledHook {
 public:
  static const Fn& Get() { return Slot(); }
  // Installs `fn` and returns the one it replaces.
  static Fn Set(Fn fn) { return std::exchange(Slot(), std::move(fn)); }

 private:
  static Fn& Slot() {
    static Fn fn;
    return fn;
  }
};
