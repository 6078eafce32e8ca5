// The program icon: one tile seen close up, at 16 x 16 and 32 x 32.
#pragma once

#include "writers.h"

namespace images {

// Tile green with a half-sphere at the middle of each edge, cut off by the border: red at
// the top, white at the bottom, blue at the left, green at the right.
IconImage drawIcon(int size);

}  // namespace images
