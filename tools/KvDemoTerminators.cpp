#include "tools/KvDemoTerminators.h"

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IXYZ.h"
#include "src/dim/geom/GenLineArrow.h"
#include "tools/KvDemoHost.h"

#include <string>

namespace {

constexpr int kKinds = 20;
constexpr int kPerRow = 10;
constexpr double kCellWidth = 18.5;
constexpr double kLineLength = 12.0;
constexpr double kArrowSize = 3.0;

} // namespace

bool KvDemoTerminators::Draw(IKvClassFactoryList* i_ipFactory, IKvGiDevice* i_ipDevice) {
    i_ipDevice->SetPenColor(kDemoInk);
    i_ipDevice->SetLineWidth(0.35);
    KvDemoDrawOutline(i_ipDevice,
                      {XYZ(5, kTop, 0), XYZ(195, kTop, 0), XYZ(195, kBottom, 0), XYZ(5, kBottom, 0)});
    KvDemoDrawLabel(i_ipDevice, u"Terminator kinds 0 to 19 at both ends of a dimension line (grey: the line)",
                    10, kTop - 7.0, 4);
    CComPtr<IKvAttribData> att = KvDemoCreateDb<IKvAttribData>(i_ipFactory, DoAttribData);
    CComPtr<IXYZ> p1 = KvDemoCreateMath<IXYZ>(i_ipFactory, MoXYZ);
    CComPtr<IXYZ> p2 = KvDemoCreateMath<IXYZ>(i_ipFactory, MoXYZ);
    if (att == nullptr || p1 == nullptr || p2 == nullptr)
        return false;
    att->put_ColorFlag(kKvColorFlagRGB);
    att->put_RGBColor(kDemoInk);
    // Thin strokes, so that the heavy oblique stroke (kind 7) shows its own width.
    att->put_LineWidthFlag(kKvLineWidthFlagOwn);
    att->put_LineWidth(0.25f);
    for (int kind = 0; kind < kKinds; ++kind) {
        const double x = 11.0 + (kind % kPerRow) * kCellWidth;
        const double y = kTop - 20.0 - (kind / kPerRow) * 22.0;
        p1->PutXYZ(x, y, 0.0);
        p2->PutXYZ(x + kLineLength, y, 0.0);
        i_ipDevice->SetPenColor(kDemoGuide);
        i_ipDevice->SetLineWidth(0.2);
        KvDemoDrawOutline(i_ipDevice, {XYZ(x, y, 0), XYZ(x + kLineLength, y, 0)});
        IKvDbObjColl* made = nullptr;
        GenLineArrow(1, kind, kind, kArrowSize, 1.0, 1.0, p1, p2, att, &made);
        CComPtr<IKvDbObjColl> pieces;
        pieces.Attach(made);
        if (pieces == nullptr)
            return false;
        i_ipDevice->SetPenColor(kDemoInk);
        i_ipDevice->SetLineWidth(0.25);
        ULONG count = 0;
        pieces->GetCount(&count);
        for (ULONG i = 0; i < count; ++i) {
            LONG_PTR pos = 0;
            CComPtr<IKvDbObject> piece;
            if (FAILED(pieces->FindIndex(i, &pos)) || FAILED(pieces->GetAt(pos, &piece)))
                continue;
            if (CComQIPtr<IKvDisplay> display(piece); display != nullptr)
                display->Draw(i_ipDevice);
            KvDemoKeep(piece);
        }
        i_ipDevice->SetPenColor(kDemoBlue);
        const std::u16string label = kind < 10
                                         ? std::u16string(1, static_cast<char16_t>(u'0' + kind))
                                         : std::u16string{u'1', static_cast<char16_t>(u'0' + kind - 10)};
        KvDemoDrawLabel(i_ipDevice, label.c_str(), x + kLineLength / 2 - 1.0, y - 9.0, 2.5);
    }
    return true;
}
