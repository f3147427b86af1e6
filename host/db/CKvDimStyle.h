// CKvDimStyle, the host's dimension style (IKvDimStyle, DoDimStyle 111), a database object through
// CKvHostDbObjectImpl: Clone gives a registered copy with the same owner, which a dimension changes freely.
//
// A new style is a metric mechanical style: text height 3.5, gap 1, terminator size 3 (filled arrowheads),
// extension lines 2 beyond the dimension line, scales 1, millimetres with 2 decimals, "." as decimal
// character, no zero suppression, decimal degrees with no decimals, alternate units off (inches at the
// scale 1/25.4 with 3 decimals), tolerances with 3 decimals (4 in the alternate unit) at 0.7 of the text
// height, aligned to the middle; every line and half shown, no frame, colours by layer, no text style.
//
// Its fields in the record, in the order of the tables in CKvDimStyle.cpp: the strings (int32 count of UTF-16
// code units, then the units), the doubles (binary64), the codes (int32 each), the flags (int32, -1 or 0),
// the colours (encoded int32) and the text style's id value (int32, 0 for none). A value out of its range
// marks the record damaged.
#pragma once

#include "host/db/CKvHostDbObjectImpl.h"
#include "host/db/KvStyleValues.h"
#include "host/idl/IKvDimStyle.h"
#include "host/kv/CKvHostObjectRoot.h"

#include <string>

class CKvDimStyle : public CKvHostObjectRoot,
                    public IDispatchImpl<IKvDimStyle>,
                    public CKvHostDbObjectImpl<CKvDimStyle> {
public:
    BEGIN_COM_MAP(CKvDimStyle)
    COM_INTERFACE_ENTRY(IKvDimStyle)
    PRAVEL_HOST_DB_OBJECT_ENTRIES(IKvDimStyle)
    END_COM_MAP()

    struct HostFields {
        std::u16string name, prefix, suffix, altPrefix, altSuffix;
        double txtHeight = 3.5, gapToDL = 1.0, arrowSize = 3.0, dlExtLen = 0.0, blOutLen = 2.0,
               distOffDeriv = 0.0, scale = 1.0, mScale = 1.0, round = 0.0, altScale = 1.0 / 25.4,
               altRound = 0.0, tolHScale = 0.7;
        SHORT txtVPos = 0, txtAlign = 0, angTxtAlign = 0, angTxtVPos = 0, txtHPos = 0, fit = 0, txtPlace = 0,
              lArrowStyle = 1, rArrowStyle = 1, leadArrowStyle = 1, arcLenStyle = 0, arcLenSymStyle = 0,
              oriDotStyle = 0, unit = kKvUnitMillimetre, prec = 2, decimal = u'.', zeroSuppress = 0,
              angUnit = kKvAngDecimalDegrees, angPrec = 0, angZeroSuppress = 0, altUnit = kKvUnitInch,
              altPrec = 3, altZeroSuppress = 0, altValPlace = 0, tolPrec = 3, altTolPrec = 4,
              tolZeroSuppress = 0, altTolZeroSuppress = 0, tolAlign = 1, assemTolStyle = 0;
        VARIANT_BOOL drawTxtFrm = VARIANT_FALSE, omitArrow = VARIANT_FALSE, lblOn = VARIANT_TRUE,
                     rblOn = VARIANT_TRUE, ldlOn = VARIANT_TRUE, rdlOn = VARIANT_TRUE,
                     drawDimLn = VARIANT_TRUE, dispAltUnit = VARIANT_FALSE;
        LONG txtColor = kKvColorByLayer, dlColor = kKvColorByLayer, blColor = kKvColorByLayer;
        CComPtr<IKvTxtStyle> txtStyle;
    };
    HostFields m_Fields;

    static const CLSID& HostClassID();
    static void WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer);
    static bool ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields);

    // The record carries the text style by its id; a copy takes the source's text style itself.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override;

    HRESULT get_Name(BSTR* o_pbsName) override;
    HRESULT put_Name(BSTR i_bsName) override;
    HRESULT GetTxtStyle(IKvTxtStyle** o_ppStyle) override;
    HRESULT SetTxtStyle(IKvTxtStyle* i_ipStyle) override;
    HRESULT GetTxtHeight(SHORT i_sType, double* o_pdHeight) override;
    HRESULT SetTxtHeight(double i_dHeight) override;
    HRESULT GetTxtColor(IKvColor** o_ppColor) override;
    HRESULT SetTxtColor(IKvColor* i_ipColor) override;
    HRESULT GetGapToDL(double* o_pdGap) override;
    HRESULT SetGapToDL(double i_dGap) override;
    HRESULT IsDrawTxtFrm(VARIANT_BOOL* o_pvbDraw) override;
    HRESULT SetDrawTxtFrm(VARIANT_BOOL i_vbDraw) override;
    HRESULT GetTxtVPos(SHORT* o_psPos) override;
    HRESULT SetTxtVPos(SHORT i_sPos) override;
    HRESULT GetTxtAlign(SHORT* o_psAlign) override;
    HRESULT SetTxtAlign(SHORT i_sAlign) override;
    HRESULT GetAngTxtAlign(SHORT* o_psAlign) override;
    HRESULT SetAngTxtAlign(SHORT i_sAlign) override;
    HRESULT GetAngTxtVPos(SHORT* o_psPos) override;
    HRESULT SetAngTxtVPos(SHORT i_sPos) override;
    HRESULT GetTxtHPos(SHORT* o_psPos) override;
    HRESULT SetTxtHPos(SHORT i_sPos) override;
    HRESULT GetFit(SHORT* o_psFit) override;
    HRESULT SetFit(SHORT i_sFit) override;
    HRESULT GetTxtPlace(SHORT* o_psPlace) override;
    HRESULT SetTxtPlace(SHORT i_sPlace) override;
    HRESULT GetPrefix(BSTR* o_pbsText) override;
    HRESULT SetPrefix(BSTR i_bsText) override;
    HRESULT GetSuffix(BSTR* o_pbsText) override;
    HRESULT SetSuffix(BSTR i_bsText) override;
    HRESULT GetLArrowStyle(SHORT* o_psKind) override;
    HRESULT SetLArrowStyle(SHORT i_sKind) override;
    HRESULT GetRArrowStyle(SHORT* o_psKind) override;
    HRESULT SetRArrowStyle(SHORT i_sKind) override;
    HRESULT GetLeadArrowStyle(SHORT* o_psKind) override;
    HRESULT SetLeadArrowStyle(SHORT i_sKind) override;
    HRESULT GetArrowSize(double* o_pdSize) override;
    HRESULT SetArrowSize(double i_dSize) override;
    HRESULT IsOmitArrow(VARIANT_BOOL* o_pvbOmit) override;
    HRESULT SetOmitArrow(VARIANT_BOOL i_vbOmit) override;
    HRESULT GetDLColor(IKvColor** o_ppColor) override;
    HRESULT SetDLColor(IKvColor* i_ipColor) override;
    HRESULT GetBLColor(IKvColor** o_ppColor) override;
    HRESULT SetBLColor(IKvColor* i_ipColor) override;
    HRESULT GetDLExtLen(double* o_pdLen) override;
    HRESULT SetDLExtLen(double i_dLen) override;
    HRESULT GetBLOutLen(double* o_pdLen) override;
    HRESULT SetBLOutLen(double i_dLen) override;
    HRESULT GetDistOffDeriv(double* o_pdDist) override;
    HRESULT SetDistOffDeriv(double i_dDist) override;
    HRESULT IsLBLOn(VARIANT_BOOL* o_pvbOn) override;
    HRESULT SetLBLOn(VARIANT_BOOL i_vbOn) override;
    HRESULT IsRBLOn(VARIANT_BOOL* o_pvbOn) override;
    HRESULT SetRBLOn(VARIANT_BOOL i_vbOn) override;
    HRESULT IsLDLOn(VARIANT_BOOL* o_pvbOn) override;
    HRESULT SetLDLOn(VARIANT_BOOL i_vbOn) override;
    HRESULT IsRDLOn(VARIANT_BOOL* o_pvbOn) override;
    HRESULT SetRDLOn(VARIANT_BOOL i_vbOn) override;
    HRESULT IsDrawDimLn(VARIANT_BOOL* o_pvbDraw) override;
    HRESULT SetDrawDimLn(VARIANT_BOOL i_vbDraw) override;
    HRESULT GetArcLenStyle(SHORT* o_psStyle) override;
    HRESULT SetArcLenStyle(SHORT i_sStyle) override;
    HRESULT GetArcLenSymStyle(SHORT* o_psStyle) override;
    HRESULT SetArcLenSymStyle(SHORT i_sStyle) override;
    HRESULT GetOriDotStyle(SHORT* o_psStyle) override;
    HRESULT SetOriDotStyle(SHORT i_sStyle) override;
    HRESULT GetScale(double* o_pdScale) override;
    HRESULT SetScale(double i_dScale) override;
    HRESULT GetMScale(double* o_pdScale) override;
    HRESULT SetMScale(double i_dScale) override;
    HRESULT GetUnit(SHORT* o_psUnit) override;
    HRESULT SetUnit(SHORT i_sUnit) override;
    HRESULT GetPrec(SHORT* o_psPrec) override;
    HRESULT SetPrec(SHORT i_sPrec) override;
    HRESULT GetRound(double* o_pdRound) override;
    HRESULT SetRound(double i_dRound) override;
    HRESULT GetDecimal(SHORT* o_psChar) override;
    HRESULT SetDecimal(SHORT i_sChar) override;
    HRESULT GetZeroSuppress(SHORT* o_psBits) override;
    HRESULT SetZeroSuppress(SHORT i_sBits) override;
    HRESULT GetAngUnit(SHORT* o_psUnit) override;
    HRESULT SetAngUnit(SHORT i_sUnit) override;
    HRESULT GetAngPrec(SHORT* o_psPrec) override;
    HRESULT SetAngPrec(SHORT i_sPrec) override;
    HRESULT GetAngZeroSuppress(SHORT* o_psBits) override;
    HRESULT SetAngZeroSuppress(SHORT i_sBits) override;
    HRESULT IsDispAltUnit(VARIANT_BOOL* o_pvbShow) override;
    HRESULT SetDispAltUnit(VARIANT_BOOL i_vbShow) override;
    HRESULT GetAltUnit(SHORT* o_psUnit) override;
    HRESULT SetAltUnit(SHORT i_sUnit) override;
    HRESULT GetAltScale(double* o_pdScale) override;
    HRESULT SetAltScale(double i_dScale) override;
    HRESULT GetAltPrec(SHORT* o_psPrec) override;
    HRESULT SetAltPrec(SHORT i_sPrec) override;
    HRESULT GetAltRound(double* o_pdRound) override;
    HRESULT SetAltRound(double i_dRound) override;
    HRESULT GetAltZeroSuppress(SHORT* o_psBits) override;
    HRESULT SetAltZeroSuppress(SHORT i_sBits) override;
    HRESULT GetAltPrefix(BSTR* o_pbsText) override;
    HRESULT SetAltPrefix(BSTR i_bsText) override;
    HRESULT GetAltSuffix(BSTR* o_pbsText) override;
    HRESULT SetAltSuffix(BSTR i_bsText) override;
    HRESULT GetAltValPlace(SHORT* o_psPlace) override;
    HRESULT SetAltValPlace(SHORT i_sPlace) override;
    HRESULT GetTolPrec(SHORT* o_psPrec) override;
    HRESULT SetTolPrec(SHORT i_sPrec) override;
    HRESULT GetAltTolPrec(SHORT* o_psPrec) override;
    HRESULT SetAltTolPrec(SHORT i_sPrec) override;
    HRESULT GetTolZeroSuppress(SHORT* o_psBits) override;
    HRESULT SetTolZeroSuppress(SHORT i_sBits) override;
    HRESULT GetAltTolZeroSuppress(SHORT* o_psBits) override;
    HRESULT SetAltTolZeroSuppress(SHORT i_sBits) override;
    HRESULT GetTolAlign(SHORT* o_psAlign) override;
    HRESULT SetTolAlign(SHORT i_sAlign) override;
    HRESULT GetTolHScale(double* o_pdScale) override;
    HRESULT SetTolHScale(double i_dScale) override;
    HRESULT GetAssemTolStyle(SHORT* o_psStyle) override;
    HRESULT SetAssemTolStyle(SHORT i_sStyle) override;
    HRESULT TransRealToString(double i_dValue, BSTR* o_pbsText) override;
    HRESULT TransAngRealToString(double i_dAngle, BSTR* o_pbsText) override;
    HRESULT GetAltVal(double i_dValue, BSTR* o_pbsText) override;
    HRESULT TransRealToDFM(double i_dDegrees, BSTR* o_pbsText) override;
    HRESULT TolZeroReduce(VARIANT_BOOL i_vbAlt, BSTR* io_pbsText) override;
    HRESULT ZeroReduce(BSTR* io_pbsText) override;
};
