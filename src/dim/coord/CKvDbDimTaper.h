// CKvDbDimTaper, the taper symbol (coclass KvDbDimTaper): the taper of a cone, its run over twice its rise,
// shown as a ratio beside an isosceles triangle on the reference line. Everything but its identity is the
// family's (IKvDbDimTaperImpl.h).
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimIdentityImpl.h"
#include "src/dim/base/KvDimComMap.h"
#include "src/dim/coord/IKvDbDimTaperImpl.h"
#include "src/entity/CPravelModule.h"
#include "src/idl/IKvDbDimTaper.h"

inline constexpr CLSID CLSID_KvDbDimTaper =
    pravel::com::GuidLiteral("{27D28DA4-5705-40F5-A8E2-395E3F12113A}");

class CKvDbDimTaper : public IKvDbDimIdentityImpl<IKvDbDimTaperImpl<IKvDbDimTaper>, kDimTypeTaper,
                                                  &CLSID_KvDbDimTaper, pravel::dim::kTaperCategoryString>,
                      public CComObjectRootEx<CComSingleThreadModel>,
                      public CComCoClass<CKvDbDimTaper, &CLSID_KvDbDimTaper> {
public:
    CKvDbDimTaper();
    ~CKvDbDimTaper() override;
    CKvDbDimTaper(const CKvDbDimTaper&) = delete;
    CKvDbDimTaper& operator=(const CKvDbDimTaper&) = delete;

    DECLARE_REGISTRY_RESOURCEID(119)

    KV_DIM_COM_MAP(CKvDbDimTaper, IKvDbDimTaper)

    // Refused when a host object (points, reference points) cannot be made.
    HRESULT FinalConstruct();
    void FinalRelease();

    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;
};
