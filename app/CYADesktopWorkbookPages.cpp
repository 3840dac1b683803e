// The workbook's tutorial paging and its notes page.
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/CYADesktopWorkbookDoc.h"
#include "app/WorkbookViewLink.h"
#include "dataflow/YAShell.h"
#include "platform/core/FileChooser.h"
#include "platform/core/ReadFile.h"
#include "platform/gui/FileDialogs.h"
#include "presentation/RichTextPageName.h"
#include "presentation/YARichEditDoc.h"

namespace {

// The whole file, or false when it cannot be opened or read to its end.
bool ReadWholeFile(const std::string& path, std::string* out) {
  return static_cast<bool>(platform::ReadFileBytes(path, *out));
}

}  // namespace

void CYADesktopWorkbookDoc::CreateTutorialPage() {
  // The page must exist before LoadTutorialPage, which reads into it. If the first page cannot be
  // loaded, the tab is still there.
  tutorialPage_ = CreateRichPage("Tutorial", 0, 1);
  LoadTutorialPage();
}

void CYADesktopWorkbookDoc::LoadNotesPage() {
  // A page already shown is reused, so adding notes again replaces its text and opens no second
  // tab.
  if (!notesPage_) notesPage_ = CreateRichPage("Notes", 0, 0);
  if (!notesBytes_.empty()) notesPage_->ReadFrom(notesBytes_);
}

void CYADesktopWorkbookDoc::LoadTutorialList(const char* path) {
  std::string bytes;
  // The file is read before anything changes, so an unreadable list leaves the present mode, list
  // and entry alone.
  const bool read = static_cast<bool>(platform::ReadFileBytes(path ? path : "", bytes));
  std::istringstream in(bytes);
  if (!read) {
    ShowTextMessage(std::string("Unable to open ") + (path ? path : ""));
    return;
  }
  tutorialMode_ = 1;
  tutorialList_.clear();
  std::string word;
  // Words are split at white space: "a.rtf b.rtf" gives two entries, and a name with a space in it
  // would be taken as two.
  while (in >> word && !word.empty())
    if (AcceptTutorialPage(word, "The tutorial list " + std::string(path))) tutorialList_.push_back(word);
  RewindTutorial();
}

bool CYADesktopWorkbookDoc::AcceptTutorialPage(const std::string& page, const std::string& source) const {
  // Pages are read from the tutorial folder only, by names a name field can hold.
  if (page.size() <= kMaxTutorialName && IsBarePageFileName(page)) return true;
  // The 63 in this text is written out by hand and must follow kMaxTutorialName: 63 characters
  // pass, 64 do not.
  ShowTextMessage(source + " names the page \"" + page +
                  "\", which is not a file name of at most 63 characters; the page is left out.");
  return false;
}

void CYADesktopWorkbookDoc::SetTutorialList(const std::vector<std::string>& pages,
                                            const std::string& source) {
  tutorialMode_ = 1;
  tutorialList_.clear();
  // Refused names are skipped and the rest keep their order. If none is left, tutorial mode is
  // still on, with no current entry.
  for (const std::string& page : pages)
    if (AcceptTutorialPage(page, source)) tutorialList_.push_back(page);
  RewindTutorial();
}

void CYADesktopWorkbookDoc::LeaveTutorialMode() {
  tutorialMode_ = 0;
  tutorialList_.clear();
  tutorialEntry_ = -1;
}

void CYADesktopWorkbookDoc::RewindTutorial() { tutorialEntry_ = tutorialList_.empty() ? -1 : 0; }

bool CYADesktopWorkbookDoc::LoadTutorialPage() {
  // Without a current entry the first one is taken. The index below is in range because the list's
  // changes are each followed by a reset of the entry.
  if (tutorialEntry_ < 0) {
    if (tutorialList_.empty()) return false;
    tutorialEntry_ = 0;
  }
  const std::string path =
      GetAppPath(kTutorialFolderKind) + tutorialList_[static_cast<std::size_t>(tutorialEntry_)];
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) {
    ShowTextMessage("Unable to open file: " + path);
    return false;
  }
  // False too when there is no tutorial page or it cannot take the bytes; the paging commands use
  // this result to undo their step.
  return tutorialPage_ && tutorialPage_->ReadFrom(bytes);
}

bool CYADesktopWorkbookDoc::HasNextTutorialPage() const {
  // With three pages, entry 1 has a next page (2 < 3) and entry 2 has none (3 < 3 fails).
  return tutorialMode_ && tutorialEntry_ >= 0 && tutorialEntry_ + 1 < static_cast<int>(tutorialList_.size());
}

bool CYADesktopWorkbookDoc::HasPrevTutorialPage() const { return tutorialMode_ && tutorialEntry_ > 0; }

void CYADesktopWorkbookDoc::OnNextTutorialPage() {
  if (!tutorialMode_) return;
  if (HasNextTutorialPage()) {
    ++tutorialEntry_;
    // A failed load puts the entry back: from entry 1, an unreadable page 2 leaves entry 1
    // current, and the button states follow it.
    if (!LoadTutorialPage()) --tutorialEntry_;
  }
  OnTutorialPageChanged();
}

void CYADesktopWorkbookDoc::OnPrevTutorialPage() {
  if (!tutorialMode_) return;
  if (HasPrevTutorialPage()) {
    --tutorialEntry_;
    if (!LoadTutorialPage()) ++tutorialEntry_;
  }
  OnTutorialPageChanged();
}

void CYADesktopWorkbookDoc::OnFirstTutorialPage() {
  if (!tutorialMode_) return;
  // RewindTutorial just sets the entry, so the page has to be loaded separately.
  // OnTutorialPageChanged is not called on this path.
  RewindTutorial();
  LoadTutorialPage();
}

void CYADesktopWorkbookDoc::OnAddNotes() {
  // The notes held stay until a new file was read whole: a Cancel or an unreadable file loses nothing.
  platform::FileChoice choice;
  choice.open = true;
  choice.mustExist = true;
  choice.filter = "Rich Text Files (*.rtf)|*.rtf||";
  choice.title = "Select rich text notes file";
  platform::gui::DesktopFileChooser desktop;
  platform::FileChooser& chooser = chooser_ ? *chooser_ : desktop;
  std::string path;
  if (!chooser.Choose(choice, &path)) return;
  std::string bytes;
  // An empty file is refused because empty notesBytes_ stands for no notes in the rest of the
  // class.
  if (!ReadWholeFile(path, &bytes) || bytes.empty()) return;
  notesBytes_ = std::move(bytes);
  // The bytes are stored first, since LoadNotesPage reads them from the member.
  LoadNotesPage();
  SetModifiedFlag(true);
}

void CYADesktopWorkbookDoc::OnDeleteNotes() {
  const bool deletedPage = notesPage_ != nullptr;
  if (notesPage_) {
    // The views show the page and must be gone before the erase below destroys it.
    if (workbookView_) workbookView_->RemovePageViews(notesPage_);
    for (auto it = pages_.begin(); it != pages_.end(); ++it) {
      if (it->get() != notesPage_) continue;
      // Erasing destroys the page and invalidates the iterator, so the loop must end here;
      // notesPage_ dangles until it is cleared below.
      pages_.erase(it);
      break;
    }
    notesPage_ = nullptr;
  }
  const bool hadNotes = !notesBytes_.empty();
  notesBytes_.clear();
  // The next save writes no notes: closing must offer it.
  if (hadNotes || deletedPage) SetModifiedFlag(true);
}
