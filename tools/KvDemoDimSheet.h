// KvDemoDimSheet: what the demonstration's sections of dimensions share: the factory and the device, a
// dimension style of the sheet (text height 3.5, terminators 2.5 long, gap 1, the given precision) of
// which each dimension gets its own registered copy, and points and free reference points of the host.
#pragma once

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IXYZ.h"
#include "tools/KvDemoHost.h"

class KvDemoDimSheet {
public:
    KvDemoDimSheet(IKvClassFactoryList* i_ipFactory, IKvTxtStyle* i_ipTxtStyle, IKvGiDevice* i_ipDevice,
                   SHORT i_sPrec)
        : m_ipFactory(i_ipFactory), m_ipDevice(i_ipDevice) {
        m_ipStyle = KvDemoCreateDb<IKvDimStyle>(m_ipFactory, DoDimStyle);
        if (m_ipStyle == nullptr)
            return;
        m_ipStyle->SetTxtStyle(i_ipTxtStyle);
        m_ipStyle->SetTxtHeight(3.5);
        m_ipStyle->SetArrowSize(2.5);
        m_ipStyle->SetGapToDL(1.0);
        m_ipStyle->SetPrec(i_sPrec);
    }
    bool Ready() const { return m_ipStyle != nullptr; }
    // A registered copy of the sheet's style.
    CComPtr<IKvDimStyle> Style() const { return KvDemoStyleCopy(m_ipStyle); }
    CComPtr<IXYZ> Pt(const XYZ& i_P) const { return KvDemoPt(m_ipFactory, i_P); }
    CComPtr<IKvDbRefPt> RefPt(const XYZ& i_P) const { return KvDemoRefPt(m_ipFactory, i_P); }

protected:
    // The dimension generated, drawn in ink and kept for the sheet's stream; false when it does not generate.
    bool GenerateAndDraw(IUnknown* i_ipDim) const {
        CComQIPtr<IKvDbEntity> ent(i_ipDim);
        CComQIPtr<IKvDisplay> display(i_ipDim);
        if (ent == nullptr || display == nullptr || ent->Generate() != S_OK)
            return false;
        m_ipDevice->SetPenColor(kDemoInk);
        m_ipDevice->SetLineWidth(0.25);
        display->Draw(m_ipDevice);
        KvDemoKeep(i_ipDim);
        return true;
    }

    IKvClassFactoryList* m_ipFactory;
    IKvGiDevice* m_ipDevice;
    CComPtr<IKvDimStyle> m_ipStyle;
};
