// The program's own resources, embedded at build time (library kelvaro_resources).
#pragma once

#include "platform/drawing/types.h"

// Registers the embedded resource table on first use and returns its instance.
platform::Instance kelvaroResources();
