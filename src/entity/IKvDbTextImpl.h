// IKvDbTextImpl<T>, the base of the library's text entities (T is IKvDbText): the entity base with the text's
// dual interface beside it.
//
// IKvDbText and IKvDbEntity both declare GetHideFlag and SetHideFlag with one C++ signature but two meanings:
// the entity's hide flag lives in its attribute data, the text's is its own "drawn without blanking" bit.
// The text's face routes its pair to GetTextHideFlag / SetTextHideFlag, so that each interface keeps its
// meaning.
#pragma once

#include "src/entity/IKvDbEntityImpl.h"
#include "src/idl/IKvDbText.h"

template <class T>
class IKvDbTextFace : public IDispatchImpl<T> {
public:
    HRESULT GetHideFlag(INT* o_piShown) final { return GetTextHideFlag(o_piShown); }
    HRESULT SetHideFlag(INT i_iShown) final { return SetTextHideFlag(i_iShown); }

    virtual HRESULT GetTextHideFlag(INT* o_piShown) = 0;
    virtual HRESULT SetTextHideFlag(INT i_iShown) = 0;
};

template <class T>
class IKvDbTextImpl : public IKvDbEntityImpl<IKvDbEntity>, public IKvDbTextFace<T> {};
