#include "src/glyph/CKvCompositorFactory.h"

#include <array>
#include <cstddef>

namespace {

// The compositor flags are small numbers: the factories stand in a table indexed by the flag, which a
// factory installed while the library loads finds made (a function's own static, no allocation).
constexpr int kFlags = 8;

std::array<const CKvCompositorFactory*, kFlags>& Installed() {
    static std::array<const CKvCompositorFactory*, kFlags> factories{};
    return factories;
}

bool IsFlag(int compositorFlag) {
    return compositorFlag >= 0 && compositorFlag < kFlags;
}

} // namespace

void CKvCompositorFactory::Install(int compositorFlag, const CKvCompositorFactory* factory) {
    if (IsFlag(compositorFlag))
        Installed()[static_cast<std::size_t>(compositorFlag)] = factory;
}

const CKvCompositorFactory* CKvCompositorFactory::Of(int compositorFlag) {
    return IsFlag(compositorFlag) ? Installed()[static_cast<std::size_t>(compositorFlag)] : nullptr;
}
