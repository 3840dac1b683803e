// Layout and behaviour of the trace load and save dialogs.
#include "controls/TraceFileDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>

#include "platform/core/MessageSink.h"
#include "platform/gui/DialogUnits.h"
#include "platform/gui/FileDialogs.h"
#include "presentation/TraceFiles.h"

// Lets the user pick a trace file and its text format for loading or saving, on a fixed layout in
// dialog units. The base class supplies the file row, separator choice, buttons and browsing; the
// two derived dialogs add their own options and copy the caller's choices into the controls. Those
// choices are held by reference and written only in accept, so Cancel leaves them as they were.
// AddFileRow has to come before anything that uses fileName_ or the browse button, and the
// installed runners report true only for OK.
TraceFileDialog::TraceFileDialog(const char* caption, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8(caption));
  separators_ = new QButtonGroup(this);
}

QWidget* TraceFileDialog::Control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void TraceFileDialog::Place(QWidget* w, int x, int y, int width, int height) {
  // The units are measured from the dialog's font on each call, so a position is the same number
  // of dialog units whatever the font, but controls already placed do not move if the font changes
  // later.
  const platform::gui::DialogUnits du(font());
  w->setGeometry(du.X(x), du.Y(y), du.X(width), du.Y(height));
}

void TraceFileDialog::AddLabel(const char* text, int x, int y, int w, int h) {
  auto* label = new QLabel(QString::fromUtf8(text), this);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(label, x, y, w, h);
}

void TraceFileDialog::AddFileRow(const char* label, const char* intro) {
  AddLabel(intro, 7, 7, 250, 18);
  AddLabel(label, 7, 30, 58);
  fileName_ = new QLineEdit(this);
  Place(fileName_, 66, 28, 184, 12);
  // Controls are registered under their dialog control numbers, which is how Control and the
  // derived constructors find them again.
  controls_[3526] = fileName_;
  auto* browse = new QPushButton(QStringLiteral("..."), this);
  // Push buttons in a dialog are auto-default, so without this Enter could open the file chooser
  // when this button has the focus; it should go to OK.
  browse->setAutoDefault(false);
  Place(browse, 254, 27, 18, 14);
  controls_[3461] = browse;
}

void TraceFileDialog::AddSeparators(const char* second, const char* example2) {
  auto* group = new QGroupBox(QStringLiteral("File Format options"), this);
  Place(group, 7, 48, 265, 52);
  auto* comma = new QRadioButton(QStringLiteral("Comma Separated"), this);
  Place(comma, 14, 60, 90, 10);
  auto* blank = new QRadioButton(QString::fromUtf8(second), this);
  Place(blank, 140, 60, 112, 10);
  // The button ids are the separator values stored in the choices: 0 for comma, 1 for the second
  // format.
  separators_->addButton(comma, 0);
  separators_->addButton(blank, 1);
  controls_[3527] = comma;
  controls_[3528] = blank;
  AddLabel("OR", 114, 60, 18);
  AddLabel("example\n10.0,  -95.6\n12.2,  -97.8", 24, 72, 90, 26);
  AddLabel(example2, 150, 72, 90, 26);
  // clicked fires for the user's action and not for setChecked, so restoring a stored separator of
  // 1 beside a .csv name shows no message.
  connect(blank, &QRadioButton::clicked, this, [this] {
    if (!NamesCsvFile(fileName_->text().toStdString())) return;
    platform::MessageBox box;
    box.text =
        "Comma Separated is the correct formatting for .csv files, press cancel to choose .csv formatting";
    box.buttons = platform::MessageButtons::OkCancel;
    // Cancel switches back to comma; any other answer keeps the separator just clicked.
    if (platform::ShowMessageBox(box) == platform::MessageAnswer::Cancel) SetSeparator(0);
  });
}

void TraceFileDialog::AddButtons(int y) {
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  ok->setDefault(true);
  Place(ok, 164, y, 50, 14);
  Place(cancel, 222, y, 50, 14);
  controls_[1] = ok;
  controls_[2] = cancel;
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  const platform::gui::DialogUnits du(font());
  // The height follows the button row: y = 172 gives 193 units for loading, y = 160 gives 181 for
  // saving.
  setFixedSize(du.Size(279, y + 21));
}

bool TraceFileDialog::Browse(bool open) {
  platform::FileChoice choice;
  choice.open = open;
  choice.mustExist = open;
  choice.filter = TraceFile::kFilter;
  // At most the first 260 bytes of the typed name are passed on as the starting name.
  choice.initialName = fileName_->text().toStdString().substr(0, 260);
  if (!open) choice.defaultExtension = "csv";
  platform::gui::DesktopFileChooser desktop;
  // A chooser set in chooser_ takes precedence over the desktop's own.
  platform::FileChooser& chooser = chooser_ ? *chooser_ : desktop;
  std::string path;
  // A dismissed chooser leaves the name and separator untouched.
  if (!chooser.Choose(choice, &path)) return false;
  // Applies to saving only: "trace" becomes "trace.csv", while "trace.txt" keeps its extension.
  if (!open && std::filesystem::path(path).extension().empty()) path += ".csv";
  fileName_->setText(QString::fromStdString(path));
  // A .csv name selects comma without asking, unlike the click on the second format, which asks
  // first.
  if (NamesCsvFile(path)) SetSeparator(0);
  return true;
}

// checkedId is -1 while no button is checked, and that counts as comma.
int TraceFileDialog::Separator() const { return separators_->checkedId() < 0 ? 0 : separators_->checkedId(); }

void TraceFileDialog::SetSeparator(int index) {
  // An index with no button, such as an unexpected stored value, leaves the selection as it is.
  if (QAbstractButton* b = separators_->button(index)) b->setChecked(true);
}

PlotLoadTraceDialog::PlotLoadTraceDialog(TraceLoadChoices& choices, QWidget* parent)
    : TraceFileDialog("Load Plot Trace", parent), choices_(choices) {
  AddFileRow("Load from file:",
             "To load a trace from a file enter the filename and\nchoose the appropriate formatting option.");
  AddSeparators("Space or Tab separated", "example\n10.0   -95.6\n12.2   -97.8");
  auto* group = new QGroupBox(QStringLiteral("First line is:"), this);
  Place(group, 7, 104, 265, 62);
  firstLine_ = new QButtonGroup(this);
  const char* names[] = {"Data", "Titles - ignore", "Num Points Following"};
  const char* examples[] = {"10.0,  -95.6\n12.2,  -97.8", "Freq,  Phase Noise\n10.0,  -95.6\n12.2,  -97.8",
                            "201\n10.0,  -95.6\n12.2,  -97.8"};
  const int ids[] = {3531, 3080, 3081};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(names[i]), this);
    // Columns are 84 units apart, so the buttons start at 14, 98 and 182, with each example 10
    // units further in.
    Place(radio, 14 + 84 * i, 116, 86, 10);
    // The loop index is the stored firstLine value: 0 for data, 1 for titles, 2 for a point count.
    // The order of names, examples and ids must therefore stay in step with it.
    firstLine_->addButton(radio, i);
    controls_[ids[i]] = radio;
    AddLabel(examples[i], 24 + 84 * i, 128, 76, 34);
  }
  AddButtons(172);
  fileName_->setText(QString::fromStdString(choices_.fileName));
  SetSeparator(choices_.separator);
  if (QAbstractButton* b = firstLine_->button(choices_.firstLine)) b->setChecked(true);
  // The cast relies on AddFileRow having stored a QPushButton under this number.
  connect(static_cast<QPushButton*>(controls_[3461]), &QPushButton::clicked, this, [this] { Browse(true); });
}

void PlotLoadTraceDialog::accept() {
  choices_.fileName = fileName_->text().toStdString();
  choices_.separator = Separator();
  choices_.firstLine = firstLine_->checkedId() < 0 ? 0 : firstLine_->checkedId();
  QDialog::accept();
}

PlotSaveTraceDialog::PlotSaveTraceDialog(TraceSaveChoices& choices, QWidget* parent)
    : TraceFileDialog("Save Plot Data to CSV file", parent), choices_(choices) {
  AddFileRow(
      "Save to file:",
      "To save the plot data to a file enter the filename and\nchoose the appropriate formatting option.");
  AddSeparators("Tab separated", "example\n10.0   -95.6\n12.2   -97.8");
  components_ = new QCheckBox(QStringLiteral("Include Components"), this);
  Place(components_, 14, 108, 110, 10);
  controls_[3532] = components_;
  AddLabel("example\n10.0,  -95.6,  -100.5\n12.2,  -97.8,  -107.6", 24, 120, 110, 26);
  titles_ = new QCheckBox(QStringLiteral("First Row is Titles "), this);
  Place(titles_, 140, 108, 110, 10);
  controls_[3533] = titles_;
  AddLabel("example:\nFreq,  Total,  VCO\n10.0,  -95.6,  -100.5\n12.2,  -97.8,  -107.6", 150, 120, 108, 34);
  AddButtons(160);
  fileName_->setText(QString::fromStdString(choices_.fileName));
  SetSeparator(choices_.separator);
  components_->setEnabled(choices_.hasComponents);
  // Without component data the box is greyed and shown unchecked even if the stored choice was on;
  // accept applies the same condition, so false is then written back.
  components_->setChecked(choices_.hasComponents && choices_.includeComponents);
  titles_->setChecked(choices_.firstRowTitles);
  connect(static_cast<QPushButton*>(controls_[3461]), &QPushButton::clicked, this, [this] {
    // Taken from the field after Browse has finished with it, so accept compares exactly the text
    // the field was given. Editing the name afterwards makes the two differ and brings the replace
    // question back.
    if (Browse(false)) browsed_ = fileName_->text().toStdString();
  });
}

void PlotSaveTraceDialog::accept() {
  const std::string name = fileName_->text().toStdString();
  // The browse dialog asked about an existing file already; a typed name is asked about here.
  std::error_code ec;
  // The error_code overload returns false instead of throwing when the path cannot be examined, so
  // such a name goes through without a question.
  if (name != browsed_ && std::filesystem::exists(name, ec)) {
    platform::MessageBox box;
    box.text = "\"" + name + "\" already exists.\nDo you want to replace it?";
    box.buttons = platform::MessageButtons::OkCancel;
    // Any answer but OK keeps the dialog open, with the caller's choices still unwritten.
    if (platform::ShowMessageBox(box) != platform::MessageAnswer::Ok) return;
  }
  choices_.fileName = name;
  choices_.separator = Separator();
  choices_.includeComponents = choices_.hasComponents && components_->isChecked();
  choices_.firstRowTitles = titles_->isChecked();
  QDialog::accept();
}

void InstallTraceFileDialogs(QWidget* parent) {
  // The dialog lives only for this call and edits the caller's choices in place. The captured
  // parent must outlive the installed runner.
  SetLoadTraceRunner([parent](TraceLoadChoices& choices) {
    PlotLoadTraceDialog dialog(choices, parent);
    return dialog.exec() == QDialog::Accepted;
  });
  SetSaveTraceRunner([parent](TraceSaveChoices& choices) {
    PlotSaveTraceDialog dialog(choices, parent);
    return dialog.exec() == QDialog::Accepted;
  });
}
