// What drawing keeps for the run: the live drawing objects. Held in one place so that a new run starts from it afresh with resetDrawing().
// The registered resource modules are not in it: like code loaded into the process, a module
// stays registered for the process's life, so the instances handed out stay valid.
#pragma once

#include "platform/drawing/graphics/live_set.h"

namespace platform {

struct DrawingContext {
    Registry objects;
};

// Asked on every drawing call: inline, one guarded static.
inline DrawingContext& drawingContext() {
    static DrawingContext context;
    return context;
}

inline Registry& registry() { return drawingContext().objects; }

}  // namespace platform
