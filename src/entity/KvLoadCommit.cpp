#include "src/entity/KvLoadCommit.h"

void CKvLoadCommit::Apply() {
    // A step may not add steps; the list is taken first so that a second Load starts empty.
    std::vector<std::function<void()>> steps = std::move(m_Steps);
    m_Steps.clear();
    for (const std::function<void()>& step : steps)
        step();
}
