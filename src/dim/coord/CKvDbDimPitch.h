// CKvDbDimPitch, the pitch symbol (coclass KvDbDimPitch): the slope of an inclined face, its run over its
// rise, shown as a ratio beside a 30-degree wedge above the reference line. Everything but its identity is
// the family's (IKvDbDimTaperImpl.h).
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/coord/IKvDbDimTaperImpl.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimPitch.h"

inline constexpr CLSID CLSID_KvDbDimPitch =
    pravel::com::GuidLiteral("{432AC627-53CA-4496-A18C-53767F5AA8DF}");

class CKvDbDimPitch : public IKvDbDimIdentityImpl<IKvDbDimTaperImpl<IKvDbDimPitch>, kDimTypePitch,
                                                  &CLSID_KvDbDimPitch, pravel::dim::kPitchGroupString>,
                      public CComObjectRootEx<CComSingleThreadModel>,
                      public CComCoClass<CKvDbDimPitch, &CLSID_KvDbDimPitch> {
public:
    CKvDbDimPitch();
    ~CKvDbDimPitch() override;
    CKvDbDimPitch(const CKvDbDimPitch&) = delete;
    CKvDbDimPitch& operator=(const CKvDbDimPitch&) = delete;

    DECLARE_REGISTRY_RESOURCEID(120)

    KV_DIM_COM_MAP(CKvDbDimPitch, IKvDbDimPitch, COM_INTERFACE_ENTRY(IKvDbDimTaper))

    // Refused when a host object (points, reference points) cannot be made.
    HRESULT FinalConstruct();
    void FinalRelease();

    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;
};
