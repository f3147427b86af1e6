// A test text whose fraction, deviation, super/subscript, dimension tolerance and geometric tolerance
// creators make the library's glyphs of those kinds carrying their fields (without children or a generated
// frame, so that no font is needed), where the text double of KvTestText makes anonymous composites; every
// creator call is still logged. The markup writers then find what a reader inserted, and a text can be read,
// written and read again.
//
// KvTestKindTree is a test tree whose chapter belongs to such a text: text height 5, not in edit state, the
// fonts of the test tree, and the row height 6.
#pragma once

#include "tests/support/lib/KvTestText.h"
#include "tests/support/lib/KvTestTree.h"

class KvTestKindText : public KvTestText {
public:
    // A new double with one reference, which the caller releases (ReleaseText).
    static KvTestKindText* Create();

    HRESULT CreatDeviGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt, double i_dHighRatio,
                           LONG_PTR* o_Glyph) override;
    HRESULT CreatFractionGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                               double i_dHighRatio, LONG_PTR* o_Glyph) override;
    HRESULT CreatSuperGlyph(BSTR i_UpStr, BSTR i_DownStr, INT i_Type, LONG_PTR i_GlyphAtt,
                            LONG_PTR* o_Glyph) override;
    HRESULT CreateTolGryph(double i_dBaseVal, BSTR i_sBaseVal, BOOL i_bUserText, BSTR i_sPrefix,
                           BSTR i_sPostfix, BSTR i_sTolSign, BSTR i_sUpTol, BSTR i_sDownTol, LONG i_lTolInput,
                           LONG i_lTolOutPut, INT i_iFitBase, INT i_iFitMode, BSTR i_sHoleSign,
                           BSTR i_sShaftSign, IKvDimStyle* i_ipDimStyle, LONG_PTR i_GlyphAtt,
                           double i_dHighRatio, LONG_PTR* o_Glyph) override;
    HRESULT CreateGeoTolGryph(LONG i_lSymbol, BSTR i_sVal1, BSTR i_sVal2, BSTR i_sTolePrefix1,
                              BSTR i_sTolePrefix2, BSTR i_sTolePostfix1, BSTR i_sTolePostfix2,
                              BSTR i_sTopNote, BSTR i_sDownNote, BSTR i_sBase1, BSTR i_sBase2, BSTR i_sBase3,
                              BOOL i_bAllRoundSymbol, INT i_iRank, double i_dBaseVal, BOOL i_bIfSelF,
                              LONG_PTR i_GlyphAtt, double i_dHighRatio, LONG_PTR* o_Glyph) override;
};

class KvTestKindTree {
public:
    static constexpr double kHeight = 5.0;
    static constexpr double kRowHeight = 6.0;

    KvTestKindTree();
    ~KvTestKindTree();
    KvTestKindTree(const KvTestKindTree&) = delete;
    KvTestKindTree& operator=(const KvTestKindTree&) = delete;

    CKvGlyphCompChapter& Chapter() { return m_Tree.Chapter(); }
    KvTestKindText& Text() const { return *m_pText; }
    KvTestTree& Tree() { return m_Tree; }

private:
    KvTestTree m_Tree;
    KvTestKindText* m_pText = nullptr;
};
