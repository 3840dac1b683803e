// The desktop message sink: buttons, icon, caption and the Help button routed to the help sink.
#include "platform/gui/MessageBoxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <vector>

#include "platform/core/HelpSink.h"

namespace platform::gui {

namespace {

// Shows an engine message as a modal QMessageBox and turns the pressed button back into the
// engine's answer. Show gets the button set as a list of button and answer pairs, adds the buttons
// in that order, runs the box, then searches the same list for the button that was clicked. A
// press that matches no pair ends in CautiousAnswer.
struct ButtonAnswer {
  QMessageBox::StandardButton button;
  MessageAnswer answer;
};

// The first pair is also the default button, so order matters: YesNo makes Yes the one Enter
// presses.
std::vector<ButtonAnswer> ButtonsOf(MessageButtons buttons) {
  using B = QMessageBox;
  switch (buttons) {
    case MessageButtons::Ok:
      return {{B::Ok, MessageAnswer::Ok}};
    case MessageButtons::OkCancel:
      return {{B::Ok, MessageAnswer::Ok}, {B::Cancel, MessageAnswer::Cancel}};
    case MessageButtons::YesNo:
      return {{B::Yes, MessageAnswer::Yes}, {B::No, MessageAnswer::No}};
    case MessageButtons::YesNoCancel:
      return {{B::Yes, MessageAnswer::Yes}, {B::No, MessageAnswer::No}, {B::Cancel, MessageAnswer::Cancel}};
    case MessageButtons::RetryCancel:
      return {{B::Retry, MessageAnswer::Retry}, {B::Cancel, MessageAnswer::Cancel}};
    case MessageButtons::AbortRetryIgnore:
      break;
  }
  // Kept outside the switch so that every path returns a non-empty list; Show calls front() on it.
  return {
      {B::Abort, MessageAnswer::Abort}, {B::Retry, MessageAnswer::Retry}, {B::Ignore, MessageAnswer::Ignore}};
}

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

}  // namespace

MessageAnswer DesktopMessageSink::Show(const MessageBox& box) {
  QWidget* parent = parent_ ? parent_ : QApplication::activeWindow();
  QMessageBox m(parent);
  // A box that names no caption carries the running program's own name, as its windows do.
  m.setWindowTitle(box.caption.empty() ? QGuiApplication::applicationDisplayName()
                                       : QString::fromStdString(box.caption));
  m.setText(QString::fromStdString(box.text));
  m.setIcon(IconOf(box.icon));
  const std::vector<ButtonAnswer> buttons = ButtonsOf(box.buttons);
  for (const ButtonAnswer& b : buttons) m.addButton(b.button);
  m.setDefaultButton(buttons.front().button);
  // Qt takes a lone button for Escape by itself, but the Help button added below makes two, so it
  // is named here.
  if (buttons.size() == 1) m.setEscapeButton(buttons.front().button);
  if (box.helpId != 0) {
    // A Help button of its own: the standard one would close the box.
    QPushButton* help = m.addButton(QObject::tr("&Help"), QMessageBox::HelpRole);
    // Must come before the connect below, which it would otherwise undo too.
    help->disconnect();
    const int context = box.helpId;
    QObject::connect(help, &QPushButton::clicked, [context] { CurrentHelpSink().ShowHelp(context); });
  }
  if (hook_) hook_(m);
  m.exec();
  // With no clicked button this is NoButton, which no list holds, so the cautious answer is
  // returned.
  const QMessageBox::StandardButton pressed = m.standardButton(m.clickedButton());
  for (const ButtonAnswer& b : buttons)
    if (b.button == pressed) return b.answer;
  return CautiousAnswer(box.buttons);
}

}  // namespace platform::gui
