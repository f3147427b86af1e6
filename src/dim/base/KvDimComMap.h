// The COM map every dimension kind on the entity bases answers: its own interface first, then the faces the
// kind adds (the linear family's base interface), the dimension, entity, object, display and wrapper faces,
// and IDispatch through its own interface.
#pragma once

#include "platform/com/AtlBase.h"

#define KV_DIM_COM_MAP(Class, Itf, ...)                                                                      \
    BEGIN_COM_MAP(Class)                                                                                     \
    COM_INTERFACE_ENTRY(Itf)                                                                                 \
    __VA_ARGS__                                                                                              \
    COM_INTERFACE_ENTRY(IKvDbDimension)                                                                      \
    COM_INTERFACE_ENTRY(IKvDbEntity)                                                                         \
    COM_INTERFACE_ENTRY(IKvDbObject)                                                                         \
    COM_INTERFACE_ENTRY(IKvDisplay)                                                                          \
    COM_INTERFACE_ENTRY(IKvQelObject)                                                                        \
    COM_INTERFACE_ENTRY2(IDispatch, Itf)                                                                     \
    END_COM_MAP()
