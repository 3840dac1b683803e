// Drawing a parameter row's icon cell, and the images of the parameter list.
#pragma once

#include "dataflow/EdListRow.h"
#include "platform/core/DrawContext.h"
#include "platform/gui/ImageList.h"

// The list's images in the order of ELIconImage: switch off, switch on, noise off, noise on.
platform::gui::ImageList ParameterIcons(int size, double pixelRatio = 1.0);

// The cell draws its image into its rectangle while shown, and nothing else.
void PaintIconCell(platform::DrawContext& dc, const ELIconSubItem& cell,
                   const platform::gui::ImageList& images, const platform::LogicalRect& rect);
