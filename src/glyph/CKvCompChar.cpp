#include "src/glyph/CKvCompChar.h"

bool CKvCompChar::HitTest(const double& x, const double& y) {
    return CKvGlyph::HitTest(x, y);
}

void CKvCompChar::GetText(std::u16string& text) {
    text.assign(m_sSourceText.View());
}

CKvGlyph* CKvCompChar::RightDoor(const bool& enter) {
    return m_byOpen == 1 ? CKvGlyphComp::RightDoor(enter) : this;
}

CKvGlyph* CKvCompChar::LeftDoor(const bool& enter) {
    return m_byOpen == 1 ? CKvGlyphComp::LeftDoor(enter) : this;
}

CKvGlyph* CKvCompChar::UpDoor(const double&, const bool&) {
    return this;
}

CKvGlyph* CKvCompChar::DownDoor(const double&, const bool&) {
    return this;
}

bool CKvCompChar::GetItemListByPos(const double& x, const double& y, std::list<CKvGlyph*>& items) {
    if (!HitTest(x, y))
        return false;
    items.push_back(this);
    return true;
}

void CKvCompChar::Compose(int, double, double) {}
