// The list collection behind the rows of a frame and the weld records, as a typed test suite that each kind
// of collection instantiates with its item kind: every method on an empty and on a three-item list, the
// cases of the collection's contract, and positions that name no live element of the list refused with the
// list unchanged. A kind gives its item and collection interfaces, makes both through the host's factory,
// and names an item by one of its texts.
#pragma once

#include "tests/symbol/SymbolFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The tests compare lists as short strings, and these stateless helpers do the conversion: an item
// becomes the first letter of its text, a list the letters of its items, and a position the letter
// of the element it names. They work through the collection's own position methods, so a broken
// GetHeadPosition, GetNext or GetAt also fails the tests of other methods.
template <class Kind>
struct KvCollHelpers {
    using Item = typename Kind::Item;
    using Coll = typename Kind::Coll;

    // The text must not be empty, because its first UTF-16 unit is read without a check and
    // narrowed to char; the ASCII letters that the fixture assigns fit this. A null item gives "",
    // which keeps "no item" apart from a named one.
    static std::string NameOf(Item* i_ipItem) {
        if (i_ipItem == nullptr)
            return "";
        CComBSTR name;
        Kind::GetName(i_ipItem, &name);
        return std::string(1, static_cast<char>(name.m_str[0]));
    }
    // The names of the items, head to tail, walked by positions.
    static std::string Order(Coll* i_ipColl) {
        std::string names;
        LONG_PTR pos = 0;
        i_ipColl->GetHeadPosition(&pos);
        while (pos != 0) {
            // Declared inside the loop so that it is empty at each GetNext and gives its reference
            // back after each round.
            CComPtr<Item> item;
            // A failed step ends the walk with a mark, so a walk that breaks off after A and B
            // gives "AB!" and cannot pass for a list of two.
            if (FAILED(i_ipColl->GetNext(&pos, &item)))
                return names + "!";
            names += NameOf(item);
        }
        return names;
    }
    // Keeps three cases apart: "0" for position 0, which names no element, "?" for a position that
    // GetAt refuses, and otherwise the letter of the element.
    static std::string At(Coll* i_ipColl, LONG_PTR i_pos) {
        if (i_pos == 0)
            return "0";
        CComPtr<Item> item;
        return SUCCEEDED(i_ipColl->GetAt(i_pos, &item)) ? NameOf(item) : "?";
    }
    // Gives 0 for an empty list, which is how the table below feeds position 0 to the positional
    // methods.
    static LONG_PTR Head(Coll* i_ipColl) {
        LONG_PTR pos = 0;
        i_ipColl->GetHeadPosition(&pos);
        return pos;
    }
    static LONG_PTR Tail(Coll* i_ipColl) {
        LONG_PTR pos = 0;
        i_ipColl->GetTailPosition(&pos);
        return pos;
    }
};

// Holds four items named A to D and builds lists from strings of those letters. Lists made by one
// test share the same item objects, so finding or removing an item by pointer works across them.
// The tests reach these members through this-> because the base class depends on the template
// parameter.
template <class Kind>
class ListCollTest : public SymbolTest {
protected:
    using Item = typename Kind::Item;
    using Coll = typename Kind::Coll;

    void SetUp() override {
        // The base goes first so that the class server is registered before the kind creates its
        // items.
        SymbolTest::SetUp();
        // The letters must stay consecutive and start at A, because Row turns a letter into an
        // index. D is the spare that tests add to lists made of the first three.
        for (const char16_t* name : {u"A", u"B", u"C", u"D"}) {
            CComPtr<Item> item = Kind::NewItem(m_host);
            ASSERT_NE(item, nullptr);
            Kind::PutName(item, CComBSTR(name));
            m_items.push_back(item);
        }
    }
    // The pointer is borrowed from m_items and carries no extra reference. Only 'A' to 'D' are
    // valid, as the index is not checked: 'C' - 'A' gives 2, the third item.
    Item* Row(char i_c) const { return m_items[static_cast<std::size_t>(i_c - 'A')]; }
    // Adds at the tail, so the list reads like the string, and an empty string gives an empty
    // list. A repeated letter adds the same pointer again: "ABAC" has four elements but three
    // distinct items. AddTail gets null for the position output, which is optional.
    CComPtr<Coll> Of(const std::string& i_Names) const {
        CComPtr<Coll> coll = Kind::NewColl(m_host);
        for (char c : i_Names)
            coll->AddTail(Row(c), nullptr);
        return coll;
    }

    // Keeps one reference to each item for the whole test, so the pointers from Row stay valid
    // after a list has let go of them.
    std::vector<CComPtr<Item>> m_items;
};

// The suite is only a pattern here: its tests run once a kind instantiates it with
// INSTANTIATE_TYPED_TEST_SUITE_P.
TYPED_TEST_SUITE_P(ListCollTest);

// One method run on a list; what it answers besides its result goes to the answer.
TYPED_TEST_P(ListCollTest, EveryMethodOnAnEmptyAndOnAThreeItemList) {
    using Item [[maybe_unused]] = typename TypeParam::Item;
    using Coll [[maybe_unused]] = typename TypeParam::Coll;
    using H [[maybe_unused]] = KvCollHelpers<TypeParam>;
    using Op = std::function<HRESULT(Coll * coll, std::string & answer)>;
    // The expected result code, the order of the list after the call, and the text the operation
    // wrote to its answer. A failed call is held to its order as well, so it must leave the list
    // as expected.
    struct Outcome {
        HRESULT hr;
        const char* szOrder;
        const char* szAnswer;
    };
    // One row of the table. The operation runs twice, each time on a newly built list, so a row
    // cannot depend on what an earlier one did.
    struct MethodCase {
        const char* szMethod;
        Op op;
        Outcome empty; // on an empty list
        Outcome three; // on A, B, C
    };
    // The item a method hands out, by name ("" for none).
    auto item = [](HRESULT hr, Item** row, std::string& answer) {
        // The name is read before the release, while the reference is surely held. The callers
        // pass the address of their pointer, not its value, because function arguments are
        // evaluated in no fixed order: the value could be read before the call that fills it in.
        answer = H::NameOf(*row);
        if (*row != nullptr)
            (*row)->Release();
        return hr;
    };
    const MethodCase cases[] = {
        {"GetCount",
         [](Coll* c, std::string& a) {
             // Starts at a value that neither case expects, so a method that succeeds without
             // writing the count gives "9" and fails.
             ULONG n = 9;
             const HRESULT hr = c->GetCount(&n);
             a = std::to_string(n);
             return hr;
         },
         {S_OK, "", "0"},
         {S_OK, "ABC", "3"}},
        {"IsEmpty",
         [](Coll* c, std::string& a) {
             // The upper half is a marker that has to survive. An empty list turns 0x12340000 into
             // 0x1234FFFF, which is 305463295; a filled one leaves the low half 0, which is
             // 305397760. A method that wrote all 32 bits would give 4294967295 or 0 instead.
             BOOL e = 0x12340000;
             const HRESULT hr = c->IsEmpty(&e);
             a = std::to_string(static_cast<ULONG>(e));
             return hr;
         },
         {S_OK, "", "305463295"}, // 0x1234FFFF: -1 in the low 16 bits only
         {S_OK, "ABC", "305397760"}},
        {"GetHead",
         [&](Coll* c, std::string& a) {
             // Reading the head of an empty list succeeds with a null item, whereas RemoveHead on
             // the same list fails with E_FAIL.
             Item* r = nullptr;
             return item(c->GetHead(&r), &r, a);
         },
         {S_OK, "", ""},
         {S_OK, "ABC", "A"}},
        {"GetTail",
         [&](Coll* c, std::string& a) {
             Item* r = nullptr;
             return item(c->GetTail(&r), &r, a);
         },
         {S_OK, "", ""},
         {S_OK, "ABC", "C"}},
        {"RemoveHead",
         [&](Coll* c, std::string& a) {
             Item* r = nullptr;
             return item(c->RemoveHead(&r), &r, a);
         },
         {E_FAIL, "", ""},
         {S_OK, "BC", "A"}},
        {"RemoveTail",
         [&](Coll* c, std::string& a) {
             Item* r = nullptr;
             return item(c->RemoveTail(&r), &r, a);
         },
         {E_FAIL, "", ""},
         {S_OK, "AB", "C"}},
        {"RemoveHeadNoReturn",
         [](Coll* c, std::string&) { return c->RemoveHeadNoReturn(); },
         {E_FAIL, "", ""},
         {S_OK, "BC", ""}},
        {"RemoveTailNoReturn",
         [](Coll* c, std::string&) { return c->RemoveTailNoReturn(); },
         {E_FAIL, "", ""},
         {S_OK, "AB", ""}},
        {"RemoveItem",
         [&](Coll* c, std::string&) { return c->RemoveItem(this->Row('B')); },
         {S_OK, "", ""},
         {S_OK, "AC", ""}},
        {"RemoveAll", [](Coll* c, std::string&) { return c->RemoveAll(); }, {S_OK, "", ""}, {S_OK, "", ""}},
        {"AddHead",
         [&](Coll* c, std::string& a) {
             LONG_PTR pos = 0;
             const HRESULT hr = c->AddHead(this->Row('D'), &pos);
             // Looking the new position up proves that it names the added element, not merely that
             // something was written.
             a = H::At(c, pos);
             return hr;
         },
         {S_OK, "D", "D"},
         {S_OK, "DABC", "D"}},
        {"AddHeadColl",
         [&](Coll* c, std::string&) { return c->AddHeadColl(this->Of("DA")); },
         {S_OK, "DA", ""},
         {S_OK, "DAABC", ""}},
        {"AddTail",
         [&](Coll* c, std::string& a) {
             LONG_PTR pos = 0;
             const HRESULT hr = c->AddTail(this->Row('D'), &pos);
             a = H::At(c, pos);
             return hr;
         },
         {S_OK, "D", "D"},
         {S_OK, "ABCD", "D"}},
        {"AddTailColl",
         [&](Coll* c, std::string&) { return c->AddTailColl(this->Of("DA")); },
         {S_OK, "DA", ""},
         {S_OK, "ABCDA", ""}},
        {"GetHeadPosition",
         [](Coll* c, std::string& a) {
             // Starts at -1 so that the empty list must actually write 0; a value left alone would
             // come out as "?" and not "0".
             LONG_PTR pos = -1;
             const HRESULT hr = c->GetHeadPosition(&pos);
             a = H::At(c, pos);
             return hr;
         },
         {S_OK, "", "0"},
         {S_OK, "ABC", "A"}},
        {"GetTailPosition",
         [](Coll* c, std::string& a) {
             LONG_PTR pos = -1;
             const HRESULT hr = c->GetTailPosition(&pos);
             a = H::At(c, pos);
             return hr;
         },
         {S_OK, "", "0"},
         {S_OK, "ABC", "C"}},
        {"GetNext",
         [](Coll* c, std::string& a) {
             LONG_PTR pos = H::Head(c);
             CComPtr<Item> r;
             const HRESULT hr = c->GetNext(&pos, &r);
             // Two letters: the item handed out, then the element the position moved on to. From
             // the head of ABC this gives "A" and "B". On an empty list the position is 0, the
             // call fails, no item comes back and the position stays 0, so the answer is just "0".
             a = H::NameOf(r) + H::At(c, pos);
             return hr;
         },
         {E_FAIL, "", "0"},
         {S_OK, "ABC", "AB"}},
        {"GetPrev",
         [](Coll* c, std::string& a) {
             LONG_PTR pos = H::Tail(c);
             CComPtr<Item> r;
             const HRESULT hr = c->GetPrev(&pos, &r);
             // The mirror of GetNext: from the tail of ABC it hands out C and steps back to B,
             // giving "CB".
             a = H::NameOf(r) + H::At(c, pos);
             return hr;
         },
         {E_FAIL, "", "0"},
         {S_OK, "ABC", "CB"}},
        {"GetAt",
         [&](Coll* c, std::string& a) {
             Item* r = nullptr;
             // On an empty list Head gives 0, and GetAt answers that with E_FAIL. The codes for
             // position 0 differ by method: RemoveAt and SwapElements answer E_INVALIDARG, and a
             // nonzero position that names no element gets E_INVALIDARG from GetAt too.
             return item(c->GetAt(H::Head(c), &r), &r, a);
         },
         {E_FAIL, "", ""},
         {S_OK, "ABC", "A"}},
        {"SetAt",
         [&](Coll* c, std::string&) { return c->SetAt(H::Head(c), this->Row('D')); },
         {E_FAIL, "", ""},
         {S_OK, "DBC", ""}},
        {"RemoveAt",
         [](Coll* c, std::string&) { return c->RemoveAt(H::Head(c)); },
         {E_INVALIDARG, "", ""},
         {S_OK, "BC", ""}},
        {"InsertAfter",
         [&](Coll* c, std::string& a) {
             // The position goes in as the place to insert at and comes out as that of the new
             // element: A's goes in, D's comes back. On an empty list it goes in as 0, which is
             // accepted and makes D the sole element.
             LONG_PTR pos = H::Head(c);
             const HRESULT hr = c->InsertAfter(this->Row('D'), &pos);
             a = H::At(c, pos);
             return hr;
         },
         {S_OK, "D", "D"},
         {S_OK, "ADBC", "D"}},
        {"InsertBefore",
         [&](Coll* c, std::string& a) {
             LONG_PTR pos = H::Tail(c);
             const HRESULT hr = c->InsertBefore(this->Row('D'), &pos);
             a = H::At(c, pos);
             return hr;
         },
         {S_OK, "D", "D"},
         {S_OK, "ABDC", "D"}},
        {"Find",
         [&](Coll* c, std::string& a) {
             LONG_PTR pos = -1;
             // Start position 0 means searching from the head. An item that is not found is no
             // error: the call succeeds and sets the position to 0.
             const HRESULT hr = c->Find(this->Row('B'), 0, &pos);
             a = H::At(c, pos);
             return hr;
         },
         {S_OK, "", "0"},
         {S_OK, "ABC", "B"}},
        {"FindIndex",
         [](Coll* c, std::string& a) {
             LONG_PTR pos = -1;
             // Indexes count from zero, so 1 names B. On an empty list it lies past the end and
             // gives position 0 with S_OK.
             const HRESULT hr = c->FindIndex(1, &pos);
             a = H::At(c, pos);
             return hr;
         },
         {S_OK, "", "0"},
         {S_OK, "ABC", "B"}},
        {"MoveToHead",
         [](Coll* c, std::string&) { return c->MoveToHead(H::Tail(c)); },
         {E_FAIL, "", ""},
         {S_OK, "CAB", ""}},
        {"MoveToTail",
         [](Coll* c, std::string&) { return c->MoveToTail(H::Head(c)); },
         {E_FAIL, "", ""},
         {S_OK, "BCA", ""}},
        {"SwapElements",
         [](Coll* c, std::string&) { return c->SwapElements(H::Head(c), H::Tail(c)); },
         {E_INVALIDARG, "", ""},
         {S_OK, "CBA", ""}},
    };
    // Guards against a row getting lost; adding a row for another method means raising this
    // number.
    EXPECT_EQ(std::size(cases), 28u);
    for (const MethodCase& m : cases) {
        for (const bool three : {false, true}) {
            SCOPED_TRACE(std::string(m.szMethod) + (three ? " on ABC" : " on an empty list"));
            CComPtr<Coll> coll = this->Of(three ? "ABC" : "");
            std::string answer;
            const Outcome& want = three ? m.three : m.empty;
            // The operation has to run before the two checks below it, which read the changed list
            // and the answer it filled in. EXPECT rather than ASSERT lets all three be reported
            // for one failing case.
            EXPECT_EQ(m.op(coll, answer), want.hr);
            EXPECT_EQ(H::Order(coll), want.szOrder);
            EXPECT_EQ(answer, want.szAnswer);
        }
    }
}

TYPED_TEST_P(ListCollTest, CollectionsAddedAtEitherEndKeepTheirOrder) {
    using Item [[maybe_unused]] = typename TypeParam::Item;
    using Coll [[maybe_unused]] = typename TypeParam::Coll;
    using H [[maybe_unused]] = KvCollHelpers<TypeParam>;
    CComPtr<Coll> head = this->Of("C");
    // The added block keeps its own order in front of C. Adding its items one by one with AddHead
    // would reverse them and give "BAC".
    ASSERT_EQ(head->AddHeadColl(this->Of("AB")), S_OK);
    EXPECT_EQ(H::Order(head), "ABC");
    CComPtr<Coll> tail = this->Of("C");
    ASSERT_EQ(tail->AddTailColl(this->Of("AB")), S_OK);
    EXPECT_EQ(H::Order(tail), "CAB");
    // A list added to itself doubles (its items are taken before any is added).
    ASSERT_EQ(tail->AddTailColl(tail), S_OK);
    EXPECT_EQ(H::Order(tail), "CABCAB");
    ASSERT_EQ(head->AddHeadColl(head), S_OK);
    EXPECT_EQ(H::Order(head), "ABCABC");
    EXPECT_EQ(head->AddHeadColl(nullptr), E_INVALIDARG);
    EXPECT_EQ(head->AddTailColl(nullptr), E_INVALIDARG);
}

TYPED_TEST_P(ListCollTest, FindWalksOnFromTheStartAndFindIndexStopsAtTheCount) {
    using Item [[maybe_unused]] = typename TypeParam::Item;
    using Coll [[maybe_unused]] = typename TypeParam::Coll;
    using H [[maybe_unused]] = KvCollHelpers<TypeParam>;
    CComPtr<Coll> coll = this->Of("ABAC");
    LONG_PTR first = 0, second = 0, none = -1;
    ASSERT_EQ(coll->Find(this->Row('A'), 0, &first), S_OK);
    // The search starts after the given position, not at it; otherwise it would find the first A
    // again and the two positions would be equal.
    ASSERT_EQ(coll->Find(this->Row('A'), first, &second), S_OK);
    // Only C follows the second A, so the result must change from -1 to 0.
    ASSERT_EQ(coll->Find(this->Row('A'), second, &none), S_OK);
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(none, 0);
    LONG_PTR third = 0;
    coll->FindIndex(2, &third);
    EXPECT_EQ(second, third);
    LONG_PTR past = -1;
    // The list has four elements, so index 4 is the first one past the end.
    ASSERT_EQ(coll->FindIndex(4, &past), S_OK);
    EXPECT_EQ(past, 0);
    // InsertBefore position 0 makes a new head and hands out its position.
    LONG_PTR pos = 0;
    ASSERT_EQ(coll->InsertBefore(this->Row('D'), &pos), S_OK);
    EXPECT_EQ(pos, H::Head(coll));
    EXPECT_EQ(H::Order(coll), "DABAC");
}

// Positions stay with their elements: swapping neighbours or distant elements, moving to either end.
TYPED_TEST_P(ListCollTest, PositionsFollowTheirElements) {
    using Item [[maybe_unused]] = typename TypeParam::Item;
    using Coll [[maybe_unused]] = typename TypeParam::Coll;
    using H [[maybe_unused]] = KvCollHelpers<TypeParam>;
    CComPtr<Coll> coll = this->Of("ABCD");
    // These positions are taken once and used through all the moves below, which works only if an
    // element keeps its position when it changes place.
    LONG_PTR a = 0, b = 0, d = 0;
    coll->FindIndex(0, &a);
    coll->FindIndex(1, &b);
    coll->FindIndex(3, &d);
    ASSERT_EQ(coll->SwapElements(a, b), S_OK);
    EXPECT_EQ(H::Order(coll), "BACD");
    // The elements are no longer neighbours and A has already moved: in BACD, A and D trade places
    // and C stays between them.
    ASSERT_EQ(coll->SwapElements(a, d), S_OK);
    EXPECT_EQ(H::Order(coll), "BDCA");
    ASSERT_EQ(coll->SwapElements(d, d), S_OK);
    EXPECT_EQ(H::Order(coll), "BDCA");
    // Had the swaps exchanged the items and left the positions in place, this one would now name
    // B, the first item of the list.
    EXPECT_EQ(H::At(coll, a), "A");
    EXPECT_EQ(H::At(coll, d), "D");
    // A goes from the end of BDCA to the front, giving ABDC; then B goes to the tail, giving ADCB.
    ASSERT_EQ(coll->MoveToHead(a), S_OK);
    ASSERT_EQ(coll->MoveToTail(b), S_OK);
    EXPECT_EQ(H::Order(coll), "ADCB");
}

// A stale position (of a removed element), one of another list and made-up numbers name no element of the
// list: every positional method refuses them and the list stays as it was.
TYPED_TEST_P(ListCollTest, PositionsOfNoLiveElementAreRefused) {
    using Item [[maybe_unused]] = typename TypeParam::Item;
    using Coll [[maybe_unused]] = typename TypeParam::Coll;
    using H [[maybe_unused]] = KvCollHelpers<TypeParam>;
    CComPtr<Coll> coll = this->Of("ABC");
    // Holds the same items in the same order, so its positions can be told apart only by the list
    // they belong to, not by the item they lead to.
    CComPtr<Coll> other = this->Of("ABC");
    LONG_PTR stale = 0;
    coll->AddTail(this->Row('D'), &stale);
    coll->RemoveAt(stale);
    // A new element in the freed place does not revive the old position.
    coll->AddTail(this->Row('D'), nullptr);
    // Brings the list back to ABC, the order that each round of the loop expects at its end.
    coll->RemoveTailNoReturn();
    for (const LONG_PTR bad :
         {stale, H::Head(other), H::Tail(other), LONG_PTR(1), LONG_PTR(-1), LONG_PTR(0x7FFFFFFF)}) {
        SCOPED_TRACE(bad);
        CComPtr<Item> row;
        // A copy for the methods that take the position by address, since the loop value is const.
        LONG_PTR pos = bad;
        EXPECT_EQ(coll->GetNext(&pos, &row), E_INVALIDARG);
        // A refused step must not move the position; the calls below also rely on it still being
        // the bad one.
        EXPECT_EQ(pos, bad);
        EXPECT_EQ(coll->GetPrev(&pos, &row), E_INVALIDARG);
        EXPECT_EQ(coll->GetAt(bad, &row), E_INVALIDARG);
        EXPECT_EQ(row, nullptr);
        EXPECT_EQ(coll->SetAt(bad, this->Row('D')), E_INVALIDARG);
        EXPECT_EQ(coll->RemoveAt(bad), E_INVALIDARG);
        EXPECT_EQ(coll->InsertAfter(this->Row('D'), &pos), E_INVALIDARG);
        EXPECT_EQ(coll->InsertBefore(this->Row('D'), &pos), E_INVALIDARG);
        LONG_PTR found = -1;
        EXPECT_EQ(coll->Find(this->Row('C'), bad, &found), E_INVALIDARG);
        EXPECT_EQ(coll->MoveToHead(bad), E_INVALIDARG);
        EXPECT_EQ(coll->MoveToTail(bad), E_INVALIDARG);
        // The other position is valid here and in the next call, so each argument of the swap is
        // shown to be checked by itself.
        EXPECT_EQ(coll->SwapElements(bad, H::Head(coll)), E_INVALIDARG);
        EXPECT_EQ(coll->SwapElements(H::Head(coll), bad), E_INVALIDARG);
        EXPECT_EQ(H::Order(coll), "ABC");
    }
}

TYPED_TEST_P(ListCollTest, NullArgumentsAreRefused) {
    using Item [[maybe_unused]] = typename TypeParam::Item;
    using Coll [[maybe_unused]] = typename TypeParam::Coll;
    using H [[maybe_unused]] = KvCollHelpers<TypeParam>;
    CComPtr<Coll> coll = this->Of("AB");
    // A valid position, so that the null argument is what each call using it is refused for.
    LONG_PTR pos = H::Head(coll);
    CComPtr<Item> row;
    EXPECT_EQ(coll->GetCount(nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->IsEmpty(nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->GetHead(nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->GetTail(nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->RemoveItem(nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->AddHead(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->AddTail(nullptr, &pos), E_INVALIDARG);
    EXPECT_EQ(coll->GetHeadPosition(nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->GetTailPosition(nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->GetNext(nullptr, &row), E_INVALIDARG);
    EXPECT_EQ(coll->GetNext(&pos, nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->GetPrev(&pos, nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->GetAt(pos, nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->SetAt(pos, nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->InsertAfter(nullptr, &pos), E_INVALIDARG);
    EXPECT_EQ(coll->InsertBefore(this->Row('C'), nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->Find(nullptr, 0, &pos), E_INVALIDARG);
    EXPECT_EQ(coll->Find(this->Row('A'), 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->FindIndex(0, nullptr), E_INVALIDARG);
    // Several refused calls above were given this variable. It must still name the head, so
    // GetNext and GetPrev may not step, nor Find or AddTail write to it, before they refuse.
    EXPECT_EQ(pos, H::Head(coll));
    EXPECT_EQ(H::Order(coll), "AB");
    // The item outputs of RemoveHead and RemoveTail are optional.
    EXPECT_EQ(coll->RemoveHead(nullptr), S_OK);
    EXPECT_EQ(H::Order(coll), "B");
}

// The list holds one reference per element and gives it up when the element goes.
TYPED_TEST_P(ListCollTest, ElementsAreHeldOnceAndReleased) {
    using Item [[maybe_unused]] = typename TypeParam::Item;
    using Coll [[maybe_unused]] = typename TypeParam::Coll;
    using H [[maybe_unused]] = KvCollHelpers<TypeParam>;
    Item* a = this->Row('A');
    a->AddRef();
    // Release returns the remaining count, so an AddRef and Release pair reads the count without
    // changing it. This is the baseline, with the fixture's own reference included.
    const ULONG alone = a->Release();
    CComPtr<Coll> coll = this->Of("AA");
    a->AddRef();
    // The same item sits in the list twice and is counted once per element, which makes two
    // references above the baseline.
    EXPECT_EQ(a->Release(), alone + 2);
    coll->SetAt(H::Head(coll), a); // the same pointer: nothing changes
    a->AddRef();
    EXPECT_EQ(a->Release(), alone + 2);
    // The collection object is still alive at the check below, so the count has to drop through
    // the removal itself and not through the list's destruction.
    coll->RemoveAll();
    a->AddRef();
    EXPECT_EQ(a->Release(), alone);
}

// A new TYPED_TEST_P has to be added to this list, because GoogleTest runs the registered names
// and treats one left out as an error.
REGISTER_TYPED_TEST_SUITE_P(ListCollTest, EveryMethodOnAnEmptyAndOnAThreeItemList,
                            CollectionsAddedAtEitherEndKeepTheirOrder,
                            FindWalksOnFromTheStartAndFindIndexStopsAtTheCount, PositionsFollowTheirElements,
                            PositionsOfNoLiveElementAreRefused, NullArgumentsAreRefused,
                            ElementsAreHeldOnceAndReleased);
