// The reset of drawing's context.
#include "platform/drawing/drawing_context.h"

#include "platform/drawing/graphics.h"

namespace platform {

void resetDrawing() { drawingContext() = DrawingContext{}; }

}  // namespace platform
