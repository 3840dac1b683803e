// ConfigDialogSize: how far the configuration dialog grows to show its whole drawing.
#pragma once

struct ConfigDialogSize {
  int width = -1;
  int height = -1;
};

// The dialog only grows: the drawing's extent (pixels) with a margin of 40 across and 10 down, at most
// nine tenths of the screen each way, replaces the placeholder's size in the dialog's.
ConfigDialogSize GrowToFit(int dialogWidth, int dialogHeight, int placeholderWidth, int placeholderHeight,
                           int extentWidth, int extentHeight, int screenWidth, int screenHeight);
