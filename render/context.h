// Everything the renderer keeps for the run: the back buffer and the images and drawing objects
// it loaded. Held in one place so that a new run starts from it afresh with one reset.
#pragma once

#include "render/loaded_graphics.h"
#include "render/renderer.h"

namespace render {

struct RenderContext {
    BackBuffer backBuffer;
    LoadedGraphics graphics;
};

RenderContext& renderContext();
// Forgets everything: no back buffer, nothing loaded. What was loaded belongs
// to the platform's drawing objects, which the platform's own reset forgets.
void resetRender();

}  // namespace render
