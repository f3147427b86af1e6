// A test double of the font library object (IKvFontLib) for the glyph engine's tests, installed as the host's
// font library while it lives (CKvGlobalData::SetFontlib) and removed again when it goes. It knows a few
// fonts with their height ratios, character spacing factors and which of them are built-in shape fonts; any
// method the glyph engine does not call fails the test.
#pragma once

#include "platform/com/AtlCom.h"
#include "platform/com/CString.h"
#include "src/idl/IKvFontLib.h"

#include <map>
#include <set>

class KvTestFontLib : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<IKvFontLib> {
public:
    BEGIN_COM_MAP(KvTestFontLib)
    COM_INTERFACE_ENTRY(IKvFontLib)
    COM_INTERFACE_ENTRY2(IDispatch, IKvFontLib)
    END_COM_MAP()

    CString m_sDefaultE = u"Arial";
    CString m_sDefaultC = u"SimSun";
    // Listed fonts by kind with their height ratios.
    std::map<CString, double> m_ERatios{{u"Arial", 1.2}, {u"txt.shx", 1.1}};
    std::map<CString, double> m_CRatios{{u"SimSun", 1.5}, {u"gbcbig.shx", 1.4}};
    std::map<CString, double> m_XIntFacs{{u"txt.shx", 0.25}};
    std::set<CString> m_NorvShx{u"norv.shx"};
    std::map<CString, CString> m_UniqueNames;

    // The double has no engine behind it: the glyph engine then answers as without one.
    HRESULT GetFontLib(LONG_PTR* o_FontLib) override {
        if (o_FontLib == nullptr)
            return E_POINTER;
        *o_FontLib = 0;
        return E_NOTIMPL;
    }
    HRESULT Init() override { return Unexpected("Init"); }
    HRESULT GetFontCount(BYTE, INT*) override { return Unexpected("GetFontCount"); }
    HRESULT GetFontName(BYTE, INT, BSTR*) override { return Unexpected("GetFontName"); }
    HRESULT GetFontInfo(BSTR i_sFontName, BYTE i_cType, LONG_PTR* o_ppFontInfo) override;
    HRESULT SetCurEFont(BSTR) override { return Unexpected("SetCurEFont"); }
    HRESULT SetCurCFont(BSTR) override { return Unexpected("SetCurCFont"); }
    HRESULT GetEFontMetric(LONG_PTR*) override { return Unexpected("GetEFontMetric"); }
    HRESULT GetCFontMetric(LONG_PTR*) override { return Unexpected("GetCFontMetric"); }
    HRESULT GetHightRatio(BSTR i_sFontName, BYTE i_cType, double* o_dHighRatio) override;
    HRESULT GetSysFontName(BYTE, INT, BSTR*) override { return Unexpected("GetSysFontName"); }
    HRESULT GetOnlyFontName(BYTE, INT, BSTR*) override { return Unexpected("GetOnlyFontName"); }
    // The unique names of system names: m_UniqueNames, else the name itself when it is listed; S_FALSE.
    HRESULT GetOnlyFontBySysFont(BSTR i_sSysFontName, BSTR* o_sOnlyFontName) override;
    HRESULT GetSysFontByOnlyFont(BSTR, BSTR*) override { return Unexpected("GetSysFontByOnlyFont"); }
    HRESULT AddOtherFont(BYTE, BSTR, BSTR) override { return Unexpected("AddOtherFont"); }
    HRESULT FindShxFilePosition(BSTR, BSTR*) override { return Unexpected("FindShxFilePosition"); }
    HRESULT GetDefaultFontName(BSTR* o_sEFontName, BSTR* o_sCFontName) override;
    HRESULT GetUseCFontName(BSTR, BSTR*) override { return Unexpected("GetUseCFontName"); }
    HRESULT AddShxFontByFileName(BSTR, BYTE) override { return Unexpected("AddShxFontByFileName"); }
    HRESULT SetCallbackFun(LONG_PTR) override { return Unexpected("SetCallbackFun"); }
    HRESULT AddOtherFontToCfg(BYTE, BSTR, BSTR) override { return Unexpected("AddOtherFontToCfg"); }
    HRESULT RealGenShape(IKvDbObjMgr**, BSTR) override { return Unexpected("RealGenShape"); }
    HRESULT GetOnlyFontByFont(BSTR, BYTE, BSTR*) override { return Unexpected("GetOnlyFontByFont"); }
    HRESULT IsNorvShxFont(BSTR i_sFontName) override;
    HRESULT SetDefShxFilePath(BSTR) override { return Unexpected("SetDefShxFilePath"); }
    HRESULT SetDefaultFontName(BSTR, BSTR) override { return Unexpected("SetDefaultFontName"); }
    HRESULT SetLocFontpath(BSTR) override { return Unexpected("SetLocFontpath"); }
    HRESULT GetLocFontpath(BSTR*) override { return Unexpected("GetLocFontpath"); }
    HRESULT SetExtraFontsPath(BSTR) override { return Unexpected("SetExtraFontsPath"); }
    HRESULT GetExtraFontsPath(BSTR*) override { return Unexpected("GetExtraFontsPath"); }
    HRESULT SetTempPath(BSTR) override { return Unexpected("SetTempPath"); }
    HRESULT GetTempPath(BSTR*) override { return Unexpected("GetTempPath"); }
    HRESULT GetCodePageFromFont(BSTR, INT*) override { return Unexpected("GetCodePageFromFont"); }
    HRESULT UpDataCodePageFromBigFontMap() override { return Unexpected("UpDataCodePageFromBigFontMap"); }
    HRESULT GetAscentRatio(BSTR, BYTE, double*) override { return Unexpected("GetAscentRatio"); }
    HRESULT GetACADModifyRatio(BSTR, double*, double*) override { return Unexpected("GetACADModifyRatio"); }
    HRESULT clearUnknownFontList() override { return Unexpected("clearUnknownFontList"); }
    HRESULT GetDefShxFilePath(BSTR*) override { return Unexpected("GetDefShxFilePath"); }
    HRESULT SetUserAtlShxTempPath(BSTR) override { return Unexpected("SetUserAtlShxTempPath"); }
    HRESULT GetUserAtlShxTempPath(BSTR*) override { return Unexpected("GetUserAtlShxTempPath"); }
    HRESULT GetFontCharXIntFac(BSTR i_bsFontName, double* o_pdCharXIntFac) override;
    HRESULT GetFontInfoShapeFilePathName(BSTR, BYTE, BSTR*) override {
        return Unexpected("GetFontInfoShapeFilePathName");
    }

private:
    HRESULT Unexpected(const char* method);
    const std::map<CString, double>& Listed(BYTE kind) const {
        return kind == FONTKIND_E ? m_ERatios : m_CRatios;
    }
};

// Installs a KvTestFontLib as the host's font library for its lifetime.
class KvTestFontLibScope {
public:
    KvTestFontLibScope();
    ~KvTestFontLibScope();
    KvTestFontLibScope(const KvTestFontLibScope&) = delete;
    KvTestFontLibScope& operator=(const KvTestFontLibScope&) = delete;

    KvTestFontLib& Lib() { return *m_pLib; }

private:
    CComObject<KvTestFontLib>* m_pLib = nullptr;
};
