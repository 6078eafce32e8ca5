// The platform layer in one include: drawing, text, resources, windows, dialogs and the shell.
// Nothing above platform/ includes a backend's or a host library's headers.
#pragma once

#include "platform/backend.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/types.h"
#include "platform/window.h"
