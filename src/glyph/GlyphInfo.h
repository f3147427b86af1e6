// The argument records of the composite glyphs that embed a drafting symbol or a tolerance value:
// SpecialGlyphInfo, TolGlyphInfo, WeldGlyphInfo, GeoTolGlyphInfo, RoughGlyphInfo and RoughGlyphInfo2. The
// markup readers fill them, the editor inserts and edits glyphs from them, and the chapter's glyph factory
// turns them into calls of the owning text's creation methods.
//
// The records carry no validation. Strings are CString values; the content of SpecialGlyphInfo is a BSTR
// owned by the record. An interface field holds one counted reference (GlyphInfoRef): copying a record shares
// it with one more count, destroying the record releases it. The flags of the tolerance, geometric tolerance
// and weld records are 32-bit ints that count as true when not 0; the roughness same-requirement flag is one
// byte.
//
// Fields the producer of a record always sets start here at 0, the height ratios at 1.0 and the weld's
// special symbol at -1 (none), so that a record that a reader leaves partly unset still builds a sound glyph.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/CString.h"
#include "platform/com/Types.h"
#include "platform/com/Unknown.h"

#include <utility>

struct IKvTxtStyle;
struct IKvDimStyle;
struct IKvRoughStyle;

// One counted reference to an interface that may be known by declaration only: every interface begins with
// the IUnknown methods at the same address, so the reference is counted through IUnknown.
template <class I>
class GlyphInfoRef {
public:
    GlyphInfoRef() noexcept = default;
    GlyphInfoRef(I* p) noexcept : m_p(p) { AddRef(); }
    GlyphInfoRef(const GlyphInfoRef& other) noexcept : m_p(other.m_p) { AddRef(); }
    GlyphInfoRef& operator=(const GlyphInfoRef& other) noexcept { return *this = other.m_p; }
    // Takes a new reference to p and releases the one held.
    GlyphInfoRef& operator=(I* p) noexcept {
        GlyphInfoRef held(p);
        std::swap(m_p, held.m_p);
        return *this;
    }
    ~GlyphInfoRef() {
        if (m_p != nullptr)
            Unknown()->Release();
    }
    operator I*() const noexcept { return m_p; }
    I* get() const noexcept { return m_p; }

private:
    IUnknown* Unknown() const noexcept { return reinterpret_cast<IUnknown*>(m_p); }
    void AddRef() const noexcept {
        if (m_p != nullptr)
            Unknown()->AddRef();
    }
    I* m_p = nullptr;
};

// A process-planning special sign.
struct SpecialGlyphInfo {
    INT iType = -1;       // style type of the sign
    double dHeight = 0.0; // the sign height as the editor keeps it; the glyph factory does not pass it on
    BSTR bsContent;       // the sign's content; an allocated empty string after construction
    GlyphInfoRef<IKvTxtStyle> ipTxtStyle;

    // Raises E_OUTOFMEMORY when the content cannot be allocated.
    SpecialGlyphInfo();
    // A null content stays null; a content that cannot be copied raises E_OUTOFMEMORY.
    SpecialGlyphInfo(const SpecialGlyphInfo& other);
    SpecialGlyphInfo& operator=(const SpecialGlyphInfo& other);
    ~SpecialGlyphInfo();
};

// A dimension size with its tolerance. The order of the fields differs from the parameters of CreateTolGryph:
// the user-text flag follows the postfix here (there it precedes the prefix), and the tolerance sign follows
// the user-text flag (there the postfix).
struct TolGlyphInfo {
    double dBaseVal = 0.0;
    CString sBaseVal;
    CString sPrefix;
    CString sPostfix;
    INT bUserText = 0;
    CString sTolSign;
    CString sUpTol;
    CString sDownTol;
    LONG lTolInput = 0;
    LONG lTolOutPut = 0;
    INT iFitBase = 0;
    INT iFitMode = 0;
    CString sHoleSign;
    CString sShaftSign;
    double dHighRatio = 1.0;
    GlyphInfoRef<IKvDimStyle> ipDimStyle;
};

// A weld symbol, in the parameter order of CreateWeldGryph.
struct WeldGlyphInfo {
    INT iUpBasicSymbol = 0;
    INT iDownBasicSymbol = 0;
    INT iUpAuxiliarySymbol = 0;
    INT iDownAuxiliarySymbol = 0;
    INT iSupplementSymbol = 0;
    INT iSpecialSymbol = -1;
    SHORT iDotLine = 0;
    CString sUpRightText1;
    CString sUpLeftText;
    CString sDownLeftText;
    CString sUpRightText2;
    CString sDownRightText1;
    CString sDownRightText2;
    CString sUpMiddleText;
    CString sDownMiddleText;
    CString sCaption;
    CString sUpSpace;
    CString sDownSpace;
    CString sUpTextInSymbol;
    CString sDownTextInSymbol;
    INT bCaptionFrm = 0;
    INT iLocation = 0;
    double dHighRatio = 1.0;
};

// One geometric tolerance frame row, in the parameter order of CreateGeoTolGryph.
struct GeoTolGlyphInfo {
    LONG lSymbol = 0;
    CString sVal1;
    CString sVal2;
    CString sTolePrefix1;
    CString sTolePrefix2;
    CString sTolePostfix1;
    CString sTolePostfix2;
    CString sTopNote;
    CString sDownNote;
    CString sBase1;
    CString sBase2;
    CString sBase3;
    INT bAllRoundSymbol = 0;
    INT iRank = 0;
    double dBaseVal = 0.0;
    INT bIfSelF = 0;
    double dHighRatio = 1.0;
};

// A surface-roughness symbol, in the parameter order of CreatRoughGlyph.
struct RoughGlyphInfo {
    SHORT iSymbol = 0;
    BYTE bSameRequirement = 0;
    SHORT iVein = 0;
    CString sUpVal;
    CString sDownVal;
    CString sUpCaption;
    CString sDownCaption;
    CString sExcess;
    CString sMinRough;
    double dHighRatio = 0.0;
    GlyphInfoRef<IKvRoughStyle> ipRoughStyle;
};

// The same record for the second roughness creator (CreateRough2, CreatRoughGlyph2).
struct RoughGlyphInfo2 : RoughGlyphInfo {};
