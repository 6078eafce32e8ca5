// The images and drawing objects loadGraphics makes, shared by the files of the renderer.
#pragma once

#include <array>

#include "platform/drawing/graphics.h"
#include "platform/drawing/sprite.h"
#include "render/sphere_art.h"

namespace render {

struct LoadedGraphics {
    platform::Bitmap* background = nullptr;
    platform::Bitmap* sphereBlue = nullptr;
    platform::Bitmap* sphereGreen = nullptr;
    platform::Bitmap* sphereRed = nullptr;
    platform::Bitmap* sphereWhite = nullptr;
    platform::Bitmap* title = nullptr;
    platform::Bitmap* win = nullptr;
    std::array<platform::Bitmap*, 8> sphereSheets{};  // by edge color
    platform::Bitmap* sphereMarks = nullptr;
    // Each sphere with its mark already over it, made from the above at loading: the four first
    // colors' own images, and every color's sheet.
    std::array<platform::Bitmap*, 4> markedImages{};
    std::array<platform::Bitmap*, 8> markedSheets{};
    // The win banner scaled to the 220 x 132 it covers, without the pixels it leaves alone.
    platform::Sprite banner;
    SpherePieces pieces;
    // Each pair one color, so that a square filled with it is one solid color, outline included;
    // the frame fills with the brushes' colors.
    platform::Brush* tileBrush = nullptr;
    platform::Pen* tilePen = nullptr;
    platform::Brush* markBrush = nullptr;
    platform::Pen* markPen = nullptr;
    platform::Brush* largeTileBrush = nullptr;
    platform::Pen* largeTilePen = nullptr;
    platform::Brush* tileLineBrush = nullptr;
    platform::Pen* tileLinePen = nullptr;
};

LoadedGraphics& loadedGraphics();

}  // namespace render
