// PLLWizSetupFreqDomainRules: the analysis and jitter ranges of the frequency-domain setup, apart from its
// controls.
#pragma once

#include "dataflow/ELDouble.h"
#include "dataflow/YAUpdateSource.h"

class PLLContext;

// The four frequencies and the jitter flag, read from the design record and
// written back only by Store; the rules keep the analysis range on powers
// of ten at least a hundredfold wide and the jitter range in order.
class PLLWizSetupFreqDomainRules : public YAUpdateSource {
 public:
  enum Id { kLowest = 1, kHighest = 2, kJitterStart = 3, kJitterStop = 4 };
  // The values "Defaults" restores, which are also the initial ones.
  static constexpr double kDefaultLowest = 1000;
  static constexpr double kDefaultHighest = 1e8;
  static constexpr double kDefaultJitterStart = 1000;
  static constexpr double kDefaultJitterStop = 2e7;

  PLLWizSetupFreqDomainRules();
  PLLWizSetupFreqDomainRules(const PLLWizSetupFreqDomainRules&) = delete;
  PLLWizSetupFreqDomainRules& operator=(const PLLWizSetupFreqDomainRules&) = delete;

  // Takes the four values and the jitter option from the design.
  void Load(const PLLContext& design);
  // The analysis range, the jitter option and, with the option on, the jitter range.
  void Store(PLLContext& design) const;
  void RestoreDefaults();

  int CheckUpdate(int id) override;
  int Notify(int, int, int) override { return 0; }

  ELDouble& Param(int id);
  int jitter = 1;

 private:
  ELDouble lowest_;
  ELDouble highest_;
  ELDouble jitterStart_;
  ELDouble jitterStop_;
};
