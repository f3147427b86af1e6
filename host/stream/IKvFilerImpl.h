// IKvFilerImpl: the host filer's methods over a stream, shared by the host stream (which files through its
// own IStream) and the filer bound to any stream (KvGenStreamFiler), so that both write the same bytes. The
// derived class names the stream with FilerStream().
#pragma once

#include "host/idl/IKvFiler.h"
#include "platform/com/Stream.h"

#include <bit>
#include <type_traits>

// The filing itself, on a given stream: little-endian values written in one Write each; a read checks the
// bytes left (when the stream can tell) before it consumes any.
HRESULT KvFilerWrite(IStream* i_ipStream, const BYTE* i_pData, ULONG i_cbData);
HRESULT KvFilerRead(IStream* i_ipStream, BYTE* o_pData, ULONG i_cbData);
HRESULT KvFilerWriteValue(IStream* i_ipStream, ULONGLONG i_ullBits, ULONG i_cbSize);
HRESULT KvFilerReadValue(IStream* i_ipStream, ULONGLONG& o_ullBits, ULONG i_cbSize);

template <class T>
class IKvFilerImpl : public IDispatchImpl<IKvFiler> {
public:
    HRESULT WriteDouble(double i_dValue) override { return WriteValue(i_dValue); }
    HRESULT ReadDouble(double* o_pdValue) override { return ReadValue(o_pdValue); }
    HRESULT WriteLong(LONG i_lValue) override { return WriteValue(i_lValue); }
    HRESULT ReadLong(LONG* o_plValue) override { return ReadValue(o_plValue); }
    HRESULT WriteBytes(const BYTE* i_pData, ULONG i_cbData) override {
        return KvFilerWrite(Stream(), i_pData, i_cbData);
    }
    HRESULT ReadBytes(BYTE* o_pData, ULONG i_cbData) override {
        return KvFilerRead(Stream(), o_pData, i_cbData);
    }

protected:
    ~IKvFilerImpl() = default;

private:
    IStream* Stream() { return static_cast<T*>(this)->FilerStream(); }

    // A double as its IEEE 754 bits, a LONG as its two's complement bits.
    template <class V>
    HRESULT WriteValue(V i_Value) {
        using Bits = std::conditional_t<sizeof(V) == 8, ULONGLONG, ULONG>;
        return KvFilerWriteValue(Stream(), std::bit_cast<Bits>(i_Value), sizeof(V));
    }
    template <class V>
    HRESULT ReadValue(V* o_pValue) {
        if (o_pValue == nullptr)
            return E_POINTER;
        using Bits = std::conditional_t<sizeof(V) == 8, ULONGLONG, ULONG>;
        ULONGLONG bits = 0;
        const HRESULT hr = KvFilerReadValue(Stream(), bits, sizeof(V));
        if (SUCCEEDED(hr))
            *o_pValue = std::bit_cast<V>(static_cast<Bits>(bits));
        return hr;
    }
};
