// A picture of the images for the README: the title and the banner as the screen shows them,
// over the background, and the four spheres on tile green, all magnified; and the sheet of the
// marks.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "image.h"

namespace images {

bool writePreview(const std::string& pngPath, const std::vector<std::pair<std::string, IndexedImage>>& bitmaps);

// The marks over their spheres, a row per color and a column per diameter, six times the size,
// on the large boards' tile.
bool writeMarksPreview(const std::string& pngPath, const std::vector<std::pair<std::string, IndexedImage>>& bitmaps);

}  // namespace images
