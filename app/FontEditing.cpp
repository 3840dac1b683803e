// The font-editing sequence: name choice, font dialog, heights between logical units and screen pixels.
#include "app/FontEditing.h"

#include <QFontDialog>
#include <QGuiApplication>
#include <QScreen>

#include "app/YAFontManager.h"
#include "platform/core/MessageSink.h"
#include "platform/gui/ChooseName.h"

namespace {

// Lets the user pick a font role by name, edits its font in Qt's dialog and writes the result into
// the manager's entry. Heights are stored in logical units, so they become pixels of the parent's
// screen for the dialog and are turned back with the same dpi. Without fonts, on a cancel or with
// nothing changed the entry stays as it was and the result is false.
int ScreenPixelsPerInch(const QWidget* parent) {
  const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  return screen ? static_cast<int>(screen->logicalDotsPerInchY() + 0.5) : 96;
}

}  // namespace

bool EditFonts(YAFontManager& fonts, QWidget* parent, const std::function<void(QDialog&)>& hook) {
  if (fonts.Entries().empty()) {
    platform::ShowMessageBox("No Fonts to edit");
    return false;
  }
  platform::gui::CChooseName choose(parent);
  for (const YAFontManager::Entry& e : fonts.Entries()) choose.names.push_back(e.name);
  if (hook) hook(choose);
  if (choose.exec() != QDialog::Accepted || choose.choice.empty()) return false;
  YAFontManager::Entry* entry = fonts.FindByName(choose.choice);
  if (!entry) return false;

  const int dpi = ScreenPixelsPerInch(parent);
  const FontDescription& font = entry->font;
  QFont start(QString::fromStdString(font.ToFont().family));
  // The sign of the height is dropped, and Qt needs a pixel size above 0, hence the minimum of 1.
  start.setPixelSize(std::max(1, std::abs(LogicalToPixels(font.height, dpi))));
  // A weight of 0 counts as 400; others are held between 100 and 900.
  start.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight == 0 ? 400 : font.weight, 100, 900)));
  start.setItalic(font.italic != 0);
  QFontDialog dialog(start, parent);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  if (hook) hook(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;

  // A font sized in points has a pixel size of -1 and is converted: 12 points at 96 dpi give 16
  // pixels.
  const QFont chosen = dialog.selectedFont();
  // The dialog states sizes in points.
  const int chosenPixels =
      chosen.pixelSize() > 0 ? chosen.pixelSize() : static_cast<int>(chosen.pointSizeF() * dpi / 72.0 + 0.5);
  // Compared with the starting font in pixels, so rounding in the height conversion does not pass
  // for a change.
  if (chosenPixels == start.pixelSize() && chosen.italic() == start.italic() &&
      chosen.weight() == start.weight() && chosen.family() == start.family())
    return false;
  // Copied from the entry so that fields the dialog does not offer survive.
  FontDescription picked = entry->font;
  picked.height = PixelsToLogical(chosenPixels, dpi);
  picked.weight = chosen.weight();
  picked.italic = chosen.italic() ? 1 : 0;
  picked.faceName = chosen.family().toStdString();
  if (picked.faceName.size() >= FontDescription::kFaceSize)
    picked.faceName.resize(FontDescription::kFaceSize - 1);
  entry->font = picked;
  platform::ShowMessageBox("Font Changed");
  return true;
}
