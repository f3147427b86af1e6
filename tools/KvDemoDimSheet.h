// KvDemoDimSheet: what the demonstration's sections of dimensions share: the factory and the device, a
// dimension style of the sheet (text height 3.5, terminators 2.5 long, gap 1, the given precision) of
// which each dimension gets its own registered copy, points and free reference points of the host, and the
// lines of the drawing that reference points are bound to.
#pragma once

#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IXYZ.h"
#include "platform/com/Variant.h"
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
    // A registered line of the drawing from A to B, drawn in the colour and width. The lines are not kept for
    // the stream: each is registered under its id, which a copy read back while the sheet still holds the
    // line could not take.
    CComPtr<IKvDbObject> NewLine(const XYZ& i_A, const XYZ& i_B, COLORREF i_Color = kDemoInk,
                                 double i_dWidth = 0.5) const {
        CComPtr<IGeLineSeg> seg = KvDemoCreateDb<IGeLineSeg>(m_ipFactory, DoDbLine);
        CComQIPtr<IKvDbObject> obj(seg);
        if (obj == nullptr)
            return nullptr;
        CPIDManager::SetSelfPID(obj);
        seg->SetCoords(i_A.x, i_A.y, 0, i_B.x, i_B.y, 0);
        if (CComQIPtr<IKvDisplay> show(seg); show != nullptr) {
            m_ipDevice->SetPenColor(i_Color);
            m_ipDevice->SetLineWidth(i_dWidth);
            show->Draw(m_ipDevice);
        }
        return CComPtr<IKvDbObject>(obj);
    }
    // The entity generated, drawn in ink and kept for the stream; false when it does not generate.
    bool GenerateDrawKeep(IUnknown* i_ipEntity) const {
        CComQIPtr<IKvDbEntity> ent(i_ipEntity);
        CComQIPtr<IKvDisplay> display(i_ipEntity);
        if (ent == nullptr || display == nullptr || ent->Generate() != S_OK)
            return false;
        m_ipDevice->SetPenColor(kDemoInk);
        m_ipDevice->SetLineWidth(0.25);
        display->Draw(m_ipDevice);
        KvDemoKeep(i_ipEntity);
        return true;
    }
    // A label of the section in blue.
    void Label(const char16_t* i_sText, double i_dX, double i_dY) const {
        m_ipDevice->SetPenColor(kDemoBlue);
        KvDemoDrawLabel(m_ipDevice, i_sText, i_dX, i_dY, 2.5);
    }
    // A reference point at the point, bound to the object.
    CComPtr<IKvDbRefPt> BoundPt(IKvDbObject* i_ipObj, const XYZ& i_At) const {
        CComPtr<IKvDbRefPt> pt = RefPt(i_At);
        VARIANT none;
        VariantInit(&none);
        if (pt != nullptr && i_ipObj != nullptr)
            pt->SetReltnObj(none, i_ipObj);
        return pt;
    }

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
