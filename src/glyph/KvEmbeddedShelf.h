// KvEmbeddedShelf: the drafting symbols that the glyphs of one text generated, kept while the text builds its
// glyph tree again from its contents, so that a new glyph made from the same inputs takes the symbol its
// predecessor generated instead of making and generating one more.
//
// A glyph puts its symbol on the shelf when it is destroyed, under a key that spells every input its
// generation read (the glyph's fields and size, the attributes, the text style's properties, the owner's
// state); a glyph whose inputs spell the same key takes it. The shelf keeps a few symbols, the newest, and
// lives with the text's chapter, so that nothing it holds outlives the text.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/com/Types.h"
#include "platform/com/Unknown.h"

#include <array>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

struct IKvDbText;
struct IKvTxtStyle;

class KvEmbeddedShelf {
public:
    // What a glyph hands on: its embedded objects, the symbol first, then what the glyph fills or places it
    // with.
    struct Item {
        std::u16string key;
        std::array<CComPtr<IUnknown>, 3> objects;
    };
    // The number of symbols kept: a text rebuilt from unchanged contents takes its symbols back in order.
    static constexpr std::size_t kCapacity = 8;

    void Put(Item&& i_Item);
    // Takes the item kept under the key; false when there is none.
    bool Take(std::u16string_view i_Key, Item& o_Item);

private:
    std::mutex m_Mutex;
    std::deque<Item> m_Items;
};

// The spelled inputs of a generation: every value is appended with its kind and length, so that two lists of
// inputs spell the same key only when they are equal.
class KvEmbeddedKey {
public:
    // Room for the inputs of a whole symbol up front, so that the key is not copied as it grows.
    KvEmbeddedKey() { m_sKey.reserve(kReserved); }
    KvEmbeddedKey& Add(double i_dValue);
    KvEmbeddedKey& Add(LONG i_lValue);
    KvEmbeddedKey& Add(std::u16string_view i_sText);
    KvEmbeddedKey& Add(const void* i_pObject);
    // The text style's identity and every property a text reads from it; nothing for null.
    KvEmbeddedKey& AddStyle(IKvTxtStyle* i_ipStyle);
    const std::u16string& Str() const { return m_sKey; }
    // The key handed over, the spelling left empty.
    std::u16string Take() { return std::move(m_sKey); }

private:
    static constexpr std::size_t kReserved = 192;
    std::u16string m_sKey;
};

// A glyph's claim on the shelf of its owner text: the key of its last generation and the shelf it reads.
class KvShelfTicket {
public:
    // Remembers the owner's shelf and the key, and takes the item kept under the key; false when there is
    // none (or no shelf: a glyph without an owner in a chapter keeps nothing).
    bool Take(IKvDbText* i_ipOwner, std::u16string i_sKey, KvEmbeddedShelf::Item& o_Item);
    // The same, the kept objects queried for the three interfaces and put in their places; false, and the
    // places unchanged, when there is none or an object does not answer.
    template <class A, class B, class C>
    bool TakeInto(IKvDbText* i_ipOwner, std::u16string i_sKey, CComPtr<A>& o_A, CComPtr<B>& o_B,
                  CComPtr<C>& o_C) {
        KvEmbeddedShelf::Item kept;
        if (!Take(i_ipOwner, std::move(i_sKey), kept))
            return false;
        CComPtr<A> a;
        CComPtr<B> b;
        CComPtr<C> c;
        if (kept.objects[0] == nullptr || kept.objects[1] == nullptr || kept.objects[2] == nullptr ||
            FAILED(kept.objects[0]->QueryInterface(&a)) || FAILED(kept.objects[1]->QueryInterface(&b)) ||
            FAILED(kept.objects[2]->QueryInterface(&c)) || a == nullptr || b == nullptr || c == nullptr)
            return false;
        o_A = a;
        o_B = b;
        o_C = c;
        return true;
    }
    // Leaves the objects on the shelf under the key of the last generation; nothing when the shelf is gone
    // or the ticket was voided.
    void Leave(std::array<CComPtr<IUnknown>, 3> i_Objects);
    // The symbol no longer shows what the key spells (it was pressed).
    void Void() { m_sKey.clear(); }
    // The key of the last take handed back and the ticket void, for a claim that waits for the generation
    // that builds the symbol.
    std::u16string Withdraw() { return std::exchange(m_sKey, std::u16string()); }

private:
    std::weak_ptr<KvEmbeddedShelf> m_wpShelf;
    std::u16string m_sKey;
};
