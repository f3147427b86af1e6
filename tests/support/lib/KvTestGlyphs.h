// Glyphs for the glyph engine's tests: a composite character of a given kind (the kinds themselves are built
// elsewhere), a glyph that can be copied, a glyph that logs its repairs, and character glyphs of fixed
// metrics, so that layout is tested without fonts.
#pragma once

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvCompChar.h"
#include "src/glyph/KvCompCharFaces.h"

#include <string>
#include <vector>

class KvTestCompChar : public CKvCompChar {
public:
    explicit KvTestCompChar(int kind = COMPCHAR_FRACTION) : m_iKind(kind) {}
    int GetCompCharType() const override { return m_iKind; }
    // As the kinds draw: the children while the composite is open, then the selection box.
    void Draw(IKvGiDevice* device) override {
        SetOpenFlag(1);
        CKvGlyphComp::Draw(device);
        SetOpenFlag(0);
        CKvGlyph::Draw(device);
    }

private:
    int m_iKind;
};

// A weld glyph and a geometric tolerance glyph as the layout reads them: their kind, size and texts.
class KvTestWeldGlyph : public KvTestCompChar, public KvWeldGlyphFace {
public:
    explicit KvTestWeldGlyph(WeldGlyphInfo info) : KvTestCompChar(COMPCHAR_WELD), m_Info(std::move(info)) {}
    WeldGlyphInfo GetWeldInfo() const override { return m_Info; }

private:
    WeldGlyphInfo m_Info;
};

class KvTestGeoTolGlyph : public KvTestCompChar, public KvGeoTolGlyphFace {
public:
    KvTestGeoTolGlyph(CString topNote, CString downNote)
        : KvTestCompChar(COMPCHAR_GEOTOL), m_sTopNote(topNote), m_sDownNote(downNote) {}
    CString GetTopNote() const override { return m_sTopNote; }
    CString GetDownNote() const override { return m_sDownNote; }

private:
    CString m_sTopNote;
    CString m_sDownNote;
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

// The metrics of a fixed-metric character glyph; its advance is its width plus the spacing, as a font gives
// it.
struct KvTestCharMetrics {
    double width = 1.0;
    double height = 1.0;
    double baseRatio = 0.75;
    double spacing = 0.0;
    double leftBearing = 0.0;
    double rightBearing = 0.0;
    double extLeading = 0.0;
};

// A new character glyph of the code with the metrics, owned by the caller.
CKvCharGlyph* KvMakeTestChar(char16_t code, const KvTestCharMetrics& metrics);
