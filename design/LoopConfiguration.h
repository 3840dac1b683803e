// LoopConfiguration: the interface of a special loop arrangement held by the design record.
#pragma once

#include <string>

#include "foundation/Interval.h"
#include "platform/core/Archive.h"

// The translation loop (type code 2) is the only arrangement there is.
class LoopConfiguration {
 public:
  static constexpr int kTranslationLoopType = 2;

  LoopConfiguration() = default;
  virtual ~LoopConfiguration() = default;

  virtual int GetType() const = 0;
  virtual double GetDesignVCOFrequency() const = 0;
  virtual bool FindDivider(double f, double* vcoFrequency, double* divider) const = 0;
  virtual bool GetFixedReference(double* frequency) const = 0;
  virtual bool HasReferenceRange() const = 0;
  virtual bool GetReferenceRange(Interval* range) const = 0;
  // Writes the type code and then the configuration's own record.
  virtual void Store(platform::Archive& ar) const = 0;

 protected:
  LoopConfiguration(const LoopConfiguration&) = default;
  LoopConfiguration& operator=(const LoopConfiguration&) = default;
};

class TranslationLoopConfig;

// c when it is a translation loop, else null.
TranslationLoopConfig* AsTranslationLoopConfig(LoopConfiguration* c);
const TranslationLoopConfig* AsTranslationLoopConfig(const LoopConfiguration* c);
