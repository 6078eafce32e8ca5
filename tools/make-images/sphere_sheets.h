// The eight sphere colors, each as a sheet of its sphere at every size the grid draws, and
// the sheet of their marks.
#pragma once

#include <vector>

#include "image.h"
#include "spheres.h"

namespace images {

// The style of edge color 0 to 7 in the sheets, shading into the large boards' tile.
SphereStyle sheetStyleOf(int color);

// The sheets of the eight edge colors, which share one map of indices and differ only in
// their color tables, and the marks sheet, laid out as resources/sphere_sheet.h says.
std::vector<IndexedImage> drawSphereSheets();
IndexedImage drawMarksSheet();

}  // namespace images
