// Runs arbitrary bytes through the SHX shape interpreter as one shape (name, 0, program): every operand read
// stays inside the bytes, scales of 0 divide nothing, and the run ends.
#include "src/glyph/CKvShapeCharGlyph.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536)
        return 0;
    CKvShapeCharGlyph glyph;
    glyph.RunShapeProgram(data, static_cast<int>(size));
    return 0;
}
