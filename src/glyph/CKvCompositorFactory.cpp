#include "src/glyph/CKvCompositorFactory.h"

#include <utility>
#include <vector>

namespace {

// A function's own static, so that a factory installed while the library loads finds it made. A handful of
// kinds at most: a list searched in order.
std::vector<std::pair<int, const CKvCompositorFactory*>>& Installed() {
    static std::vector<std::pair<int, const CKvCompositorFactory*>> factories;
    return factories;
}

} // namespace

void CKvCompositorFactory::Install(int compositorFlag, const CKvCompositorFactory* factory) {
    auto& factories = Installed();
    for (auto& entry : factories) {
        if (entry.first == compositorFlag) {
            entry.second = factory;
            return;
        }
    }
    factories.emplace_back(compositorFlag, factory);
}

const CKvCompositorFactory* CKvCompositorFactory::Of(int compositorFlag) {
    for (const auto& entry : Installed()) {
        if (entry.first == compositorFlag)
            return entry.second;
    }
    return nullptr;
}
