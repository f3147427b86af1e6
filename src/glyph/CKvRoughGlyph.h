// CKvRoughGlyph, the composite character of a surface roughness symbol standing in a text as one character.
// It has no children; it embeds a roughness symbol entity of the library (IKvDbDimRough), configures it from
// its fields, the attribute record and the text style, and measures and draws it in its own place.
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "platform/com/CString.h"
#include "platform/com/ComPtr.h"
#include "src/glyph/CKvCompChar.h"
#include "src/glyph/GlyphAtt.h"
#include "src/glyph/GlyphInfo.h"
#include "src/glyph/KvEmbeddedShelf.h"
#include "src/idl/IKvDbDimRough.h"

#include <string>

struct IKvDbEntity;
struct IKvDbText;
struct IKvTxtStyle;

class CKvRoughGlyph : public CKvCompChar {
public:
    // The symbol (the host's list "DuradeziviDA" 28), its location point and a free reference point are
    // made when first needed, so that a glyph that takes its predecessor's symbol from the shelf makes none
    // of its own; IsMade tells whether all three could be made.
    CKvRoughGlyph();
    // Leaves its symbol, unless pressed, on the owner text's shelf for the next tree.
    ~CKvRoughGlyph() override;
    CKvRoughGlyph(const CKvRoughGlyph&) = delete;
    CKvRoughGlyph& operator=(const CKvRoughGlyph&) = delete;

    static constexpr unsigned kGlyphKind = GLYPHKIND_ROUGH;
    bool IsMade() const {
        MakeMembers();
        return m_ipDimRough != nullptr && m_ipLocPt != nullptr && m_ipLocRefPt != nullptr;
    }

    // The fields and a new symbol that copies the source's; the copy keeps its own point and reference point.
    CKvGlyph* Copy() override;
    int GetCompCharType() const override { return COMPCHAR_ROUGH; }
    // Measures the symbol and moves it so that its box starts at x = 0 (once: a box that starts there is not
    // moved); mode 1 then presses it by the factors. The glyph takes the natural size measured before the
    // move and the press (a pressed symbol generates again first); the base ratio is 1.
    void Compose(int mode, double xScale, double yScale) override;
    // The symbol at the glyph's place, then the plain glyph drawing (the highlight).
    void Draw(IKvGiDevice* device) override;
    // Configures the symbol from the fields, the attribute record, the text style and the owner's mirror
    // state, and generates it; -1. A symbol that a glyph of the owner's previous tree generated from the
    // same inputs is taken instead.
    virtual int Generate(IKvTxtStyle* style, GlyphAtt att, IKvDbText* owner, int list);
    // Takes the symbol that a glyph of the owner's previous tree generated from the same inputs, the symbol's
    // hide flag given, before the glyph makes any embedded object; false when there is none, and the next
    // Generate does not look again.
    bool TakeKept(IKvTxtStyle* style, const GlyphAtt& att, IKvDbText* owner, BYTE hidden);
    // Mirrors the glyph's place within its row: the relative x changes sign; -1.
    int Turn();

    SHORT GetSymbol() const { return m_sSymbol; }
    void SetSymbol(SHORT symbol) { m_sSymbol = symbol; }
    BYTE GetSameRequirement() const { return m_bySameRequirement; }
    // Stores 1 for any non-zero value.
    void SetSameRequirement(BYTE same) { m_bySameRequirement = same != 0 ? 1 : 0; }
    SHORT GetVein() const { return m_sVein; }
    void SetVein(SHORT vein) { m_sVein = vein; }
    CString GetUpVal() const { return m_sUpVal; }
    void SetUpVal(const CString& text) { m_sUpVal = text; }
    CString GetDownVal() const { return m_sDownVal; }
    void SetDownVal(const CString& text) { m_sDownVal = text; }
    CString GetUpCaption() const { return m_sUpCaption; }
    void SetUpCaption(const CString& text) { m_sUpCaption = text; }
    CString GetDownCaption() const { return m_sDownCaption; }
    void SetDownCaption(const CString& text) { m_sDownCaption = text; }
    CString GetExcess() const { return m_sExcess; }
    void SetExcess(const CString& text) { m_sExcess = text; }
    CString GetMinRough() const { return m_sMinRough; }
    void SetMinRough(const CString& text) { m_sMinRough = text; }
    // A counted reference (null: nothing in the library sets it).
    CComPtr<IKvRoughStyle> GetRoughStyle() const { return m_ipRoughStyle; }
    // The embedded symbol, a counted reference.
    CComPtr<IKvDbDimRough> GetDimRough() const {
        MakeMembers();
        return m_ipDimRough;
    }
    // The glyph's fields as the markup writers and the editor's dialog take them.
    RoughGlyphInfo GetRoughInfo() const;
    // The location point handed to the symbol (for tests).
    XYZ GetLocation() const;

private:
    void PlaceAt(double i_dX, double i_dY);
    // Makes the embedded objects that are still missing, once.
    void MakeMembers() const;
    // Every input of the symbol's generation, spelled as a key.
    std::u16string InputKey(IKvTxtStyle* style, const GlyphAtt& att, IKvDbText* owner, DWORD color,
                            BYTE hidden) const;
    // Takes the item kept under the key into the glyph; false when there is none.
    bool TakeKeptItem(IKvDbText* owner, std::u16string key);
    // Measures the symbol's box and moves the symbol so that its box starts at x = 0 with its top on the
    // row's line, generating it again when it moved.
    void StartBoxAtOrigin(IKvDbEntity* entity, double& o_dWidth, double& o_dHeight);

    SHORT m_sSymbol = 0;
    BYTE m_bySameRequirement = 0;
    SHORT m_sVein = 0;
    // Whether the symbol's display data is pressed.
    bool m_bPressed = false;
    // Whether the embedded objects were made (or taken), and the key the shelf was already looked at under
    // for the generation to come (empty when it was not).
    mutable bool m_bMade = false;
    std::u16string m_sShelfKey;
    CString m_sUpVal, m_sDownVal, m_sUpCaption, m_sDownCaption, m_sExcess, m_sMinRough;
    CComPtr<IKvRoughStyle> m_ipRoughStyle;
    mutable CComPtr<IKvDbDimRough> m_ipDimRough;
    mutable CComPtr<IXYZ> m_ipLocPt;
    mutable CComPtr<IKvDbRefPt> m_ipLocRefPt;
    KvShelfTicket m_Ticket;
};
