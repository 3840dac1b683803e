// The mask editor's rules: library listing, loading, custom building, saving and deleting masks.
#include "presentation/EditPlotMaskData.h"

#include <algorithm>
#include <filesystem>

#include "library/LibraryHost.h"
#include "platform/core/MessageSink.h"

namespace {

// Keeps the state of an editor for one plot mask, which is either picked from a library file or
// built from typed lines. Start lists the libraries and fills the editor's fields from the mask.
// FillMasks opens the selected library and lists its masks, so it must have run before masks are
// loaded, saved or deleted, and it runs again after those last two. Ok builds a complete temporary
// mask first and copies it to the edited one only on success.
void Show(const std::string& text, const char* caption = "") {
  platform::MessageBox box;
  box.text = text;
  box.caption = caption;
  platform::ShowMessageBox(box);
}

int IndexOf(const std::vector<std::string>& list, const std::string& text) {
  const auto it = std::find(list.begin(), list.end(), text);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

}  // namespace

EditPlotMaskData::EditPlotMaskData(PlotMask& mask) : mask_(mask) { library_.SetModelKeyword("mask"); }

void EditPlotMaskData::Start() {
  folder_ = GetLibraryHost().GetAppPath(kMaskLibraryFolder);
  libraries_.clear();
  std::error_code ec;
  if (!folder_.empty()) {
    // With an error code the walk does not throw on file system errors: a folder that cannot be
    // read gives no libraries, and a failed step ends the loop.
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeError;
      if (!it->is_regular_file(typeError) || it->path().extension() != ".lib") continue;
      libraries_.push_back(it->path().stem().string());
    }
  }
  // Directory order is unspecified. Sorting has to come before the lookup, since the selection is
  // an index into the sorted list.
  std::sort(libraries_.begin(), libraries_.end());
  selectedLibrary_ = IndexOf(libraries_, mask_.libraryName);
  if (selectedLibrary_ < 0 && !libraries_.empty()) selectedLibrary_ = 0;
  FillMasks(mask_.name);

  mode = mask_.mode;
  // In library mode the custom fields start blank; CopyLibraryMask fills them on request.
  if (mode == kLibraryMode) {
    colour = PlotMask::kRed;
    thickness = 0;
    linesText.clear();
    name.clear();
  } else {
    colour = mask_.colour;
    thickness = mask_.thickness;
    mask_.GetLinesText(linesText);
    name = mask_.name;
  }
}

// No separator is added, so the folder must already end in one. An index out of range throws.
std::string EditPlotMaskData::LibraryPath(int index) const { return folder_ + libraries_.at(index) + ".lib"; }

std::string EditPlotMaskData::SelectedMaskName() const {
  return selectedMask_ >= 0 && selectedMask_ < static_cast<int>(masks_.size()) ? masks_[selectedMask_] : "";
}

// The selection is kept by name because indexes shift when masks are added or removed. If the name
// is gone the first mask is taken, and an empty list or a library that does not open leaves -1.
void EditPlotMaskData::FillMasks(const std::string& keep) {
  masks_.clear();
  if (selectedLibrary_ >= 0 && library_.Open(LibraryPath(selectedLibrary_), -1, -1) == 1)
    masks_ = library_.GetModelNames();
  selectedMask_ = IndexOf(masks_, keep);
  if (selectedMask_ < 0 && !masks_.empty()) selectedMask_ = 0;
}

void EditPlotMaskData::SelectLibrary(int index) {
  if (index < 0 || index >= static_cast<int>(libraries_.size())) return;
  // Read before the refill, so that a mask of the same name in the new library stays selected.
  const std::string keep = SelectedMaskName();
  selectedLibrary_ = index;
  FillMasks(keep);
}

// A failure can leave the target partly filled, so callers pass a temporary mask. Without a
// selected library the index is -1, which ends in the same message as a missing mask.
bool EditPlotMaskData::LoadFromLibrary(PlotMask& into, bool takeLibraryName) {
  if (takeLibraryName) into.SetLibraryName(selectedLibrary_ >= 0 ? libraries_[selectedLibrary_] : "");
  into.name = SelectedMaskName();
  const int index = selectedLibrary_ >= 0 ? library_.FindModel(into.name) : -1;
  std::string text;
  if (index < 0 || !library_.ReadModelText(index, text)) {
    Show("Unable to find mask \"" + into.name + "\" in library file", "Error");
    return false;
  }
  std::string errors;
  // Any error text counts as failure, even when the load itself reports success.
  if (!into.LoadFromModelText(text, errors) || !errors.empty()) {
    Show(errors, "Errors in Mask file");
    return false;
  }
  return true;
}

bool EditPlotMaskData::BuildCustom(PlotMask& into) const {
  into.libraryName.clear();
  into.name = name;
  into.colour = colour;
  into.thickness = thickness;
  std::string errors;
  if (!into.ParseText(linesText, errors) || !errors.empty()) {
    Show(errors, "Error in Custom Mask");
    return false;
  }
  return true;
}

bool EditPlotMaskData::CopyLibraryMask() {
  PlotMask copy;
  // The library name is not taken, because the copy becomes a custom mask. The editor's fields
  // change only after the load has succeeded.
  if (!LoadFromLibrary(copy, false)) return false;
  colour = copy.colour;
  thickness = copy.thickness;
  copy.GetLinesText(linesText);
  name = copy.name;
  mode = kCustomMode;
  return true;
}

bool EditPlotMaskData::SaveToLibrary() {
  if (mode != kCustomMode) return false;
  if (selectedLibrary_ < 0) {
    Show("There is no mask library to save to.", "Error");
    return false;
  }
  if (name.empty()) {
    std::string typed;
    // An unset callback, a false answer and an empty name all end the save without a message.
    if (!askName || !askName(typed) || typed.empty()) return false;
    name = typed;
  }
  const bool exists = library_.FindModel(name) >= 0;
  if (exists) {
    platform::MessageBox box;
    box.text = "Mask of that name already exists, overwrite?";
    box.buttons = platform::MessageButtons::OkCancel;
    if (platform::ShowMessageBox(box) != platform::MessageAnswer::Ok) {
      Show("Operation Aborted");
      return false;
    }
  }
  PlotMask built;
  // The typed lines are parsed before anything is written, so text with errors does not reach the
  // library.
  if (!BuildCustom(built)) return false;
  std::string body;
  built.WriteModelText(body);
  const std::string keep = SelectedMaskName();
  // The library manager reports a file it cannot write; the old file stays.
  const bool written = library_.AppendModel(name, body, exists);
  // Refilled whether or not the write succeeded, so the list follows what the file now holds.
  FillMasks(keep);
  return written;
}

bool EditPlotMaskData::DeleteFromLibrary() {
  if (selectedLibrary_ < 0 || masks_.empty()) {
    Show("Library is Empty");
    return false;
  }
  std::string choice;
  if (!chooseName || !chooseName(masks_, choice) || choice.empty()) return false;
  // If the deleted mask was the selected one, its name is no longer found and the refill selects
  // the first that remains.
  const std::string keep = SelectedMaskName();
  const bool removed = library_.BackupLibrary(choice);
  FillMasks(keep);
  return removed;
}

bool EditPlotMaskData::Ok() {
  PlotMask temporary;
  if (mode == kLibraryMode) {
    if (!LoadFromLibrary(temporary, true)) return false;
    mask_.SetLibraryName(temporary.libraryName);
  } else {
    if (!BuildCustom(temporary)) return false;
    // A custom mask belongs to no library, so the earlier library name must not stay with it.
    mask_.libraryName.clear();
  }
  mask_.name = temporary.name;
  mask_.colour = temporary.colour;
  mask_.thickness = temporary.thickness;
  mask_.items = std::move(temporary.items);
  mask_.mode = mode;
  return true;
}
