// ConfigDialogSize: the grown size of the configuration dialog.
#include "wizard/ConfigDialogSize.h"

#include <algorithm>

ConfigDialogSize GrowToFit(int dialogWidth, int dialogHeight, int placeholderWidth, int placeholderHeight,
                           int extentWidth, int extentHeight, int screenWidth, int screenHeight) {
  // The cap is applied before the growth is worked out: extent 800 on a 1000 screen gives min(840,
  // 900) = 840, and with a placeholder of 500 a 600 dialog becomes 940.
  const int cx = std::min(extentWidth + 40, screenWidth * 9 / 10);
  const int cy = std::min(extentHeight + 10, screenHeight * 9 / 10);
  ConfigDialogSize size;
  size.width = cx - placeholderWidth > 0 ? dialogWidth + (cx - placeholderWidth) : dialogWidth;
  size.height = cy - placeholderHeight > 0 ? dialogHeight + (cy - placeholderHeight) : dialogHeight;
  return size;
}
