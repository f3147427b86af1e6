#include "src/dim/base/KvGeneratedLineType.h"

#include "host/idl/IKvLineType.h"

CComPtr<IKvDbObject> KvGeneratedLineType(IKvAttribData* i_ipAtt) {
    CComPtr<IKvDbObject> lineType, owner, piece;
    if (i_ipAtt == nullptr || FAILED(i_ipAtt->get_LineType(&lineType)) || lineType == nullptr ||
        FAILED(lineType->GetOwner(&owner)) || owner == nullptr)
        return nullptr;
    CComQIPtr<LineTypeTable> table(owner);
    if (table == nullptr || table->GetPieceLineType(&piece) != S_OK)
        return nullptr;
    return piece;
}
