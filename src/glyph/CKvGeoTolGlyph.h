// CKvGeoTolGlyph, the composite character of a one-row feature control frame standing in a text: the
// characteristic symbol, two tolerance cells, up to three datums and the notes above and below. It has no
// children; it embeds a geometric tolerance frame entity of the library with one row and a row collection,
// fills them from its fields, lets the frame generate, measures the frame's box as its own size and draws
// the frame in its place.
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
#include "src/idl/IKvDbDimGeoTol.h"
#include "src/idl/IKvGeoTol.h"

struct IKvDbText;
struct IKvTxtStyle;

class CKvGeoTolGlyph : public CKvCompChar, public KvGeoTolGlyphFace {
public:
    // The row, the collection and the frame are made through the host's factory when first needed.
    CKvGeoTolGlyph();
    // Leaves its symbol, unless pressed, on the owner text's shelf for the next tree.
    ~CKvGeoTolGlyph() override;
    CKvGeoTolGlyph(const CKvGeoTolGlyph&) = delete;
    CKvGeoTolGlyph& operator=(const CKvGeoTolGlyph&) = delete;

    static constexpr unsigned kGlyphKind = GLYPHKIND_GEOTOL;
    // The composite fields, every own field and a clone of the frame; the copy's row and collection are its
    // own.
    CKvGlyph* Copy() override;
    int GetCompCharType() const override { return COMPCHAR_GEOTOL; }
    // The frame is measured at its natural size (a pressed frame generates again first); mode 1 generates
    // it again and then presses it by the factors, its blanking border too, while the glyph keeps the
    // natural size that the compressed row presses. The frame stands on the baseline (base ratio 1).
    void Compose(int mode, double xScale, double yScale) override;
    // The frame with the top-left corner of its box at the glyph's place, then the plain glyph drawing.
    void Draw(IKvGiDevice* device) override;
    // Fills the row, the collection and the frame from the fields, with the owner's text style and the
    // attribute's colour, and generates the frame; -1, or 0 when the embedded objects are missing.
    // A symbol that a glyph of the owner's previous tree generated from the same inputs is taken instead.
    virtual int Generate(IKvTxtStyle* style, GlyphAtt att, IKvDbText* owner);

    // True when the row, the collection and the frame were all made.
    bool IsComplete() const {
        MakeMembers();
        return m_ipRow != nullptr && m_ipRows != nullptr && m_ipFrame != nullptr;
    }
    IKvDbDimGeoTol* GetFrame() const {
        MakeMembers();
        return m_ipFrame;
    }
    // The fields as the argument record that builds the glyph (with its height ratio), as the markup
    // writers and the editor read them.
    GeoTolGlyphInfo GetGeoTolInfo() const;

    LONG GetSymbol() const { return m_lSymbol; }
    void SetSymbol(LONG symbol) { m_lSymbol = symbol; }
    CString GetVal1() const { return m_sVal1; }
    void SetVal1(CString value) { m_sVal1 = value; }
    CString GetVal2() const { return m_sVal2; }
    void SetVal2(CString value) { m_sVal2 = value; }
    CString GetTolePrefix1() const { return m_sTolePrefix1; }
    void SetTolePrefix1(CString value) { m_sTolePrefix1 = value; }
    CString GetTolePrefix2() const { return m_sTolePrefix2; }
    void SetTolePrefix2(CString value) { m_sTolePrefix2 = value; }
    CString GetTolePostfix1() const { return m_sTolePostfix1; }
    void SetTolePostfix1(CString value) { m_sTolePostfix1 = value; }
    CString GetTolePostfix2() const { return m_sTolePostfix2; }
    void SetTolePostfix2(CString value) { m_sTolePostfix2 = value; }
    CString GetTopNote() const override { return m_sTopNote; }
    void SetTopNote(CString value) { m_sTopNote = value; }
    CString GetDownNote() const override { return m_sDownNote; }
    void SetDownNote(CString value) { m_sDownNote = value; }
    CString GetBase1() const { return m_sBase1; }
    void SetBase1(CString value) { m_sBase1 = value; }
    CString GetBase2() const { return m_sBase2; }
    void SetBase2(CString value) { m_sBase2 = value; }
    CString GetBase3() const { return m_sBase3; }
    void SetBase3(CString value) { m_sBase3 = value; }
    bool GetAllRoundSymbol() const { return m_iAllRoundSymbol != 0; }
    void SetAllRoundSymbol(bool value) { m_iAllRoundSymbol = value ? 1 : 0; }
    int GetRank() const { return m_iRank; }
    void SetRank(int value) { m_iRank = value; }
    double GetBaseVal() const { return m_dBaseVal; }
    void SetBaseVal(double value) { m_dBaseVal = value; }
    bool GetIfSelF() const { return m_iIfSelF != 0; }
    void SetIfSelF(bool value) { m_iIfSelF = value ? 1 : 0; }

private:
    // Makes the embedded objects that are still missing, once.
    void MakeMembers() const;
    // Every input of the symbol's generation, spelled as a key.
    std::u16string InputKey(IKvTxtStyle* style, IKvDbText* owner, DWORD color) const;
    // Takes the frame kept under the key with its row and collection; false when there is none.
    bool TakeKept(IKvDbText* owner, std::u16string key);

    LONG m_lSymbol = 0;
    CString m_sVal1, m_sVal2;
    CString m_sTolePrefix1, m_sTolePrefix2;
    CString m_sTolePostfix1, m_sTolePostfix2;
    CString m_sTopNote, m_sDownNote;
    CString m_sBase1, m_sBase2, m_sBase3;
    int m_iAllRoundSymbol = 0;
    int m_iRank = 0;
    double m_dBaseVal = 0.0;
    int m_iIfSelF = 0;
    bool m_bPressed = false;
    // Whether the embedded objects were made (or taken): a glyph that takes a kept frame makes none.
    mutable bool m_bMade = false;
    mutable CComPtr<IKvGeoTol> m_ipRow;
    mutable CComPtr<IKvGeoTolColl> m_ipRows;
    mutable CComPtr<IKvDbDimGeoTol> m_ipFrame;
    KvShelfTicket m_Ticket;
};
