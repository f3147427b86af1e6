// CKvDbDimension, the generic dimension (coclass KvDbDimension): the dimension template on the native entity
// base with no data and no geometry of its own. It keeps, persists and copies the common dimension data and
// generates nothing. Its record is the entity's common data followed by the dimension's common record.
//
// QueryInterface answers IKvDbDimension, IKvQelObject and IDispatch (the IKvDbObject part); the host reaches
// its object and entity faces through that IDispatch.
#pragma once

#include "platform/com/AtlCom.h"
#include "src/dim/base/IKvDbDimensionImpl.h"
#include "src/entity/CPravelModule.h"

inline constexpr CLSID CLSID_KvDbDimension =
    pravel::com::GuidLiteral("{4C72A532-B794-4670-BCCB-1D7A740CBE58}");

class CKvDbDimension : public IKvDbDimensionImpl<IKvDbDimension, IKvDbEntityImpl<IKvDbEntity>>,
                       public CComObjectRootEx<CComSingleThreadModel>,
                       public CComCoClass<CKvDbDimension, &CLSID_KvDbDimension> {
public:
    CKvDbDimension() = default;
    ~CKvDbDimension() override = default;
    CKvDbDimension(const CKvDbDimension&) = delete;
    CKvDbDimension& operator=(const CKvDbDimension&) = delete;

    DECLARE_REGISTRY_RESOURCEID(146)

    BEGIN_COM_MAP(CKvDbDimension)
    COM_INTERFACE_ENTRY(IKvDbDimension)
    COM_INTERFACE_ENTRY(IKvQelObject)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbObject)
    END_COM_MAP()

    // A dimension whose host objects could not be made is refused.
    HRESULT FinalConstruct() { return FinalConstructDimension(); }

    HRESULT GetType(LONG* o_plType) override;
    HRESULT GetClassID(CLSID* o_pClsid) override;
    HRESULT GetCategoryName(BSTR* o_pbsName) override;
    // The host's factory makes the wrapper for the class id.
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;
    // The object base's clone, with the new object reached through its IDispatch (the IKvDbObject part), as
    // QueryInterface does not answer IKvDbObject.
    HRESULT Clone(IKvDbObject** o_ppClone) override;
    HRESULT Generate() override;
    HRESULT Trans(IMatrix* i_ipMat) override;
};
