// Setters took values that are not finite with S_OK, and the saved record then failed to load, so that the
// drawing could not be reopened. Every class of the library, blank and (where it holds a text) filled, is
// given each hostile value through each setter of a coordinate, length, scale or angle: a value that is not
// finite leaves the object as it was, and whatever the object then saves loads back to the same bytes.
#include "tests/entity/TextFixture.h"
#include "tests/support/ObjectRecord.h"
#include "tests/support/lib/KvHostileSetters.h"

#include "host/idl/IKvDbEntity.h"
#include "platform/win/Utf.h"
#include "src/idl/IKvDbText.h"
#include "src/idl/PravelCoClasses.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace {

class EveryClassTest : public KvTextTest {
protected:
    CComPtr<IKvDbObject> Make(const CLSID& i_Clsid, bool i_bFilled) {
        CComPtr<IKvDbObject> obj = KvNewValidObject(i_Clsid);
        if (obj == nullptr || !i_bFilled)
            return obj;
        CComQIPtr<IKvDbText> text(obj);
        if (text == nullptr)
            return nullptr;
        text->SetTextHeight(2.5);
        text->SetContents(CComBSTR(u"{\\H2x;tall} and \\Pfilled {\\C1;text}"));
        if (CComQIPtr<IKvDbEntity> ent(obj); ent != nullptr)
            ent->Generate();
        return obj;
    }
    // The object's record loads into a new object of its class, which saves the same bytes.
    ::testing::AssertionResult LoadsBack(const CLSID& i_Clsid, IKvDbObject* i_ipObj) {
        const std::vector<BYTE> saved = KvSavedRecord(i_ipObj);
        CComPtr<IKvDbObject> again = Make(i_Clsid, false);
        if (const HRESULT hr = KvLoadRecord(again, saved); hr != S_OK)
            return ::testing::AssertionFailure() << "what the object saved does not load: " << std::hex << hr;
        if (KvSavedRecord(again) != saved)
            return ::testing::AssertionFailure() << "what the object saved loads to other bytes";
        return ::testing::AssertionSuccess();
    }
};

TEST_F(EveryClassTest, EveryClassLoadsWhatItSaves) {
    for (const KvCoClassEntry& entry : pravel::idl::kCoClasses) {
        for (bool filled : {false, true}) {
            if (CComPtr<IKvDbObject> obj = Make(entry.clsid, filled); obj != nullptr) {
                EXPECT_TRUE(LoadsBack(entry.clsid, obj))
                    << pravel::win::Utf16ToUtf8(entry.szClass) << (filled ? " filled" : " blank");
            }
        }
    }
}

TEST_F(EveryClassTest, WhatEveryClassTakesItSavesAndLoads) {
    int tried = 0;
    for (const KvCoClassEntry& entry : pravel::idl::kCoClasses) {
        for (bool filled : {false, true}) {
            if (Make(entry.clsid, filled) == nullptr)
                continue;
            for (const KvHostileSetter& setter : KvHostileSetters()) {
                for (double value : kKvHostileValues) {
                    CComPtr<IKvDbObject> obj = Make(entry.clsid, filled);
                    if (!std::isfinite(value) && setter.pfnSettle != nullptr)
                        setter.pfnSettle(obj);
                    const std::vector<BYTE> before = KvSavedRecord(obj);
                    const HRESULT hr = setter.pfnCall(obj, value, false);
                    if (hr == E_NOINTERFACE)
                        break;
                    ++tried;
                    SCOPED_TRACE(testing::Message()
                                 << pravel::win::Utf16ToUtf8(entry.szClass) << (filled ? " filled" : " blank")
                                 << " " << setter.sName << "(" << value << ") gave " << std::hex << hr);
                    if (!std::isfinite(value)) {
                        EXPECT_EQ(KvSavedRecord(obj), before)
                            << "a value that is not finite changed the object";
                    }
                    if (CComQIPtr<IKvDbEntity> ent(obj); ent != nullptr)
                        ent->Generate();
                    EXPECT_TRUE(LoadsBack(entry.clsid, obj));
                }
            }
        }
    }
    EXPECT_GT(tried, 0);
}

// Found by the setter fuzzer: a frame finite by itself but not once scaled was taken, and the record saved
// afterwards no longer loaded.
TEST_F(EveryClassTest, AFrameThatIsNotFiniteOnceScaledIsRefused) {
    CComPtr<IKvDbObject> obj = Make(pravel::idl::kCoClasses[0].clsid, false);
    CComQIPtr<IKvDbText> text(obj);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->SetScaleChange(92.25), S_OK);
    EXPECT_EQ(text->SetAreaHeight(-1e308), E_INVALIDARG);
    EXPECT_EQ(text->SetAreaWidth(1e308), E_INVALIDARG);
    EXPECT_TRUE(LoadsBack(pravel::idl::kCoClasses[0].clsid, obj));
}

// Found by the setter fuzzer: two scale changes by the smallest factor took a text's scale to 0, which a
// load reads as no scale, and two by a huge one took a symbol's paper scale to infinity. A change that would
// take the scale out of range is refused, and the object keeps what it had.
TEST_F(EveryClassTest, AScaleChangeThatLeavesTheRangeIsRefused) {
    for (const KvCoClassEntry& entry : pravel::idl::kCoClasses) {
        for (const KvHostileSetter& setter : KvHostileSetters()) {
            if (std::string_view(setter.sName).find("SetScaleChange") == std::string_view::npos)
                continue;
            for (double factor : {1e200, std::numeric_limits<double>::denorm_min()}) {
                CComPtr<IKvDbObject> obj = Make(entry.clsid, false);
                if (obj == nullptr || setter.pfnCall(obj, factor, false) == E_NOINTERFACE)
                    break;
                SCOPED_TRACE(testing::Message() << pravel::win::Utf16ToUtf8(entry.szClass) << " "
                                                << setter.sName << "(" << factor << ") twice");
                const std::vector<BYTE> before = KvSavedRecord(obj);
                setter.pfnCall(obj, factor, false);
                EXPECT_EQ(KvSavedRecord(obj), before);
                EXPECT_TRUE(LoadsBack(entry.clsid, obj));
            }
        }
    }
}

} // namespace
