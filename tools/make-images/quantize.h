// Reduces a drawn picture to an 8-bit image with a color table of an exact size.
#pragma once

#include <vector>

#include "image.h"

namespace images {

struct TableLayout {
    int entries = 256;  // size of the color table
    int keyIndex = 0;   // where KEY_COLOR sits in it
    // Colors that get entries of their own right after the key, in this order; a pixel is
    // given one of them only through Picture's `pin`, never as a nearest match.
    std::vector<Rgb8> pinned;
};

// A picture whose pixels are either key, pinned to one of the layout's pinned colors, or
// drawn; `pin[i]` is the pinned color's position or -1.
struct PinnedPicture {
    Picture picture;
    std::vector<int> pin;
    explicit PinnedPicture(Picture p) : picture(std::move(p)), pin(picture.rgb.size(), -1) {}
};

// Median cut over the drawn pixels, refined by a few rounds of nearest-centroid moves, then
// each drawn pixel takes its nearest entry (lowest index on ties). Deterministic.
IndexedImage quantize(const PinnedPicture& source, const TableLayout& layout);

}  // namespace images
