// Runs the fuzzer's bytes as a script of setter calls on one object (every class of the library blank, a
// filled text and each generated dimension kind): each step calls a setter of a coordinate, length, scale or
// angle with a hostile value (NaN, inf, huge, negative, a null point) or the script's own double. A value
// that is not finite must leave the object's record as it was (as the setter's own recomputation with the
// value held leaves it, for a setter that recomputes); after the script the object is generated,
// saved and loaded into a new object of its class, which must take it and save the same bytes.
#include "fuzz/FuzzObjectRecord.h"
#include "tests/support/lib/KvDimKinds.h"
#include "tests/support/lib/KvHostileSetters.h"

#include "host/idl/IKvDbEntity.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"
#include "src/idl/PravelCoClasses.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <span>

namespace {

constexpr std::size_t kMaxSteps = 32;

// The script's object by number: a blank object of a class, a filled text, or a dimension kind.
CComPtr<IKvDbObject> Subject(std::size_t i_nWhich, IKvDimStyle* i_ipStyle) {
    const std::span<const KvCoClassEntry> classes = pravel::idl::kCoClasses;
    const std::span<const KvDimKind> kinds = KvDimKinds();
    const std::size_t count = classes.size() + 1 + kinds.size();
    const std::size_t which = i_nWhich % count;
    if (which < classes.size())
        return KvNewValidObject(classes[which].clsid);
    if (which == classes.size()) {
        CComPtr<IKvDbText> text;
        if (FAILED(KvCreateDbObject(DoDbText, &text)))
            return nullptr;
        CComQIPtr<IKvDbObject>(text)->Validate(TRUE, nullptr);
        text->SetTextHeight(2.5);
        text->SetContents(CComBSTR(u"{\\H2x;tall} and \\Pfilled {\\C1;text}"));
        CComQIPtr<IKvDbEntity>(text)->Generate();
        return CComQIPtr<IKvDbObject>(text);
    }
    CComPtr<IKvDbDimension> dim = kinds[which - classes.size() - 1].pfnMake(i_ipStyle);
    if (dim == nullptr)
        return nullptr;
    CComQIPtr<IKvDbEntity>(dim)->Generate();
    return CComQIPtr<IKvDbObject>(dim);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CComPtr<IKvDimStyle> style;
    static const bool installed = [] {
        KvFuzzInstallHost();
        KvCreateDbObject(DoDimStyle, &style);
        if (style != nullptr) {
            style->SetTxtHeight(3.5);
            style->SetArrowSize(2.5);
        }
        return true;
    }();
    (void)installed;
    if (size == 0)
        return 0;
    CComPtr<IKvDbObject> obj = Subject(data[0], style);
    if (obj == nullptr)
        return 0;
    const std::span<const KvHostileSetter> setters = KvHostileSetters();
    constexpr std::size_t kHostile = std::size(kKvHostileValues);
    std::size_t at = 1;
    for (std::size_t step = 0; step < kMaxSteps && at + 2 <= size; ++step) {
        const KvHostileSetter& setter = setters[data[at] % setters.size()];
        const std::size_t pick = data[at + 1];
        at += 2;
        double value = 1.0;
        bool null = false;
        if (pick < kHostile) {
            value = kKvHostileValues[pick];
        } else if (pick == kHostile) {
            // A setter of a point gets a null point, any other NaN.
            null = true;
            value = std::numeric_limits<double>::quiet_NaN();
        } else if (pick == kHostile + 1 && at + sizeof(double) <= size) {
            std::memcpy(&value, data + at, sizeof(double));
            at += sizeof(double);
        } else {
            value = (static_cast<double>(pick) - 128.0) * 0.75;
        }
        const bool refused = !std::isfinite(value) || null;
        if (refused && setter.pfnSettle != nullptr)
            setter.pfnSettle(obj);
        const std::vector<BYTE> before = refused ? KvFuzzSaved(obj) : std::vector<BYTE>();
        setter.pfnCall(obj, value, null);
        if (refused && KvFuzzSaved(obj) != before)
            __builtin_trap();
    }
    if (CComQIPtr<IKvDbEntity> ent(obj); ent != nullptr)
        ent->Generate();
    const std::vector<BYTE> saved = KvFuzzSaved(obj);
    CLSID clsid{};
    if (saved.empty() || FAILED(obj->GetClassID(&clsid)))
        __builtin_trap();
    CComPtr<IKvDbObject> again = KvNewValidObject(clsid);
    if (again == nullptr || !KvFuzzLoad(again, saved.data(), saved.size()) || KvFuzzSaved(again) != saved)
        __builtin_trap();
    return 0;
}
