// KvGlyphPool, the memory of the glyph objects: the thread's kept blocks of the platform (KvBlockPool), which
// the objects of the ATL layer share, so that a thread keeps one set of blocks by size.
#pragma once

#include "platform/com/KvBlockPool.h"

using KvGlyphPool = KvBlockPool;
