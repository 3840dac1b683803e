// The about box: version and build lines as the application object states them.
#include "app/AboutDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/AppFolders.h"
#include "app/AppSettings.h"
#include "platform/gui/DialogUnits.h"

// Fills the about box from two static text lines and two fixed notes, one label for each, above a
// single OK button that closes it. The static functions need no dialog, so the same texts can be
// had without opening one. With kVersionText "5.80" the version line ends in "5.80.01".
QString AboutDialog::VersionLine() {
  return QStringLiteral("%1 Version %2.%3").arg(QStringLiteral("Corvelle"), AppFolders::kVersionText, "01");
}

QString AboutDialog::BuildLine() { return QStringLiteral("Build Date: %1").arg(AppSettings::kBuildDate); }

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Vanto Tarvis"));
  auto* layout = new QVBoxLayout(this);
  for (const QString& line :
       {VersionLine(), BuildLine(), QStringLiteral("Corvelle and Tarvis are trademarks of Brenhold."),
        QStringLiteral("Phase-locked-loop synthesizer design software. Results are estimates; check every\n"
                       "design on the bench before relying on it.")}) {
    auto* label = new QLabel(line, this);
    // Plain text stops Qt from guessing at markup, and the line break inside the last note stays a
    // break.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  setMinimumWidth(platform::gui::DialogUnits(font()).X(200));
}
