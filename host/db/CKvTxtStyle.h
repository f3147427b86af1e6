// CKvTxtStyle, the host's text style (IKvTxtStyle), a database object through CKvHostDbObjectImpl.
//
// A new style reads like no style at all: empty name, empty font names (the font library's default fonts
// apply), width factors 1, oblique angle 0, character spacing 0, line spacing 0.4, height 0 (the style fixes
// no height) and indent 0.
//
// Its fields in the record: Name, EFontName, CFontName (each int32 count of UTF-16 code units, then the
// units), then EWidFac, CWidFac, ObliqueAng, XIntFac, YIntFac, Height, Indent (binary64 each). A field that
// is not finite marks the record damaged. A put of a name longer than kKvMaxRecordStringUnits, like a put of
// a factor that is not finite, gives E_INVALIDARG and changes nothing.
#pragma once

#include "host/db/CKvHostDbObjectImpl.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/kv/CKvHostObjectRoot.h"

#include <string>

class CKvTxtStyle : public CKvHostObjectRoot,
                    public IDispatchImpl<IKvTxtStyle>,
                    public CKvHostDbObjectImpl<CKvTxtStyle> {
public:
    BEGIN_COM_MAP(CKvTxtStyle)
    COM_INTERFACE_ENTRY(IKvTxtStyle)
    PRAVEL_HOST_DB_OBJECT_ENTRIES(IKvTxtStyle)
    END_COM_MAP()

    struct HostFields {
        std::u16string name;
        std::u16string eFontName;
        std::u16string cFontName;
        double eWidFac = 1.0;
        double cWidFac = 1.0;
        double obliqueAng = 0.0;
        double xIntFac = 0.0;
        double yIntFac = 0.4;
        double height = 0.0;
        double indent = 0.0;
    };
    HostFields m_Fields;

    static const CLSID& HostClassID();
    static void WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer);
    static bool ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields);

    HRESULT get_Name(BSTR* o_pbsName) override;
    HRESULT put_Name(BSTR i_bsName) override;
    HRESULT get_EFontName(BSTR* o_pbsName) override;
    HRESULT put_EFontName(BSTR i_bsName) override;
    HRESULT get_CFontName(BSTR* o_pbsName) override;
    HRESULT put_CFontName(BSTR i_bsName) override;
    HRESULT get_EWidFac(double* o_pdValue) override;
    HRESULT put_EWidFac(double i_dValue) override;
    HRESULT get_CWidFac(double* o_pdValue) override;
    HRESULT put_CWidFac(double i_dValue) override;
    HRESULT get_ObliqueAng(double* o_pdValue) override;
    HRESULT put_ObliqueAng(double i_dValue) override;
    HRESULT get_XIntFac(double* o_pdValue) override;
    HRESULT put_XIntFac(double i_dValue) override;
    HRESULT get_YIntFac(double* o_pdValue) override;
    HRESULT put_YIntFac(double i_dValue) override;
    HRESULT get_Height(double* o_pdValue) override;
    HRESULT put_Height(double i_dValue) override;
    HRESULT get_Indent(double* o_pdValue) override;
    HRESULT put_Indent(double i_dValue) override;
};
