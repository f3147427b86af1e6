// CKvDbDimOriAlign, the aligned coordinate dimension (coclass KvDbDimOriAlign): a coordinate dimension whose
// leader is met by a dimension line dropped perpendicularly from the alignment point AlignPt, with a
// terminator where it meets the leader. DimLnOn and ArrowOn hold 0 to draw the line and its terminator. On
// the coordinate template over the proxy entity base: the dimension's common record, the coordinate record,
// then AlignPt (the point's own record through a filer the host makes for the stream), DimLnOn and ArrowOn
// (int32 each), then the proxy record.
//
// Decisions:
// - SetPara refuses a null point or style before it changes anything; a given text goes through BaseValue,
//   so that a text that differs from the measured one stays the user's.
// - When the leader has no direction to drop the dimension line onto, Generate leaves out only the
//   dimension line and its terminator and answers S_FALSE.
// - A copy from a source of another kind answers S_FALSE with nothing changed.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/coord/IKvDbDimCoordImpl.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimOriAlign.h"

inline constexpr CLSID CLSID_KvDbDimOriAlign =
    pravel::com::GuidLiteral("{AAEA3E06-24AB-42B8-B915-18EB2F843F03}");
inline constexpr UINT kOriAlignCategoryString = 42371;

// The part numbers of the generated pieces.
enum eKvOriAlignPiece : LONG {
    kOriAlignPieceDimLine = 1,
    kOriAlignPieceLeader = 2,
};

class CKvDbDimOriAlign : public IKvDbDimIdentityImpl<IKvDbDimCoordImpl<IKvDbDimOriAlign>, kDimTypeOriAlign,
                                                     &CLSID_KvDbDimOriAlign, kOriAlignCategoryString>,
                         public CComObjectRootEx<CComSingleThreadModel>,
                         public CComCoClass<CKvDbDimOriAlign, &CLSID_KvDbDimOriAlign> {
    using CoordBase = IKvDbDimCoordImpl<IKvDbDimOriAlign>;

public:
    CKvDbDimOriAlign() = default;
    ~CKvDbDimOriAlign() override = default;
    CKvDbDimOriAlign(const CKvDbDimOriAlign&) = delete;
    CKvDbDimOriAlign& operator=(const CKvDbDimOriAlign&) = delete;

    DECLARE_REGISTRY_RESOURCEID(116)

    KV_DIM_COM_MAP(CKvDbDimOriAlign, IKvDbDimOriAlign, COM_INTERFACE_ENTRY(IKvDbDimCoordBase))

    // Refused when the alignment point cannot be made.
    HRESULT FinalConstruct();
    void FinalRelease();

    // IKvDbDimOriAlign.
    HRESULT get_AlignPt(IXYZ** o_ppPt) override { return GivePoint(o_ppPt, m_ipAlignPt); }
    HRESULT put_AlignPt(IXYZ* i_ipPt) override { return TakePoint(m_ipAlignPt, i_ipPt); }
    HRESULT get_DimLnOn(LONG* o_plOn) override { return Give(o_plOn, m_lDimLnOn); }
    HRESULT put_DimLnOn(LONG i_lOn) override {
        m_lDimLnOn = i_lOn;
        return S_OK;
    }
    HRESULT get_ArrowOn(LONG* o_plOn) override { return Give(o_plOn, m_lArrowOn); }
    HRESULT put_ArrowOn(LONG i_lOn) override {
        m_lArrowOn = i_lOn;
        return S_OK;
    }
    HRESULT SetPara(IXYZ* i_ipAlignPt, IKvDbRefPt* i_ipStaPt, IXYZ* i_ipLocPt, IXYZ* i_ipUCSOrigin,
                    double i_dUCSAngle, double i_dVal, BSTR i_bsText, LONG i_lOriArrow, LONG i_lDimline,
                    LONG i_lArrow, IKvDimStyle* i_ipStyle, IKvDbDimTol* i_ipTol, LONG i_lDirection,
                    LONG i_lSignFlag, BSTR i_bsPrefix, BSTR i_bsPostfix, BSTR i_bsNote) override;

    // IKvDbDimCoordBase and IKvDbDimension.
    HRESULT put_UCSOrign(IXYZ* i_ipPt) override { return TakeOriginAndMeasure(i_ipPt); }

    // IKvDbObject, IKvDbEntity and IKvQelObject.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT Generate() override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;

protected:
    eKvCoordMeasureRule MeasureRule() const override { return kMeasureByDirection; }

private:
    CComPtr<IXYZ> m_ipAlignPt;
    LONG m_lDimLnOn = 0;
    LONG m_lArrowOn = 0;
};
