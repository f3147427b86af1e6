/*
 * Stores generated symbols in a small queue under a mutex and spells the keys they are found by. A
 * glyph collects its inputs in a KvEmbeddedKey and passes the string to KvShelfTicket::Take, which
 * reaches the shelf through the owner's chapter and moves a match out. The ticket keeps the key
 * and a weak pointer, so a later Leave stores the objects under that key; Leave without an earlier
 * Take does nothing.
 */
#include "src/glyph/KvEmbeddedShelf.h"

#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CComBSTR.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/idl/IKvDbText.h"

#include <algorithm>
#include <cstring>

void KvEmbeddedShelf::Put(Item&& i_Item) {
    const std::lock_guard<std::mutex> guard(m_Mutex);
    if (m_Items.size() == kCapacity)
        m_Items.pop_front();
    m_Items.push_back(std::move(i_Item));
}

// Equal keys may be stored more than once; the oldest goes first, and erasing it keeps two glyphs
// from sharing one symbol.
bool KvEmbeddedShelf::Take(std::u16string_view i_Key, Item& o_Item) {
    const std::lock_guard<std::mutex> guard(m_Mutex);
    const auto found =
        std::find_if(m_Items.begin(), m_Items.end(), [&](const Item& item) { return item.key == i_Key; });
    if (found == m_Items.end())
        return false;
    o_Item = std::move(*found);
    m_Items.erase(found);
    return true;
}

namespace {

// Values are compared by their bits, so 0.0 and -0.0 spell different keys, which costs only a
// missed reuse. The zeroed buffer keeps the padding of an odd size fixed.
template <class T>
void AppendBits(std::u16string& io_sKey, char16_t i_cKind, const T& i_Value) {
    char16_t units[(sizeof(T) + 1) / 2] = {};
    std::memcpy(units, &i_Value, sizeof(T));
    io_sKey += i_cKind;
    io_sKey.append(units, std::size(units));
}

} // namespace

KvEmbeddedKey& KvEmbeddedKey::Add(double i_dValue) {
    AppendBits(m_sKey, u'd', i_dValue);
    return *this;
}

KvEmbeddedKey& KvEmbeddedKey::Add(LONG i_lValue) {
    AppendBits(m_sKey, u'l', i_lValue);
    return *this;
}

KvEmbeddedKey& KvEmbeddedKey::Add(std::u16string_view i_sText) {
    // The length in front keeps "ab", "c" apart from "a", "bc".
    AppendBits(m_sKey, u's', static_cast<std::uint32_t>(i_sText.size()));
    m_sKey += i_sText;
    return *this;
}

KvEmbeddedKey& KvEmbeddedKey::Add(const void* i_pObject) {
    AppendBits(m_sKey, u'p', i_pObject);
    return *this;
}

// The pointer alone is not enough, since a style can change its values at the same address. A
// getter that fails adds an empty name or 0.
KvEmbeddedKey& KvEmbeddedKey::AddStyle(IKvTxtStyle* i_ipStyle) {
    Add(static_cast<const void*>(i_ipStyle));
    if (i_ipStyle == nullptr)
        return *this;
    for (HRESULT (IKvTxtStyle::*get)(BSTR*) :
         {&IKvTxtStyle::get_Name, &IKvTxtStyle::get_EFontName, &IKvTxtStyle::get_CFontName}) {
        CComBSTR name;
        (i_ipStyle->*get)(&name);
        Add(std::u16string_view(name.m_str != nullptr ? name.m_str : u"", name.Length()));
    }
    for (HRESULT (IKvTxtStyle::*get)(double*) :
         {&IKvTxtStyle::get_EWidFac, &IKvTxtStyle::get_CWidFac, &IKvTxtStyle::get_ObliqueAng,
          &IKvTxtStyle::get_XIntFac, &IKvTxtStyle::get_YIntFac, &IKvTxtStyle::get_Height,
          &IKvTxtStyle::get_Indent}) {
        double value = 0.0;
        (i_ipStyle->*get)(&value);
        Add(value);
    }
    return *this;
}

bool KvShelfTicket::Take(IKvDbText* i_ipOwner, std::u16string i_sKey, KvEmbeddedShelf::Item& o_Item) {
    // Shelf and key are set before the lookup, so after a miss Leave can still store the newly
    // generated symbol.
    m_wpShelf.reset();
    m_sKey = std::move(i_sKey);
    LONG_PTR root = 0;
    if (i_ipOwner == nullptr || FAILED(i_ipOwner->GetRoot(&root)) || root == 0)
        return false;
    std::shared_ptr<KvEmbeddedShelf> shelf = reinterpret_cast<CKvGlyphCompChapter*>(root)->EmbeddedShelf();
    m_wpShelf = shelf;
    return shelf->Take(m_sKey, o_Item);
}

void KvShelfTicket::Leave(std::array<CComPtr<IUnknown>, 3> i_Objects) {
    std::shared_ptr<KvEmbeddedShelf> shelf = m_wpShelf.lock();
    // Only the first object is required here, but TakeInto rejects an item lacking either of the
    // others.
    if (shelf == nullptr || m_sKey.empty() || i_Objects[0] == nullptr)
        return;
    shelf->Put({std::move(m_sKey), std::move(i_Objects)});
}
