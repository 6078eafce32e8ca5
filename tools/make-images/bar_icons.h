// The menu bar's icon buttons: Undo, Redo, Start over, Marks and Statistics, one cell each.
#pragma once

#include "image.h"

namespace images {

// The cells side by side, 24 x 25 pixels each: grey levels from white (nothing) to black (ink),
// which the bar turns into its own ink and background for each look of a button.
IndexedImage drawBarIcons();

}  // namespace images
