// Everything the renderer keeps for the run: the back buffer, the images and drawing objects
// it loaded, and what the back buffer's picture was drawn from. Held in one place so that a new
// run starts from it afresh with one reset.
#pragma once

#include <cstdint>
#include <vector>

#include "render/frame_record.h"
#include "render/loaded_graphics.h"
#include "render/renderer.h"

namespace render {

struct RenderContext {
    BackBuffer backBuffer;
    LoadedGraphics graphics;
    FrameRecord record;
    // Storage each frame uses again: the inputs of the state it is given, the tiles to redraw.
    FrameInputs next;
    std::vector<std::int32_t> changed;
};

RenderContext& renderContext();
// Forgets everything: no back buffer, nothing loaded, nothing drawn. What was loaded belongs
// to the platform's drawing objects, which the platform's own reset forgets.
void resetRender();

}  // namespace render
