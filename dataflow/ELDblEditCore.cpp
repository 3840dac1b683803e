// Numeric edit box logic: the units put in by the first digit, prefix replacement, commit on Return and focus
// loss.
#include "dataflow/ELDblEditCore.h"

#include <cstring>

#include "dataflow/YAStringSource.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Text holding just a sign or point still counts as having no number, so units can follow the
// first digit.
bool IsSignOrPoint(const std::string& t) { return t == "-" || t == "+" || t == "."; }

}  // namespace

// The qualified call marks the view editable without the window_.SetReadOnly call that this
// class's own version makes.
ELDblEditCore::ELDblEditCore(ELEditWindow& window) : window_(window) { ELStringView::SetEditable(1); }

void ELDblEditCore::SetText(const std::string& text) {
  window_.SetWindowText(text);
  window_.Invalidate();
}

void ELDblEditCore::GetText(std::string* out) {
  if (out) *out = window_.GetWindowText();
}

void ELDblEditCore::ShowMessage(const ViewMessage& message, int) {
  window_.ShowTip(message.title.empty() ? message.text : message.title + "\n\n" + message.text);
  tipShown_ = true;
}

void ELDblEditCore::ClearMessage() {
  if (!tipShown_) return;
  window_.HideTip();
  tipShown_ = false;
}

void ELDblEditCore::GetPrompt(std::string* out) {
  if (out) *out = kPrompt;
}

void ELDblEditCore::SetEditable(int editable) {
  ELStringView::SetEditable(editable);
  window_.SetReadOnly(editable == 0);
}

void ELDblEditCore::Redraw() { window_.Invalidate(); }

void ELDblEditCore::FirstKey(char c) {
  const std::string text = window_.GetWindowText();
  int start = 0, end = 0;
  window_.GetSel(&start, &end);
  const int length = static_cast<int>(text.size());
  // A negative end stands for the end of the text, as ClickWithoutFocus passes it.
  const bool allSelected = start == 0 && (end < 0 || end >= length);
  YAStringSource* source = GetSource();
  // These returns leave firstKeyHandled_ false, so the next character is examined again as a
  // possible first one.
  if (!(allSelected || text.empty() || IsSignOrPoint(text)) || !source || !source->HasUnits()) return;
  if (c == '+' || c == '-' || c == '.') return;  // the next character decides
  if (IsDigit(c)) {
    unitsText_ = source->GetUnitsText();
    // The digit itself is not inserted here; the caret is left where TypeChar will put it. For
    // units "mm", "-" becomes "-mm" with the caret at 1, and typing 5 then gives "-5mm".
    if (IsSignOrPoint(text)) {
      window_.SetWindowText(text + unitsText_);
      window_.SetSel(1, 1);
    } else {
      window_.SetWindowText(unitsText_);
      window_.SetSel(0, 0);
    }
    unitsInserted_ = true;
  }
  // Reached by letters too: a first key that is no digit ends the chance of automatic units until
  // the box gains the focus again.
  firstKeyHandled_ = true;
}

void ELDblEditCore::DropUnitsPrefix(char c) {
  // Every prefix letter the formatter writes, micro among them: "2.00us" with 20n typed reads "20ns".
  if (!unitsInserted_ || unitsText_.empty() || !std::strchr("GMTfkmnpu", c)) return;
  const std::string text = window_.GetWindowText();
  int start = 0, end = 0;
  window_.GetSel(&start, &end);
  if (start != end || start < 0 || start > static_cast<int>(text.size())) return;
  const auto caret = static_cast<std::size_t>(start);
  // Runs after the letter went in, so the text behind the caret must be exactly the inserted
  // units. In "20nus" with the caret at 3 that is "us", and its first byte is removed. Afterwards
  // "s" no longer matches, so a second letter removes nothing.
  if (text.compare(caret, std::string::npos, unitsText_) != 0) return;
  if (!std::strchr("fpnumkMGT", unitsText_[0])) return;
  window_.SetWindowText(text.substr(0, caret) + text.substr(caret + 1));
  window_.SetSel(start, start);
}

bool ELDblEditCore::StepOverUnits(char c) {
  if (!unitsInserted_ || unitsText_.empty()) return false;
  const std::string text = window_.GetWindowText();
  int start = 0, end = 0;
  window_.GetSel(&start, &end);
  if (start != end || start < 0 || start >= static_cast<int>(text.size())) return false;
  // Only the end of the units the box put in behind the number is stepped over.
  const std::string tail = text.substr(static_cast<std::size_t>(start));
  // The rest of the text must be a tail of the units, which lets several keys walk through them:
  // with "10mm", one m moves the caret from 2 to 3 and the next from 3 to 4.
  if (tail.size() > unitsText_.size() || tail[0] != c ||
      unitsText_.compare(unitsText_.size() - tail.size(), std::string::npos, tail) != 0)
    return false;
  window_.SetSel(start + 1, start + 1);
  return true;
}

bool ELDblEditCore::TypeChar(char c) {
  if (!IsEditable()) return false;
  // The order matters: FirstKey may put in the units that StepOverUnits and DropUnitsPrefix then
  // look for, and the prefix check needs the new character already in the text.
  if (!firstKeyHandled_) FirstKey(c);
  // Typing the units that are already shown goes over them rather than doubling them ("10mm", not "10mmm").
  if (StepOverUnits(c)) return true;
  window_.ReplaceSel(std::string(1, c));
  DropUnitsPrefix(c);
  return true;
}

ELDblEditCore::KeyRoute ELDblEditCore::PreTranslateKey(int virtualKey) {
  switch (virtualKey) {
    case kReturn:
      // A refused value eats the key, so the dialog's default button does not act on it.
      return Commit() ? KeyRoute::Dialog : KeyRoute::Eaten;
    case kF2:
      if (YAStringSource* source = GetSource()) window_.SetWindowText(source->GetText());
      ClearMessage();
      return KeyRoute::Eaten;
    case kEscape:
      // Makes FocusLost skip its commit when the dialog then takes the focus. Nothing in this
      // class resets it.
      escapePressed_ = true;
      return KeyRoute::Dialog;
    default:
      return KeyRoute::Edit;
  }
}

bool ELDblEditCore::KeyDown(int virtualKey) {
  YAStringSource* source = GetSource();
  return source && source->Notify(GetTag(), 1, virtualKey) != 0;
}

// With wheel steps on, the message is used up even for a zero delta or when the parameter does not
// take the key.
bool ELDblEditCore::Wheel(int delta) {
  if (!wheelSteps_) return false;
  if (delta > 0)
    KeyDown(kPageUp);
  else if (delta < 0)
    KeyDown(kPageDown);
  return true;
}

// A box without a source accepts any text. committing_ covers just the CheckUpdate call, during
// which a message box may take the focus and cause FocusLost to be called.
int ELDblEditCore::Commit() {
  SetFlags(GetFlags() | kActiveEdit);
  YAStringSource* source = GetSource();
  committing_ = true;
  const int accepted = !source || source->CheckUpdate(GetTag());
  committing_ = false;
  if (accepted) {
    SetFlags(GetFlags() & ~kActiveEdit);
    ClearMessage();
    return 1;
  }
  // The active-edit bit stays while the user corrects the text.
  window_.FocusAndSelectAll();
  return 0;
}

// The next character counts as a first key again, so retyping over selected text brings the units
// back.
void ELDblEditCore::FocusGained() { firstKeyHandled_ = false; }

void ELDblEditCore::FocusLost(bool toCancel) {
  if (escapePressed_ || !IsEditable() || toCancel || committing_) return;
  Commit();
}

void ELDblEditCore::ClickWithoutFocus() { window_.SetSel(0, -1); }
