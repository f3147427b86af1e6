/*
 * Stores a run's text with its length and takes its font type from the first character.
 */
#include "src/font/CKvStringGlyph.h"

void CKvStringGlyph::GetText(std::u16string& text) {
    text.assign(m_sText.View());
}

void CKvStringGlyph::SetString(CString text) {
    m_sText = text;
    m_lLength = m_sText.GetLength();
}

int CKvStringGlyph::GetCharType() const {
    return m_sText.IsEmpty() || m_sText[0] <= 256 ? 2 : 1;
}
