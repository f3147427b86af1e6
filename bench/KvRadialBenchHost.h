// The host of the radial dimensions' benchmarks: the tests' text host, four styles (along the line,
// horizontal, along the line with a frame, on the line), a deviation and an H7 fit tolerance, and points and
// reference points to set the dimensions up with.
#pragma once

#include "bench/KvBenchTextHost.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "src/tolerance/CKvDbDimDevTol.h"
#include "src/tolerance/CKvDbDimSymTol.h"

#include <array>

class KvRadialBenchHost {
public:
    KvRadialBenchHost() {
        for (std::size_t k = 0; k < m_Styles.size(); ++k) {
            CComPtr<IKvDimStyle> style = m_text.Host().Db<IKvDimStyle>(DoDimStyle);
            style->SetTxtStyle(m_text.Style());
            style->SetTxtHeight(3.5);
            style->SetArrowSize(2.5);
            style->SetPrec(1);
            style->SetTxtAlign(k == 1 ? 1 : 0);
            style->SetTxtVPos(k == 3 ? 1 : 0);
            style->SetDrawTxtFrm(k == 2 ? VARIANT_TRUE : VARIANT_FALSE);
            m_Styles[k] = style;
        }
        CComPtr<IKvDbDimDevTol> dev;
        KvCreateByClsid(CLSID_KvDbDimDevTol, &dev);
        dev->SetPara(0.0, 0.02, -0.01, 1);
        m_ipDevTol = CComQIPtr<IKvDbDimTol>(dev);
        CComPtr<IKvDbDimSymTol> fit;
        KvCreateByClsid(CLSID_KvDbDimSymTol, &fit);
        fit->SetPara(0.0, CComBSTR(u"H7"), 0.0, 0.0, 1);
        m_ipFitTol = CComQIPtr<IKvDbDimTol>(fit);
    }

    CComPtr<IXYZ> Pt(double i_dX, double i_dY) const {
        CComPtr<IXYZ> pt = m_text.Host().Math<IXYZ>(MoXYZ);
        pt->PutXYZ(i_dX, i_dY, 0.0);
        return pt;
    }
    CComPtr<IKvDbRefPt> RefPt(double i_dX, double i_dY) const {
        CComPtr<IKvDbRefPt> pt = m_text.Host().Db<IKvDbRefPt>(DoDbRefPt);
        pt->SetCalcPt(Pt(i_dX, i_dY));
        return pt;
    }
    // The i-th of the mix's styles and tolerances: in turn the first three styles (or as many as asked), a
    // deviation or a fit every other one.
    IKvDimStyle* Style(int i, int i_nStyles = 3) const {
        return m_Styles[static_cast<std::size_t>(i % i_nStyles)];
    }
    IKvDbDimTol* Tolerance(int i) const {
        return i % 4 == 1 ? m_ipDevTol.p : i % 4 == 3 ? m_ipFitTol.p : nullptr;
    }

private:
    KvBenchTextHost m_text;
    std::array<CComPtr<IKvDimStyle>, 4> m_Styles;
    CComPtr<IKvDbDimTol> m_ipDevTol;
    CComPtr<IKvDbDimTol> m_ipFitTol;
};
