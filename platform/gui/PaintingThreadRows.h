// How many rows a raster blend may span and still be done on the painting thread.
#pragma once

namespace platform::gui {

// The raster engine hands a blend of 96 spans or more to its thread pool, where waking the threads
// costs more than the work. A band of this many rows stays on the painting thread even where the clip
// splits each row in two (a view painted around its opaque children).
constexpr int kRowsOnPaintingThread = 47;

}  // namespace platform::gui
