// PLLWizVCORules: what the VCO page knows apart from its controls: the proposed Kv, its check and the
// summaries.
#pragma once

#include <string>
#include <vector>

class PLLContext;
class VCOContext;

class PLLWizVCORules {
 public:
  // One VCO library found: its title as listed and its full path.
  struct LibAlias {
    std::string title;
    std::string path;
  };
  // What the page reports of a library VCO.
  struct Coverage {
    std::string text;
    // The VCO's output divider that reaches the design's frequencies (1 none).
    int divide = 1;
    bool showWebpage = false;
  };

  explicit PLLWizVCORules(PLLContext& design);

  // The VCO libraries in the order the list shows them: the installed form first (scrambled, or the
  // plain copies), then the plain libraries of the library folder.
  static std::vector<LibAlias> FindLibraries();
  // The summary file (".sfm") beside a library path.
  static std::string SummaryPath(const std::string& libraryPath, bool scrambled);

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
  // The coverage and tuning-voltage report of a library VCO record; empty for a custom VCO or a VCXO.
  Coverage Report(const VCOContext* record, bool fromLibrary) const;
  // Leaving with a library VCO: null when the record serves the design (a maker's module then sets the
  // design's dividers), else the refusal text.
  const char* CheckLibraryVCO(const VCOContext& record);
  // Leaving with a custom VCO: the design's Kv and the custom record's centre and Kv.
  void StoreCustomKv(double kv);

 private:
  PLLContext& design_;
};
