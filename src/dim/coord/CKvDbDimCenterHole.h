// CKvDbDimCenterHole, the centre-hole symbol (coclass KvDbDimCenterHole): the mark of a centre hole at a
// shaft end, hung from one start point, in one of three forms (Manner): 0 the 60-degree V with its tip on
// the start point, opening at Angle, with its text beyond it; 2 the same V set off from the start point by a
// third of the text height, with a bar across its tip; 1 the designation, a leader from the start point
// (with an arrowhead when DrawArrow is set) to the knee LocPt, a shoulder and one or two rows of text over
// and under it (the text split at its first "^/"). Other forms draw nothing. A start point bound to a curve
// turns the V to the curve's normal (the snapped Angle is kept) and, for a line that stops short of it,
// draws the line's extension up to and past it.
//
// The record follows the dimension's common record (whose own text stays at its default: the symbol's text
// is its own field):
//
//   Manner          int32
//   DrawArrow       byte, 0 or 1
//   Angle           double, radians
//   Text            string (4-byte byte length with the terminator, UTF-16 units, terminator)
//   RefStartPoint   the reference point's own record
//
// The class is spread over two files: the entity, its record, copy, transform, relations and properties
// (CKvDbDimCenterHole.cpp), and generation and grips (CKvDbDimCenterHoleGenerate.cpp).
//
// Decisions:
// - GetType gives the symbol's dimension type 20.
// - A DrawArrow byte other than 0 in a record loads as 1; Manner keeps whatever was stored.
// - Null points and grips are refused (E_INVALIDARG), the symbol unchanged; so are angles that are not
//   finite and a property value that does not convert.
// - A wrapper that cannot be made is E_OUTOFMEMORY.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/IKvDbDimensionImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimCenterHole.h"
#include "src/idl/IKvDbText.h"

#include <array>
#include <string>

inline constexpr CLSID CLSID_KvDbDimCenterHole =
    pravel::com::GuidLiteral("{B9B73A2B-6285-40D2-AD98-E1618318805D}");
// The Mirrol captions of the class's category and of its own property group.
inline constexpr UINT kCenterHoleCategoryString = 42326;
inline constexpr UINT kCenterHoleGroupString = 42310;

enum eKvCenterHoleManner : INT {
    kCenterHoleV = 0,
    kCenterHoleDesignation = 1,
    kCenterHoleBarredV = 2,
};

class CKvDbDimCenterHole
    : public IKvDbDimIdentityImpl<IKvDbDimensionImpl<IKvDbDimCenterHole, IKvDbEntityToProxyImpl<IKvDbEntity>>,
                                  kDimTypeCenterHole, &CLSID_KvDbDimCenterHole, kCenterHoleCategoryString>,
      public CComObjectRootEx<CComSingleThreadModel>,
      public CComCoClass<CKvDbDimCenterHole, &CLSID_KvDbDimCenterHole> {
    using DimBase = IKvDbDimensionImpl<IKvDbDimCenterHole, IKvDbEntityToProxyImpl<IKvDbEntity>>;

public:
    CKvDbDimCenterHole();
    ~CKvDbDimCenterHole() override;
    CKvDbDimCenterHole(const CKvDbDimCenterHole&) = delete;
    CKvDbDimCenterHole& operator=(const CKvDbDimCenterHole&) = delete;

    DECLARE_REGISTRY_RESOURCEID(139)

    KV_DIM_COM_MAP(CKvDbDimCenterHole, IKvDbDimCenterHole)

    // Refused when the start point cannot be made.
    HRESULT FinalConstruct();
    void FinalRelease();

    // IKvDbDimCenterHole.
    HRESULT get_Manner(INT* o_piManner) override;
    HRESULT put_Manner(INT i_iManner) override;
    HRESULT get_DrawArrow(VARIANT_BOOL* o_pvbDraw) override;
    HRESULT put_DrawArrow(VARIANT_BOOL i_vbDraw) override;
    HRESULT get_RefStartPoint(IKvDbRefPt** o_ppPt) override;
    HRESULT put_RefStartPoint(IKvDbRefPt* i_ipPt) override;
    HRESULT get_Angle(double* o_pdAngle) override;
    HRESULT put_Angle(double i_dAngle) override;

    // IKvDbDimension: the symbol's own text.
    HRESULT get_Text(BSTR* o_pbsText) override;
    HRESULT put_Text(BSTR i_bsText) override;

    // IKvDbObject.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) override;
    HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) override;
    HRESULT IsDirectRelateTo(LONG i_lStatus, IKvDbObject* i_ipObj, BOOL* o_pbRelate) override;
    HRESULT AssertValid() override;
    HRESULT DeduceStatusFromRelations() override;
    HRESULT GetPropGroupColl(IKvDbPropertyGroupColl* io_ipColl) override;
    HRESULT GetPropVal(IKvDbProperty* io_ipProp) override;
    HRESULT SetPropVal(IKvDbProperty* i_ipProp, IKvDbPropKeyArray* io_ipInfluenced) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;

    // IKvDbEntity.
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT Generate() override;
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) override;

private:
    // The V of forms 0 and 2, after the bound curve's extension line and the snap of the angle.
    void GenerateV(IKvDimStyle* i_ipStyle, double i_dH);
    // The designation of form 1.
    void BuildCenterHoleSymbol(IKvDimStyle* i_ipStyle, double i_dH);
    XYZ StartPt() const;

    CComPtr<IKvDbRefPt> m_ipRefStartPoint;
    INT m_iManner = kCenterHoleV;
    BYTE m_byDrawArrow = 0;
    double m_dAngle = 0.0;
    std::u16string m_Text;
    // The text entities of the pieces, refilled by a generation when their text changed; never saved.
    std::array<CComPtr<IKvDbText>, 2> m_TextEnts;
};
