// The platform layer in one include: drawing, text, resources, windows, dialogs and the shell.
// Nothing above platform/ includes a backend's or a host library's headers.
#pragma once

#include "platform/drawing/graphics.h"
#include "platform/drawing/resources.h"
#include "platform/drawing/text.h"
#include "platform/drawing/types.h"
#include "platform/host/backend.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/shell.h"
#include "platform/windows/window.h"
