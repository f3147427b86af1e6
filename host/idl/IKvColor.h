// IKvColor, a colour of the drawing: by layer, by block, the foreground colour, or an RGB value.
//
// The encoded colour (Color): bit 31 by layer, bit 30 by block, bit 29 foreground; the low 24 bits hold an
// RGB value in COLORREF order (red in the low byte), kept under a flag as well. At most one flag is set and
// bits 24 to 28 are always 0.
#pragma once

#include "platform/com/Dispatch.h"

struct IStorage;
struct IStream;
struct IKvDataBase;

inline constexpr LONG kKvColorByLayer = static_cast<LONG>(0x80000000u);
inline constexpr LONG kKvColorByBlock = 0x40000000;
inline constexpr LONG kKvColorForeground = 0x20000000;
inline constexpr LONG kKvColorRGBMask = 0x00FFFFFF;

struct IKvColor : IDispatch {
    PRAVEL_UUID(IKvColor, "{3171770E-9EEE-4B93-B9F3-4513E0F57156}");

    virtual HRESULT get_Color(LONG* o_plColor) = 0;
    // E_INVALIDARG, colour unchanged, for a value that is not an encoded colour.
    virtual HRESULT put_Color(LONG i_lColor) = 0;

    // Each sets its flag and clears the others; the RGB value stays underneath.
    virtual HRESULT SetByLayer() = 0;
    virtual HRESULT SetByBlock() = 0;
    virtual HRESULT SetForeground() = 0;
    virtual HRESULT IsByLayer(VARIANT_BOOL* o_pvbIs) = 0;
    virtual HRESULT IsByBlock(VARIANT_BOOL* o_pvbIs) = 0;
    virtual HRESULT IsForeground(VARIANT_BOOL* o_pvbIs) = 0;

    // The low 24 bits. put_RGB makes the colour that RGB value (flags cleared); E_INVALIDARG for a value
    // above 0xFFFFFF.
    virtual HRESULT get_RGB(LONG* o_plRGB) = 0;
    virtual HRESULT put_RGB(LONG i_lRGB) = 0;
    // The colour index: 256 by layer, 0 by block, 7 foreground, else the index of the RGB value
    // (CKvColIndexMap); -1 with S_FALSE for an RGB value that has no index.
    virtual HRESULT GetColorIndex(LONG* o_plIndex) = 0;

    // VARIANT_TRUE when both are the same flag, or both plain colours of the same RGB value.
    virtual HRESULT JudgeSame(IKvColor* i_ipOther, VARIANT_BOOL* o_pvbSame) = 0;

    // The colour's own record: the encoded colour, int32 little-endian (4 bytes). Load refuses a short record
    // or a value that is not an encoded colour (E_FAIL; colour unchanged, stream put back).
    virtual HRESULT Load(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) = 0;
    virtual HRESULT Save(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) = 0;
    virtual HRESULT GetClassID(CLSID* o_pClsid) = 0;

protected:
    ~IKvColor() = default;
};
