// Runs arbitrary bytes through the font engine's file readers: the first byte chooses the reader, the rest is
// the file. Shape-font headers go through the three tests and the indexing of every layout; configuration
// files through BigFont.ini, FontCharXIntDef and ShxFileInfo; font 'name' tables through their record parser.
#include "src/font/engine/CKvFontCfgFile.h"
#include "src/font/engine/CKvShxFontFile.h"
#include "src/font/engine/CUniqueFontNameGetter.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::span<const BYTE> file(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        const CKvShxMemorySource src(file);
        CKvShxFontFile::IsBigFont(src);
        CKvShxFontFile::TestEFont(src);
        for (int type : {SHAPEFONT_SHAPES, SHAPEFONT_BIGFONT, SHAPEFONT_UNIFONT}) {
            ShapeFontState state;
            if (CKvShxFontFile::Index(src, type, state)) {
                CKvShxFontFile::BuildMetric(state);
                // The shape reader's buffer is the largest length: it must lie inside the file.
                if (static_cast<std::size_t>(state.m_lMaxShapeLength) > file.size())
                    __builtin_trap();
            }
        }
        break;
    }
    case 1: {
        const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
        std::map<CString, int> classes;
        std::map<CString, double> factors;
        CKvFontCfgFile::ParseBigFontIni(text, classes);
        CKvFontCfgFile::ParseCharXIntDef(text, factors);
        std::vector<ShxFileInfoEntry> entries;
        CKvFontCfgFile::DecodeShxFileInfo(file, entries);
        break;
    }
    default:
        CUniqueFontNameGetter::ParseNameTable(file);
        break;
    }
    return 0;
}
