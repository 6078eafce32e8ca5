// The four shaded sphere images and the shading they share with the icon.
#pragma once

#include "image.h"
#include "quantize.h"

namespace images {

struct SphereStyle {
    Rgb light;               // the sphere's own color where it is lit
    Rgb shadow;              // the color it turns toward in the dark band
    double secondLight;      // strength of the lower-right light, 1 as bright as the first
    int tableEntries;        // size of the color table
    bool keyBottomPixel;     // column 5 of row 19 is transparent as well
    Rgb8 rimAnchor;          // the color of the rim's darkest pixels
    Rgb8 tile = TILE_COLOR;  // the tile the rim shades into
};

const SphereStyle& whiteSphere();
const SphereStyle& redSphere();
const SphereStyle& greenSphere();
const SphereStyle& blueSphere();

// Lit color of the sphere at (u, v), in radii from its centre, x right and y down.
Rgb shadeSphere(const SphereStyle& style, double u, double v);

// A size x size sphere before quantisation: KEY_COLOR outside the disc, the rim shading into
// the style's tile, and the darkest rim pixels pinned to color 0 of the table (the style's anchor).
PinnedPicture shadeSpherePicture(const SphereStyle& style, int size);

// The 20 x 20 image: KEY_COLOR in the four corners, a rim shading into TILE_COLOR, mirror
// symmetric about the diagonal from the top-left corner.
IndexedImage drawSphere(const SphereStyle& style);

}  // namespace images
