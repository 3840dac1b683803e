// PLLWizVCORules: what the VCO page knows apart from its controls: the proposed Kv, its check and the
// summaries.
#pragma once

#include <string>
#include <vector>

class PLLContext;

class PLLWizVCORules {
 public:
  explicit PLLWizVCORules(PLLContext& design);

  // x rounded up to two significant digits (2.34e6 gives 2.4e6); x itself when not above 0.
  static double RoundUpToTwoDigits(double x);
  // The Kv the page shows on entry, by the wizard's situation code, from the design's present Kv.
  double ProposedKv(int situation, double currentKv) const;
  // A typed Kv: null when accepted, else the refusal text.
  static const char* CheckKv(double kv);
  // A library's title as the list shows it: the file's name without extension and leading "_".
  static std::string LibraryTitle(const std::string& fileName);
  // The models of a summary file (".sfm") that can serve the design, in file order: none when
  // the file does not open, those before the damage when it is cut short.
  std::vector<std::string> SummaryModels(const std::string& summaryPath) const;
  // The centred instruction, for a design with or without the chip's integrated VCO.
  static const char* Instruction(bool integratedVCO);
  // Leaving with a custom VCO: the design's Kv and the custom record's centre and Kv.
  void StoreCustomKv(double kv);

 private:
  PLLContext& design_;
};
