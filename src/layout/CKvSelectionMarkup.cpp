#include "src/layout/CKvSelectionMarkup.h"

namespace {

// A function's own static, so that a markup installed while the library loads finds it made.
const CKvSelectionMarkup*& InstalledMarkup() {
    static const CKvSelectionMarkup* markup = nullptr;
    return markup;
}

} // namespace

void CKvSelectionMarkup::Install(const CKvSelectionMarkup* markup) {
    InstalledMarkup() = markup;
}

const CKvSelectionMarkup* CKvSelectionMarkup::Installed() {
    return InstalledMarkup();
}
