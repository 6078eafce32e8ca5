// A picture of the images for the README: the title and the banner as the screen shows them,
// over the background, and the four spheres on tile green, all magnified.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "image.h"

namespace images {

bool writePreview(const std::string& pngPath, const std::vector<std::pair<std::string, IndexedImage>>& bitmaps);

}  // namespace images
