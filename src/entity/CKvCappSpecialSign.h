// CKvCappSpecialSign, the process-planning special sign (coclass KvCappSpecialSign): a frame (circle, square
// or equilateral triangle of the sign height) with a text of this library fitted into it. Generate fills the
// display data with the frame's host lines or circle and the text, all with one copy of the sign's attribute
// data coloured by the sign's colour. The special-sign glyph makes one per sign inside a text; the host may
// create it by class id.
//
// The sign's own frame has its top-left corner at the origin and lies below the x axis. Trans keeps the
// transforms it was given as a placement, which Generate applies to every piece, so that a transformed sign
// stays where it was put when it is generated again.
//
// The record (after DbEntityCommonData): content (ATL stream string), style type (int32), sign height,
// working height (doubles), the placement (16 doubles, row by row), a colour flag (byte, 1 when a colour
// record follows) and the colour's record, a style flag (byte, 1 when a style reference's record follows)
// and the reference's record, then the base and the location reference points' records. DbProxyRecord
// follows as for every proxy-capable class.
#pragma once

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/math/CMatrix.h"
#include "platform/com/CString.h"
#include "src/entity/CPravelModule.h"
#include "src/entity/IKvDbEntityToProxyImpl.h"
#include "src/idl/IKvCappSpecialSign.h"
#include "src/idl/IKvDbText.h"

class CKvCappSpecialSign : public CComObjectRootEx<CComSingleThreadModel>,
                           public CComCoClass<CKvCappSpecialSign, &CLSID_KvCappSpecialSign>,
                           public IKvDbEntityToProxyImpl<IKvDbEntity>,
                           public IDispatchImpl<IKvCappSpecialSign> {
public:
    CKvCappSpecialSign() = default;
    ~CKvCappSpecialSign() override;
    CKvCappSpecialSign(const CKvCappSpecialSign&) = delete;
    CKvCappSpecialSign& operator=(const CKvCappSpecialSign&) = delete;

    DECLARE_REGISTRY_RESOURCEID(147)
    DECLARE_NOT_AGGREGATABLE(CKvCappSpecialSign)

    BEGIN_COM_MAP(CKvCappSpecialSign)
    COM_INTERFACE_ENTRY(IKvCappSpecialSign)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDisplay)
    COM_INTERFACE_ENTRY2(IDispatch, IKvCappSpecialSign)
    END_COM_MAP()

    HRESULT FinalConstruct();

    // IKvCappSpecialSign.
    HRESULT SetLocPt(IKvDbRefPt* i_ipPt) override;
    HRESULT GetLocPt(IKvDbRefPt** o_ppPt) override;
    HRESULT GetContent(BSTR* o_Content) override;
    HRESULT SetContent(BSTR i_Content) override;
    HRESULT SetStyleType(INT i_nType) override;
    HRESULT GetStyleType(INT* o_nType) override;
    HRESULT SetTextStyle(IKvTxtStyle* i_pTxtStyle) override;
    HRESULT GetTextStyle(IKvTxtStyle** o_pTxtstyle) override;
    HRESULT SetSignHeight(double i_dHeight) override;
    HRESULT GetSignHeight(double* o_dHeight) override;
    HRESULT SetColor(IKvColor* i_pColor) override;

    // IKvDbEntity / IKvDbObject.
    HRESULT Generate() override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT GetClassID(CLSID* o_pClsid) override;
    HRESULT GetCategoryName(BSTR* o_pbsName) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;
    HRESULT GetRelations(LONG i_lRelnType, IKvDbReltnColl* io_ipColl) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;

    // The text fitted into the frame, for tests and the glyph.
    IKvDbText* Text() const { return m_ipText; }
    const CMatrix& Placement() const { return m_Placement; }

private:
    // The frame's pieces by the style type, each with the attribute data, appended to the pieces; the text's
    // insertion point and area are set for the known shapes.
    HRESULT AddFrame(IKvDispDataPieces* i_ipPieces, IKvAttribData* i_ipAtt, IXYZ* i_ipTextPt);
    HRESULT AddLine(IKvDispDataPieces* i_ipPieces, IKvAttribData* i_ipAtt, double i_dX1, double i_dY1,
                    double i_dX2, double i_dY2);

    CString m_sContent;
    CComPtr<IKvColor> m_ipColor;
    CComPtr<IKvDbRefPt> m_ipBasePt;
    CComPtr<IKvDbRefPt> m_ipLocPt;
    CComPtr<IKvTxtStyle> m_ipTxtStyle;
    CComPtr<IKvDbText> m_ipText;
    double m_dSignHeight = 0.0;
    double m_dWorkHeight = 0.0;
    INT m_iStyleType = KVSIGN_CIRCLE;
    CMatrix m_Placement;
};
