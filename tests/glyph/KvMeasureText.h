// A text entity for the composite glyphs' tests, served by the host's factory as its text (DoDbText) while a
// KvMeasureTextScope lives: the fixed-metric creators of KvTestText, and the measure of a string set in it
// without fonts. A string of n units at height h is n x kAdvanceRatio x h wide; its box reaches from
// kBoxTop x h above the insertion point down to (1 - kBoxTop) x h below it.
#pragma once

#include "platform/com/CString.h"
#include "tests/support/lib/KvTestFactory.h"
#include "tests/support/lib/KvTestText.h"

#include <vector>

class KvMeasureText : public KvTestText {
public:
    static constexpr double kBoxTop = 0.75;

    double m_dTextHeight = 0.0;
    INT m_iMirrState = 0;
    CString m_sString;

    HRESULT SetTextHeight(double i_dHeight) override;
    HRESULT SetAreaWidth(double i_dWidth) override;
    HRESULT SetAreaHeight(double i_dHeight) override;
    HRESULT SetInsertPt(IXYZ*) override { return S_OK; }
    HRESULT SetTxtStyle(IKvTxtStyle*) override { return S_OK; }
    HRESULT SetMirrState(INT i_iState) override;
    HRESULT AddString(BSTR i_bsString) override;
    HRESULT Generate() override { return S_OK; }
    HRESULT GetActWidth(double* o_pdWidth) override;
    HRESULT GetBox(IBox** o_ppBox) override;
};

// Installs the host's factory and registers KvMeasureText as its text class while it lives. Every text made
// is kept for the test to look at.
class KvMeasureTextScope {
public:
    KvMeasureTextScope();
    ~KvMeasureTextScope();
    KvMeasureTextScope(const KvMeasureTextScope&) = delete;
    KvMeasureTextScope& operator=(const KvMeasureTextScope&) = delete;

    // The texts made so far, in order (one reference each, held by the scope).
    static std::vector<KvMeasureText*>& Made();

private:
    KvTestFactoryScope m_Factory;
    DWORD m_dwCookie = 0;
};
