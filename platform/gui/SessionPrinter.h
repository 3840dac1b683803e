// The printer a program's print runs share for the session, and the page the user chose for it.
#pragma once

#include <QPageLayout>
#include <QPrinter>

namespace platform::gui {

// At the printer's own resolution, as every print run wants it. Until the user chooses a page in Print
// Setup each run lays the paper out for what it prints; once chosen, that paper, orientation and margins
// are what every later run prints on.
class SessionPrinter : public QPrinter {
 public:
  SessionPrinter() : QPrinter(QPrinter::HighResolution) {}

  // Takes the chosen page; false (the printer unchanged) when the printer refuses it.
  bool ChoosePage(const QPageLayout& layout);
  bool PageChosen() const { return pageChosen_; }

 private:
  bool pageChosen_ = false;
};

// Whether `printer` is a session printer whose page the user has chosen.
bool KeepsChosenPage(const QPrinter& printer);

}  // namespace platform::gui
