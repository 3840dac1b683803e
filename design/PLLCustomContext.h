// PLLCustomContext: the special-chip context that a design record may carry, and its archive entry.
#pragma once

#include <string>

#include "platform/core/Archive.h"

// The base holds no data; each special chip family derives its own context.
// Type codes: 0 the base, 1 the data-converter clock context.
class PLLCustomContext {
 public:
  static constexpr int kConverterClockType = 1;

  PLLCustomContext() = default;
  virtual ~PLLCustomContext() = default;

  virtual int GetType() const { return 0; }
  // Writes the type code and then the context's own record.
  virtual void Store(platform::Archive& ar) const = 0;
  virtual PLLCustomContext* Clone() const = 0;
  virtual std::string GetClassName() const = 0;
  // Whether the design is a special-chip design handled by the simple chip model.
  virtual bool IsSpecialDesign() const { return false; }
  // Whether the chip's schematic exchanges the loop filter's C1 and C2.
  virtual char SwapsFilterCapacitors() const { return 0; }
  virtual int GetSpecialDivider() const { return -1; }
  virtual std::string GetSpecialDividerLabel() const { return {}; }
  virtual void SetSpecialDivider(int) {}

  // Reads a type code; creates and loads the context of code 1, returns null
  // for any other code (only the four bytes of the code are then consumed).
  // A storing archive raises the archive's error.
  static PLLCustomContext* CreateFromArchive(platform::Archive& ar);

 protected:
  PLLCustomContext(const PLLCustomContext&) = default;
  PLLCustomContext& operator=(const PLLCustomContext&) = default;
};
