// Glyphs for the glyph engine's tests: a composite character of a given kind (the kinds themselves are built
// elsewhere), a glyph that can be copied, and a glyph that logs its repairs.
#pragma once

#include "src/glyph/CKvCompChar.h"

#include <string>
#include <vector>

class KvTestCompChar : public CKvCompChar {
public:
    explicit KvTestCompChar(int kind = COMPCHAR_FRACTION) : m_iKind(kind) {}
    int GetCompCharType() const override { return m_iKind; }
    // As the kinds draw: the children while the composite is open, then the selection box.
    void Draw(IKvGiDevice* device) override {
        m_byOpen = 1;
        CKvGlyphComp::Draw(device);
        m_byOpen = 0;
        CKvGlyph::Draw(device);
    }

private:
    int m_iKind;
};

// A leaf glyph whose Copy gives an equal glyph with the same overrides.
class KvTestCopyGlyph : public CKvGlyph {
public:
    KvTestCopyGlyph() = default;
    CKvGlyph* Copy() override;
};

// A leaf glyph that appends its name to a shared log whenever it is repaired.
class KvTestRepairGlyph : public CKvGlyph {
public:
    KvTestRepairGlyph(std::string name, std::vector<std::string>* log)
        : m_Name(std::move(name)), m_pLog(log) {}
    void Repair() override { m_pLog->push_back(m_Name); }

private:
    std::string m_Name;
    std::vector<std::string>* m_pLog;
};
