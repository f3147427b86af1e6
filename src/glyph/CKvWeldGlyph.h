// CKvWeldGlyph, the composite character of a weld symbol standing in a text as one character. It has no
// children; it embeds a weld symbol entity of the library with one weld record in a record collection, fills
// them from its fields, lets the entity generate, measures the entity's box as its own size and draws the
// entity in its place.
//
// A glyph whose embedded objects cannot all be made is not built: its creator hands out no glyph.
#pragma once

#include "platform/com/CString.h"
#include "platform/com/ComPtr.h"
#include "src/glyph/CKvCompChar.h"
#include "src/glyph/GlyphAtt.h"
#include "src/glyph/GlyphInfo.h"
#include "src/glyph/KvCompCharFaces.h"
#include "src/glyph/KvEmbeddedShelf.h"
#include "src/idl/IKvDbDimWeld.h"
#include "src/idl/IKvWeld.h"

#include <string>

struct IKvDbText;
struct IKvTxtStyle;

class CKvWeldGlyph : public CKvCompChar, public KvWeldGlyphFace {
public:
    // The record and the entity are made through the host's factory when first needed (the collection is
    // the entity's own), so that a glyph that takes its predecessor's symbol from the shelf makes none of its
    // own.
    CKvWeldGlyph();
    // Leaves its symbol, unless pressed, on the owner text's shelf for the next tree.
    ~CKvWeldGlyph() override;
    CKvWeldGlyph(const CKvWeldGlyph&) = delete;
    CKvWeldGlyph& operator=(const CKvWeldGlyph&) = delete;

    static constexpr unsigned kGlyphKind = GLYPHKIND_WELD;
    // The composite fields, every own field and clones of the entity and the record; the copy's collection is
    // its entity's own, so that the copy and its source never change each other.
    CKvGlyph* Copy() override;
    int GetCompCharType() const override { return COMPCHAR_WELD; }
    // The entity is measured at its natural size (a pressed entity generates again first); mode 1 generates
    // it again and then presses it by the factors, while the glyph keeps the natural size that the compressed
    // row presses. The symbol stands on the baseline (base ratio 1).
    void Compose(int mode, double xScale, double yScale) override;
    // The entity with the top-left corner of its box at the glyph's place, then the plain glyph drawing.
    void Draw(IKvGiDevice* device) override;
    // Fills the record from the fields, makes it the collection's only record and the entity's welds, sets
    // the entity up with the owner's text style and the attribute's colour and generates it; -1, or 0 when
    // the embedded objects are missing.
    // A symbol that a glyph of the owner's previous tree generated from the same inputs is taken instead.
    virtual int Generate(IKvTxtStyle* style, GlyphAtt att, IKvDbText* owner);
    // Takes the symbol that a glyph of the owner's previous tree generated from the same inputs, the entity's
    // hide flag given, before the glyph makes any embedded object; false when there is none, and the next
    // Generate does not look again.
    bool TakeKept(IKvTxtStyle* style, const GlyphAtt& att, IKvDbText* owner, BYTE hidden);

    // True when the record, the collection and the entity were all made.
    bool IsComplete() const {
        MakeMembers();
        return m_ipWeld != nullptr && m_ipWelds != nullptr && m_ipDimWeld != nullptr;
    }
    // The embedded entity, a counted reference.
    CComPtr<IKvDbDimWeld> GetDimWeld() const {
        MakeMembers();
        return m_ipDimWeld;
    }
    // The fields as the argument record that builds the glyph (with its height ratio), as the markup writers,
    // the editor and the process-planning layout read them.
    WeldGlyphInfo GetWeldInfo() const override;

    INT GetUpBasicSymbol() const { return m_Info.iUpBasicSymbol; }
    void SetUpBasicSymbol(INT value) { m_Info.iUpBasicSymbol = value; }
    INT GetDownBasicSymbol() const { return m_Info.iDownBasicSymbol; }
    void SetDownBasicSymbol(INT value) { m_Info.iDownBasicSymbol = value; }
    INT GetUpAuxiliarySymbol() const { return m_Info.iUpAuxiliarySymbol; }
    void SetUpAuxiliarySymbol(INT value) { m_Info.iUpAuxiliarySymbol = value; }
    INT GetDownAuxiliarySymbol() const { return m_Info.iDownAuxiliarySymbol; }
    void SetDownAuxiliarySymbol(INT value) { m_Info.iDownAuxiliarySymbol = value; }
    INT GetSupplementSymbol() const { return m_Info.iSupplementSymbol; }
    void SetSupplementSymbol(INT value) { m_Info.iSupplementSymbol = value; }
    INT GetSpecialSymbol() const { return m_Info.iSpecialSymbol; }
    void SetSpecialSymbol(INT value) { m_Info.iSpecialSymbol = value; }
    SHORT GetDotLine() const { return m_Info.iDotLine; }
    void SetDotLine(SHORT value) { m_Info.iDotLine = value; }
    CString GetUpRightText1() const { return m_Info.sUpRightText1; }
    void SetUpRightText1(const CString& text) { m_Info.sUpRightText1 = text; }
    CString GetUpLeftText() const { return m_Info.sUpLeftText; }
    void SetUpLeftText(const CString& text) { m_Info.sUpLeftText = text; }
    CString GetDownLeftText() const { return m_Info.sDownLeftText; }
    void SetDownLeftText(const CString& text) { m_Info.sDownLeftText = text; }
    CString GetUpRightText2() const { return m_Info.sUpRightText2; }
    void SetUpRightText2(const CString& text) { m_Info.sUpRightText2 = text; }
    CString GetDownRightText1() const { return m_Info.sDownRightText1; }
    void SetDownRightText1(const CString& text) { m_Info.sDownRightText1 = text; }
    CString GetDownRightText2() const { return m_Info.sDownRightText2; }
    void SetDownRightText2(const CString& text) { m_Info.sDownRightText2 = text; }
    CString GetUpMiddleText() const { return m_Info.sUpMiddleText; }
    void SetUpMiddleText(const CString& text) { m_Info.sUpMiddleText = text; }
    CString GetDownMiddleText() const { return m_Info.sDownMiddleText; }
    void SetDownMiddleText(const CString& text) { m_Info.sDownMiddleText = text; }
    CString GetCaption() const { return m_Info.sCaption; }
    void SetCaption(const CString& text) { m_Info.sCaption = text; }
    CString GetUpSpace() const { return m_Info.sUpSpace; }
    void SetUpSpace(const CString& text) { m_Info.sUpSpace = text; }
    CString GetDownSpace() const { return m_Info.sDownSpace; }
    void SetDownSpace(const CString& text) { m_Info.sDownSpace = text; }
    CString GetUpTextInSymbol() const { return m_Info.sUpTextInSymbol; }
    void SetUpTextInSymbol(const CString& text) { m_Info.sUpTextInSymbol = text; }
    CString GetDownTextInSymbol() const { return m_Info.sDownTextInSymbol; }
    void SetDownTextInSymbol(const CString& text) { m_Info.sDownTextInSymbol = text; }
    bool GetCaptionFrm() const { return m_Info.bCaptionFrm != 0; }
    void SetCaptionFrm(bool value) { m_Info.bCaptionFrm = value ? 1 : 0; }
    INT GetLocation() const { return m_Info.iLocation; }
    void SetLocation(INT value) { m_Info.iLocation = value; }

private:
    // Makes the embedded objects that are still missing, once.
    void MakeMembers() const;
    // Every input of the symbol's generation, spelled as a key.
    std::u16string InputKey(IKvTxtStyle* style, IKvDbText* owner, DWORD color, BYTE hidden) const;
    // Takes the item kept under the key into the glyph; false when there is none.
    bool TakeKeptItem(IKvDbText* owner, std::u16string key);

    // The fields start at the record's defaults (no special symbol); the height ratio is the glyph's own.
    WeldGlyphInfo m_Info;
    bool m_bPressed = false;
    // Whether the embedded objects were made (or taken), and the key the shelf was already looked at under
    // for the generation to come (empty when it was not).
    mutable bool m_bMade = false;
    std::u16string m_sShelfKey;
    mutable CComPtr<IKvWeld> m_ipWeld;
    mutable CComPtr<IKvWeldColl> m_ipWelds;
    mutable CComPtr<IKvDbDimWeld> m_ipDimWeld;
    KvShelfTicket m_Ticket;
};
