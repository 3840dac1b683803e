// The journeys that work on a design window: the tutorial design copied into the journey's folder and
// opened as "./run" opens it, and what the user reads and types there.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "tests/journeys/JourneyHarness.h"

class CEdListViewWidget;
class CListEditCtrl;
class EdListRow;
class QFileDialog;

namespace journey {
class CommandWatch;
}

class DesignJourney : public journey::Program {
 protected:
  static std::string TutorialPath();
  // A copy of the tutorial design in the journey's folder, opened as the program's argument.
  bool OpenTutorialCopy(const std::string& name = "Tutorial.pll");

  CEdListViewWidget* ParameterList() const;
  // The row of the list labelled `label` ("Group>Label" looks inside one group); groups are opened by a
  // click on their box until it shows.
  EdListRow* FindParameter(const std::string& label);
  std::string ParameterText(const std::string& label);
  // Clicks the value until its edit box opens; null when none did.
  CListEditCtrl* OpenParameterBox(const std::string& label);
  // Clicks the value, types `text` over it and presses Return; false when no editor opened or it stayed.
  bool EditParameter(const std::string& label, const std::string& text, bool expectEditor = true);
  // The message window's text.
  std::string MessageText() const;
  std::string ShownRows() const;

  // The worksheet's view as it shows after a click on its tab.
  QImage SheetImage(const std::string& sheet);
  // The text of the "Report" page as its view shows it.
  std::string ReportText();
  // The same without its first line, the time of the analysis.
  std::string ReportTextWithoutTime();

  // The pages and files the program hands to the desktop from now on, recorded instead of opened.
  std::vector<std::string>& RecordDesktopOpens();
  std::vector<std::string> desktopOpened;
  // Makes `watch` see what the design window's commands do besides dialogs, the clipboard and the picture:
  // message boxes, help asked for, pages, files and programs opened, design windows, the design's modified
  // mark, the message window and the design's file.
  void WatchTheProgram(journey::CommandWatch& watch);

  // Types the path into the file dialog's name box and presses Return.
  static void TypeFileName(QFileDialog& dialog, const std::string& path);

  // Help > Run Tutorial, then Next on every page, as the tutorial asks, until Finish is offered; each page
  // and the chip guide are rendered as shown, named after `renderPrefix`. The route taken, a line
  // "\n  id title" a page, is left in `shown`.
  void RunTheTutorialWizard(const std::string& renderPrefix, std::string& shown);
};
