/*
 * Gives a character glyph's text and font type from its code.
 */
#include "src/font/CKvCharGlyph.h"

void CKvCharGlyph::GetText(std::u16string& text) {
    text.assign(1, m_wCode);
}

int CKvCharGlyph::GetCharType() const {
    return m_wCode <= 256 || m_wCode == 0x2205 ? 2 : 1;
}
