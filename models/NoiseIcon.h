// NoiseIcon: the noise on/off icon a component keeps in its own row, apart from its parameters' cells.
#pragma once

#include <cstdint>

#include "dataflow/YAStringSource.h"

class EdListRow;
class EdListSubItem;
class ELIconSubItem;

// Clicks on the icon reach the owner as Notify(kId, 2, arg), as if the icon were a parameter with id 2.
class NoiseIcon : public YAStringSource {
 public:
  static constexpr int kId = 2;

  explicit NoiseIcon(YAUpdateSource* owner) : owner_(owner) {}
  ~NoiseIcon() override;

  // Adds the icon cell to the row (the row owns it), showing the image for the switch.
  void Create(EdListRow* row, bool noiseOff);
  void SetNoiseOff(bool noiseOff);
  // Shown icons take clicks; hidden ones do not.
  void Show(bool show);
  ELIconSubItem* GetCell() const { return cell_; }

  // A click: flips the owner's noise-off bit and shows the new state.
  void Toggle(std::uint32_t& flags, std::uint32_t noiseOffBit);
  // Broadcast 101: shown while individual noise control is on; switched off, the noise is on again.
  void OnNoiseControl(int on, std::uint32_t& flags, std::uint32_t noiseOffBit);

  int Notify(int tag, int code, int arg) override;
  void OnListCellDeleted(EdListSubItem* cell) override;

 private:
  YAUpdateSource* owner_;          // not owned
  ELIconSubItem* cell_ = nullptr;  // not owned: the row owns it and says when it goes
};
