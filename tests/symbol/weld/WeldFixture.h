// The fixture of the weld tests: the symbol fixture with weld records, record collections, weld symbol
// entities and weld styles made through the host's factory list, and the weld record's fields as a table.
#pragma once

#include "host/idl/IKvIXYZColl.h"
#include "host/math/XYZ.h"
#include "src/idl/IKvDbDimWeld.h"
#include "src/idl/IKvWeld.h"
#include "tests/symbol/SymbolFixture.h"

#include <initializer_list>
#include <utility>
#include <vector>

class CKvDbDimWeld;

// An object of the host's list "DuradeziviDA" by number, queried for Q (null when either fails).
template <class Q>
CComPtr<Q> KvListObject(const KvTestHost& i_Host, LONG i_lNumber) {
    CComPtr<IUnknown> unk;
    CComPtr<Q> q;
    if (i_Host.Factory() != nullptr &&
        SUCCEEDED(i_Host.Factory()->CreateFromList(i_lNumber, CComBSTR(kCcflListName), nullptr, &unk)) &&
        unk != nullptr)
        unk.QueryInterface(&q);
    return q;
}

// The thirteen texts of a record in the order of its stream record.
struct KvWeldText {
    const char* szName;
    HRESULT (IKvWeld::*get)(BSTR*);
    HRESULT (IKvWeld::*put)(BSTR);
};
extern const KvWeldText kWeldTexts[13];

class WeldTest : public SymbolTest {
protected:
    CComPtr<IKvWeld> NewWeld() const { return KvListObject<IKvWeld>(m_host, McfWeld); }
    CComPtr<IKvWeldColl> NewWeldColl() const { return KvListObject<IKvWeldColl>(m_host, McfWeldColl); }
    CComPtr<IKvWeldStyle> NewWeldStyle() const { return KvListObject<IKvWeldStyle>(m_host, McfWeldStyle); }
    // A new weld symbol, valid (so that it saves).
    CComPtr<IKvDbDimWeld> NewWeldSymbol() const;
    CComPtr<IKvDbRefPt> RefPt(double i_dX, double i_dY) const;
    CComPtr<IKvIXYZColl> Points(std::initializer_list<std::pair<double, double>> i_Pts) const;

    static CKvDbDimWeld& Impl(IKvDbDimWeld* i_ipWeld);
    static XYZ Xy(IXYZ* i_ipPt);
    static XYZ CalcOf(IKvDbRefPt* i_ipPt, bool i_bUpdate = false);
    static std::vector<XYZ> LeaderOf(IKvDbDimWeld* i_ipWeld);
};

// Equal within 1e-9 in x and y, both printed otherwise.
::testing::AssertionResult KvNearXy(const XYZ& i_Pt, double i_dX, double i_dY);
