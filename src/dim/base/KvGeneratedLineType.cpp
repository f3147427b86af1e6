#include "src/dim/base/KvGeneratedLineType.h"

#include "host/idl/IKvLineType.h"
#include "src/entity/KvHostObjects.h"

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

CComPtr<IKvAttribData> KvGeneratedPieceAtt(IKvAttribData* i_ipEntityAtt) {
    CComPtr<IKvAttribData> att;
    if (FAILED(KvCreateDbObject(DoAttribData, &att)) || att == nullptr)
        return nullptr;
    if (i_ipEntityAtt != nullptr)
        att->CopyFrom(i_ipEntityAtt);
    if (CComPtr<IKvDbObject> pieceType = KvGeneratedLineType(att); pieceType != nullptr)
        att->put_LineType(pieceType);
    return att;
}
