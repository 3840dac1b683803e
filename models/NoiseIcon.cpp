// NoiseIcon: the icon cell of a component's row and its clicks.
#include "models/NoiseIcon.h"

#include <memory>

#include "dataflow/ELVariable.h"
#include "dataflow/EdListRow.h"

// Puts a noise on/off icon into a row and passes its clicks to the owner. The row owns the cell,
// so cell_ is only borrowed: Create sets it, OnListCellDeleted clears it, and the destructor
// unbinds a cell that is still there so that it keeps no link to a destroyed icon.
NoiseIcon::~NoiseIcon() {
  if (cell_) cell_->Unbind();
}

void NoiseIcon::OnListCellDeleted(EdListSubItem* cell) {
  if (cell == cell_) cell_ = nullptr;
}

void NoiseIcon::Create(EdListRow* row, bool noiseOff) {
  if (!row) return;
  auto icon = std::make_unique<ELIconSubItem>(2);
  icon->Bind(this, kId, row);
  icon->SetImage(noiseOff ? ELIconImage::NoiseOff : ELIconImage::NoiseOn, 0);
  ELIconSubItem* cell = icon.get();
  // The raw pointer is taken before the move and kept only if the row accepts the cell.
  if (row->AddSubItem(std::move(icon))) cell_ = cell;
}

void NoiseIcon::SetNoiseOff(bool noiseOff) {
  if (cell_) cell_->SetImage(noiseOff ? ELIconImage::NoiseOff : ELIconImage::NoiseOn, 1);
}

void NoiseIcon::Show(bool show) {
  if (!cell_) return;
  cell_->SetShown(show ? 1 : 0);
  cell_->SetActive(show ? 1 : 0);
  cell_->Redraw();
}

int NoiseIcon::Notify(int tag, int code, int arg) {
  if (tag != kId || !owner_) return 0;
  return owner_->Notify(kId, code, arg);
}

void NoiseIcon::Toggle(std::uint32_t& flags, std::uint32_t noiseOffBit) {
  flags ^= noiseOffBit;
  SetNoiseOff((flags & noiseOffBit) != 0);
}

void NoiseIcon::OnNoiseControl(int on, std::uint32_t& flags, std::uint32_t noiseOffBit) {
  if (!on) {
    flags &= ~noiseOffBit;
    SetNoiseOff(false);
  }
  Show(on != 0);
}
