// Moved to the glyph model.
#pragma once

#include "src/glyph/CKvCompositor.h"
