// CConfigDialog: layout in dialog units, the drawing shown on a sheet of its own, growing to fit it,
// and OK that commits and then asks the configuration whether it may close.
#include "wizard/CConfigDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <climits>

#include "app/YADrawingWindow.h"
#include "platform/core/HelpSink.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/DialogUnits.h"
#include "schematic/DrawObject.h"
#include "schematic/YADrawing.h"
#include "schematic/YASubSchematic.h"
#include "wizard/ConfigDialogSize.h"
#include "wizard/DialogItems.h"

namespace {

// The parent owns the button, so callers keep a plain pointer. The rectangle is in pixels, already
// converted from dialog units. Qt turns autoDefault on for buttons inside a QDialog, which is why
// it has to be cleared here.
QPushButton* Button(QWidget* parent, const char* text, int id, const QRect& r) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  SetDialogItemId(button, id);
  button->setGeometry(r);
  // Enter belongs to the drawing's fields, never to a default button.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

}  // namespace

// Builds only the fixed controls. The drawing and its window wait for OnInitDialog, because the
// wizard mode and the configuration are set after construction. Coordinates are dialog units
// scaled by the font and keep a margin of 7: Help ends at 364 + 49 = 413 of 420 across and at 194
// + 14 = 208 of 215 down.
CConfigDialog::CConfigDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Dialog"));
  const platform::gui::DialogUnits du(font());
  auto rect = [&du](int x, int y, int w, int h) { return QRect(du.X(x), du.Y(y), du.X(w), du.Y(h)); };
  resize(du.X(420), du.Y(215));
  placeholder_ = new QLabel(QStringLiteral("Static"), this);
  SetDialogItemId(placeholder_, kPlaceholderId);
  placeholder_->setGeometry(rect(7, 7, 406, 150));
  message_ = new QLabel(this);
  SetDialogItemId(message_, kMessageId);
  message_->setGeometry(rect(7, 162, 245, 46));
  message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  message_->setWordWrap(true);
  choose_ = Button(this, "Choose Standard Config", kChooseId, rect(314, 162, 99, 14));
  ok_ = Button(this, "OK", kOkId, rect(260, 194, 49, 14));
  cancel_ = Button(this, "Cancel", kCancelId, rect(312, 194, 49, 14));
  help_ = Button(this, "Help", kHelpId, rect(364, 194, 49, 14));
  connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });
  connect(help_, &QPushButton::clicked, this, [this] { OnHelp(); });
  connect(choose_, &QPushButton::clicked, this, [this] { OnChoose(); });
}

CConfigDialog::~CConfigDialog() {
  // The window lets go of the drawing before the drawing goes.
  if (window_) window_->SetDrawing(nullptr);
}

// Initialises before Qt shows the dialog, so the growth to fit is settled by then. showEvent
// covers a plain show(); after exec its call finds initialised_ set and does nothing.
int CConfigDialog::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CConfigDialog::showEvent(QShowEvent* event) {
  OnInitDialog();
  QDialog::showEvent(event);
}

void CConfigDialog::OnInitDialog() {
  if (initialised_) return;
  initialised_ = true;
  if (wizardMode_) {
    ok_->setText(QStringLiteral("Next >"));
    cancel_->setText(QStringLiteral("< Back"));
  }
  // The layout as it stands before any growth. resizeEvent measures from these rectangles and not
  // from the last size, so repeated resizing does not drift. They must be taken before the resize
  // at the end of the fitting step.
  initialClient_ = size();
  okRect_ = ok_->geometry();
  cancelRect_ = cancel_->geometry();
  helpRect_ = help_->geometry();
  chooseRect_ = choose_->geometry();
  placeholderRect_ = placeholder_->geometry();
  messageRect_ = message_->geometry();
  if (configuration_ && configuration_->hideChooser) choose_->hide();

  drawing_ = std::make_unique<YADrawing>();
  window_ = new YADrawingWindow(this);
  SetDialogItemId(window_, kDrawingWindowId);
  // The drawing window takes over the placeholder's place, and stays below the message label in
  // the stacking order.
  window_->setGeometry(placeholderRect_);
  window_->stackUnder(message_);
  placeholder_->setEnabled(false);
  placeholder_->hide();
  window_->SetDrawing(drawing_.get());
  window_->SetFormMode(true);
  window_->show();
  window_->setEnabled(true);

  if (configuration_) {
    // The host comes first, so that the range messages and the Next state of the first recompute show.
    configuration_->SetHost(this);
    configuration_->Initialise();
    setWindowTitle(QString::fromStdString(configuration_->GetTitle()));
    configuration_->Attach(this);
    // extent_ is set only by ShowSubSchematic, which the configuration reaches through the surface
    // given to Attach. Until then it is a default QSize of -1 by -1, which this test rejects,
    // leaving the dialog at its laid-out size.
    if (configuration_->AutoSize() && extent_.width() > 0 && extent_.height() > 0) {
      const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
      // With no screen to ask, the area is so large that it sets no practical limit.
      const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, INT_MAX / 2, INT_MAX / 2);
      const ConfigDialogSize target =
          GrowToFit(width(), height(), placeholderRect_.width(), placeholderRect_.height(), extent_.width(),
                    extent_.height(), area.width(), area.height());
      if (target.width > 0 && target.height > 0) resize(target.width, target.height);
    }
  }
  window_->setFocus();
}

void CConfigDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Before initialisation the saved rectangles are empty, and applying them would collapse the
  // controls.
  if (!initialised_) return;
  // If the dialog is 100 wider and 40 taller than at the start, the buttons move by (100, 40), the
  // drawing window gains 100 by 40, and the message moves down 40 and widens by 100 at the same
  // height.
  const int dx = width() - initialClient_.width();
  const int dy = height() - initialClient_.height();
  ok_->setGeometry(okRect_.translated(dx, dy));
  cancel_->setGeometry(cancelRect_.translated(dx, dy));
  help_->setGeometry(helpRect_.translated(dx, dy));
  choose_->setGeometry(chooseRect_.translated(dx, dy));
  if (window_) window_->setGeometry(placeholderRect_.adjusted(0, 0, dx, dy));
  message_->setGeometry(messageRect_.adjusted(0, dy, dx, dy));
  update();
}

void CConfigDialog::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape close nothing: the fields of the drawing take them.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      // Handled here, the key never reaches QDialog, whose own handler rejects the dialog on
      // Escape.
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void CConfigDialog::focusInEvent(QFocusEvent* event) {
  QDialog::focusInEvent(event);
  if (window_) window_->setFocus();
}

// Outside wizard mode the request is ignored and OK stays enabled; errors are then reported by
// ValidateForClose when OK is pressed.
void CConfigDialog::EnableNext(bool on) {
  if (wizardMode_) ok_->setEnabled(on);
}

// A null list clears the message just as an empty one does. Lines "a" and "b" are kept as "a\r\nb"
// for MessageText(), while the label gets a plain "\n" between them.
void CConfigDialog::SetMessageText(const std::vector<std::string>* lines) {
  messageText_.clear();
  if (lines)
    for (std::size_t i = 0; i < lines->size(); ++i) messageText_ += (i ? "\r\n" : "") + (*lines)[i];
  QString shown = QString::fromStdString(messageText_);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  message_->setText(shown);
}

void CConfigDialog::ShowSubSchematic(const YASubSchematic& sub) {
  // Nothing can be shown before OnInitDialog. It creates the drawing and the window together, so a
  // drawing here means window_ is set too.
  if (!drawing_) return;
  drawing_->AddCopiesOf(sub, true);
  // The fields are collected again and the drawing centred.
  window_->SetFormMode(true);
  window_->Recentre();
  QSize extent;
  // If the window cannot measure the drawing, the previous extent is kept.
  if (window_->GetDrawingSize(&extent)) extent_ = extent;
  Repaint();
}

bool CConfigDialog::ProcessNamedTextRequest(NamedTextRequest& request) {
  return drawing_ && drawing_->ProcessNamedTextRequest(request);
}

// Returns 0 when there is no drawing yet, as ProcessNamedTextRequest returns false.
int CConfigDialog::ApplyCommandToAll(int code, void* argument) {
  return drawing_ ? drawing_->ApplyCommandToAll(code, argument) : 0;
}

void CConfigDialog::Repaint() {
  if (window_) window_->update();
}

void CConfigDialog::EditField(int viewId) {
  if (window_) window_->BeginEditField(viewId);
}

void CConfigDialog::SetListener(YAUpdateSource* listener) {
  if (window_) window_->SetListener(listener);
}

// Without a configuration there is nothing to check and the dialog may close. Otherwise all errors
// go into one box, one per line, and focus returns to the drawing so the user can correct the
// fields.
bool CConfigDialog::ValidateForClose() {
  if (!configuration_) return true;
  std::vector<std::string> errors;
  if (configuration_->Validate(errors)) return true;
  std::string text;
  for (std::size_t i = 0; i < errors.size(); ++i) text += (i ? "\r\n" : "") + errors[i];
  platform::MessageBox box;
  box.text = text;
  box.caption = kErrorCaption;
  box.icon = platform::MessageIcon::Error;
  platform::ShowMessageBox(box);
  if (window_) window_->setFocus();
  return false;
}

void CConfigDialog::OnOk() {
  // Commit comes before validation and also runs when validation then keeps the dialog open, so
  // each press of OK commits again.
  if (configuration_) configuration_->Commit();
  if (ValidateForClose()) accept();
}

void CConfigDialog::OnHelp() {
  // A helpId of 0 or below means no topic and shows nothing. Focus still goes back to the drawing,
  // since the click may have moved it to the button.
  if (configuration_ && configuration_->helpId > 0)
    platform::CurrentHelpSink().ShowHelp(configuration_->helpId);
  if (window_) window_->setFocus();
}

void CConfigDialog::OnChoose() {
  if (configuration_) configuration_->ChooseStandardConfig();
  if (window_) window_->setFocus();
}
