// The mask editor without its window: mode, pen, polyline text and name, the mask libraries and their
// commands.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/PlotMask.h"
#include "library/YALibraryManager.h"

// The window copies its controls into the public values before each command
// and shows them again after it. Every failure is a box with an OK button and
// leaves the edited mask as it was.
class EditPlotMaskData {
 public:
  static constexpr const char* kCaption = "Select / Edit Mask";
  static constexpr int kHelpId = 20802;
  enum Mode { kLibraryMode = 0, kCustomMode = 1 };

  explicit EditPlotMaskData(PlotMask& mask);

  // Lists the libraries of the mask folder and their masks, selecting the
  // mask's own, and takes the values the mask shows in its mode.
  void Start();

  // Custom mode enables the save button, swatch, polyline text and
  // thickness; library mode the copy button and both lists.
  bool CustomControlsEnabled() const { return mode == kCustomMode; }
  void SetMode(int m) { mode = m; }

  const std::vector<std::string>& Libraries() const { return libraries_; }
  const std::vector<std::string>& Masks() const { return masks_; }
  int SelectedLibrary() const { return selectedLibrary_; }
  int SelectedMask() const { return selectedMask_; }
  // Refills the masks, keeping the selected name when the new library has it.
  void SelectLibrary(int index);
  void SelectMask(int index) { selectedMask_ = index; }

  // "V": the selected library mask becomes the custom mask.
  bool CopyLibraryMask();
  bool SaveToLibrary();
  bool DeleteFromLibrary();
  // OK: true when the edited mask took the dialog's values.
  bool Ok();

  // Asks for a mask name ("Mask Name"); false for Cancel.
  std::function<bool(std::string& name)> askName;
  // Picks one of the names ("Choose Name"); false for Cancel.
  std::function<bool(const std::vector<std::string>& names, std::string& choice)> chooseName;

  int mode = kCustomMode;
  int thickness = 0;
  std::uint32_t colour = PlotMask::kRed;
  std::string linesText;  // CR LF between polylines
  std::string name;

 private:
  std::string SelectedMaskName() const;
  std::string LibraryPath(int index) const;
  void FillMasks(const std::string& keep);
  bool LoadFromLibrary(PlotMask& into, bool takeLibraryName);
  bool BuildCustom(PlotMask& into) const;

  PlotMask& mask_;
  std::string folder_;
  YALibraryManager library_;
  std::vector<std::string> libraries_;
  std::vector<std::string> masks_;
  int selectedLibrary_ = -1;
  int selectedMask_ = -1;
};
