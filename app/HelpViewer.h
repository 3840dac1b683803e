// HelpViewer: the program's help window, the help sink of the whole program.
#pragma once

#include <QDialog>
#include <string>

#include "app/HelpTopics.h"
#include "platform/core/HelpSink.h"

class QLabel;
class QTextBrowser;

// One modeless window; each request shows its page there. A context with no
// page says so in the window; a keyword with no page shows the index.
class HelpViewer : public QDialog, public platform::HelpSink {
 public:
  // `folder` holds the pages and the two tables (HelpTopics).
  explicit HelpViewer(const std::string& folder, QWidget* parent = nullptr);

  void ShowHelp(int contextId) override;
  void ShowHelpKeyword(const std::string& keyword) override;

  const HelpTopics& Topics() const { return topics_; }
  QTextBrowser* Browser() const { return browser_; }
  // The note above the page ("No help topic ..."); empty when the page was found.
  QString Note() const;
  // The page shown, as a file name of the help folder; empty when none.
  QString Page() const { return page_; }

 private:
  void ShowPage(const std::string& page, const QString& note);
  std::string folder_;
  HelpTopics topics_;
  QLabel* note_;
  QTextBrowser* browser_;
  QString page_;
};
