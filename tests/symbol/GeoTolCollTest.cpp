// The list collection behind the rows of a frame (and the weld records): every method on an empty and on a
// three-item list, the cases of the collection's contract, and positions that name no live element of the
// list refused with the list unchanged.
#include "tests/symbol/SymbolFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Gives each test four rows named A to D and lets it write lists as strings: Of("ABA") builds a
// list holding row A twice, and Order reads a list back into such a string. Expectations about
// contents and order are therefore plain text comparisons.
class CollTest : public SymbolTest {
protected:
    void SetUp() override {
        SymbolTest::SetUp();
        for (const char16_t* name : {u"A", u"B", u"C", u"D"}) {
            CComPtr<IKvGeoTol> row = NewRow();
            // A fatal failure in SetUp keeps the test body from running, so the tests can use the
            // four rows without checking them.
            ASSERT_NE(row, nullptr);
            // The first datum serves as the row's name, which NameOf reads back.
            row->put_Datum1(CComBSTR(name));
            m_rows.push_back(row);
        }
    }
    // Only 'A' to 'D' are valid; the index is not checked. The pointer is borrowed from m_rows, so
    // callers must not release it.
    IKvGeoTol* Row(char i_c) const { return m_rows[static_cast<std::size_t>(i_c - 'A')]; }
    CComPtr<IKvGeoTolColl> Of(const std::string& i_Names) const {
        CComPtr<IKvGeoTolColl> coll = NewColl();
        for (char c : i_Names)
            coll->AddTail(Row(c), nullptr);
        return coll;
    }
    // Borrows the row and leaves its reference count as it was. A null row gives "", which the
    // tables below use for "no item handed out".
    static std::string NameOf(IKvGeoTol* i_ipRow) {
        if (i_ipRow == nullptr)
            return "";
        CComBSTR name;
        i_ipRow->get_Datum1(&name);
        return std::string(1, static_cast<char>(name.m_str[0]));
    }
    // The names of the items, head to tail, walked by positions.
    static std::string Order(IKvGeoTolColl* i_ipColl) {
        std::string names;
        // Position 0 means "no element": an empty list leaves the loop at once with "", and
        // GetNext sets the position to 0 after the tail.
        LONG_PTR pos = 0;
        i_ipColl->GetHeadPosition(&pos);
        while (pos != 0) {
            CComPtr<IKvGeoTol> row;
            // A failing call might not move the position on, so the walk stops here. The "!" makes
            // the result differ from every expected order.
            if (FAILED(i_ipColl->GetNext(&pos, &row)))
                return names + "!";
            names += NameOf(row);
        }
        return names;
    }
    // Keeps three answers apart: "0" for no position, "?" for a position the list refuses, and
    // otherwise the name of the element it stands for.
    static std::string At(IKvGeoTolColl* i_ipColl, LONG_PTR i_pos) {
        if (i_pos == 0)
            return "0";
        CComPtr<IKvGeoTol> row;
        return SUCCEEDED(i_ipColl->GetAt(i_pos, &row)) ? NameOf(row) : "?";
    }
    // Gives 0 on an empty list. Many cases below rely on this to hand position 0 to the method
    // under test.
    static LONG_PTR Head(IKvGeoTolColl* i_ipColl) {
        LONG_PTR pos = 0;
        i_ipColl->GetHeadPosition(&pos);
        return pos;
    }
    static LONG_PTR Tail(IKvGeoTolColl* i_ipColl) {
        LONG_PTR pos = 0;
        i_ipColl->GetTailPosition(&pos);
        return pos;
    }

    // Holds a reference to each row for the whole test, so rows outlive the lists they are put in
    // and taken from.
    std::vector<CComPtr<IKvGeoTol>> m_rows;
};

// One method run on a list; what it answers besides its result goes to the answer.
using Op = std::function<HRESULT(IKvGeoTolColl* coll, std::string& answer)>;
// Expected result, then the list's order after the call, then the text the operation wrote to its
// answer.
struct Outcome {
    HRESULT hr;
    const char* szOrder;
    const char* szAnswer;
};
// The same operation serves both lists, so it must cope with an empty one; expected failures are
// part of the table.
struct MethodCase {
    const char* szMethod;
    Op op;
    Outcome empty; // on an empty list
    Outcome three; // on A, B, C
};

TEST_F(CollTest, EveryMethodOnAnEmptyAndOnAThreeItemList) {
    // The item a method hands out, by name ("" for none).
    auto item = [](HRESULT hr, IKvGeoTol** row, std::string& answer) {
        // The name has to be read before the release below, which gives back the reference that
        // came with the item.
        answer = NameOf(*row);
        if (*row != nullptr)
            (*row)->Release();
        return hr;
    };
    const MethodCase cases[] = {
        {"GetCount",
         [](IKvGeoTolColl* c, std::string& a) {
             // Starts at 9, a count neither list has, so an output left unwritten would show.
             ULONG n = 9;
             const HRESULT hr = c->GetCount(&n);
             a = std::to_string(n);
             return hr;
         },
         {S_OK, "", "0"},
         {S_OK, "ABC", "3"}},
        {"IsEmpty",
         [](IKvGeoTolColl* c, std::string& a) {
             // The upper half is preset to show how much is written. An empty list must set only
             // the low 16 bits, giving 0x1234FFFF; with three items the value stays 0x12340000,
             // which is 305397760. A write of all 32 bits would lose the 0x1234.
             BOOL e = 0x12340000;
             const HRESULT hr = c->IsEmpty(&e);
             a = std::to_string(static_cast<ULONG>(e));
             return hr;
         },
         {S_OK, "", "305463295"}, // 0x1234FFFF: -1 in the low 16 bits only
         {S_OK, "ABC", "305397760"}},
        {"GetHead",
         [&](IKvGeoTolColl* c, std::string& a) {
             IKvGeoTol* r = nullptr;
             // item gets the address of r, not its value: arguments may be evaluated in any order,
             // but the call to GetHead is finished before item reads through the address.
             return item(c->GetHead(&r), &r, a);
         },
         {S_OK, "", ""},
         {S_OK, "ABC", "A"}},
        {"GetTail",
         [&](IKvGeoTolColl* c, std::string& a) {
             // On an empty list GetHead and GetTail succeed and hand out no item.
             IKvGeoTol* r = nullptr;
             return item(c->GetTail(&r), &r, a);
         },
         {S_OK, "", ""},
         {S_OK, "ABC", "C"}},
        {"RemoveHead",
         [&](IKvGeoTolColl* c, std::string& a) {
             // Unlike GetHead, removing from an empty list is a failure. RemoveItem, further down,
             // succeeds even when the item is not in the list.
             IKvGeoTol* r = nullptr;
             return item(c->RemoveHead(&r), &r, a);
         },
         {E_FAIL, "", ""},
         {S_OK, "BC", "A"}},
        {"RemoveTail",
         [&](IKvGeoTolColl* c, std::string& a) {
             IKvGeoTol* r = nullptr;
             return item(c->RemoveTail(&r), &r, a);
         },
         {E_FAIL, "", ""},
         {S_OK, "AB", "C"}},
        {"RemoveHeadNoReturn",
         [](IKvGeoTolColl* c, std::string&) { return c->RemoveHeadNoReturn(); },
         {E_FAIL, "", ""},
         {S_OK, "BC", ""}},
        {"RemoveTailNoReturn",
         [](IKvGeoTolColl* c, std::string&) { return c->RemoveTailNoReturn(); },
         {E_FAIL, "", ""},
         {S_OK, "AB", ""}},
        {"RemoveItem",
         [&](IKvGeoTolColl* c, std::string&) { return c->RemoveItem(Row('B')); },
         {S_OK, "", ""},
         {S_OK, "AC", ""}},
        {"RemoveAll",
         [](IKvGeoTolColl* c, std::string&) { return c->RemoveAll(); },
         {S_OK, "", ""},
         {S_OK, "", ""}},
        {"AddHead",
         [&](IKvGeoTolColl* c, std::string& a) {
             LONG_PTR pos = 0;
             const HRESULT hr = c->AddHead(Row('D'), &pos);
             // Reading back through the returned position proves that it names the new element and
             // not the old head.
             a = At(c, pos);
             return hr;
         },
         {S_OK, "D", "D"},
         {S_OK, "DABC", "D"}},
        {"AddHeadColl",
         [&](IKvGeoTolColl* c, std::string&) { return c->AddHeadColl(Of("DA")); },
         {S_OK, "DA", ""},
         {S_OK, "DAABC", ""}},
        {"AddTail",
         [&](IKvGeoTolColl* c, std::string& a) {
             LONG_PTR pos = 0;
             const HRESULT hr = c->AddTail(Row('D'), &pos);
             a = At(c, pos);
             return hr;
         },
         {S_OK, "D", "D"},
         {S_OK, "ABCD", "D"}},
        {"AddTailColl",
         [&](IKvGeoTolColl* c, std::string&) { return c->AddTailColl(Of("DA")); },
         {S_OK, "DA", ""},
         {S_OK, "ABCDA", ""}},
        {"GetHeadPosition",
         [](IKvGeoTolColl* c, std::string& a) {
             // Starts at -1, which At would show as "?", so the "0" expected for an empty list
             // proves that the method wrote the output.
             LONG_PTR pos = -1;
             const HRESULT hr = c->GetHeadPosition(&pos);
             a = At(c, pos);
             return hr;
         },
         {S_OK, "", "0"},
         {S_OK, "ABC", "A"}},
        {"GetTailPosition",
         [](IKvGeoTolColl* c, std::string& a) {
             LONG_PTR pos = -1;
             const HRESULT hr = c->GetTailPosition(&pos);
             a = At(c, pos);
             return hr;
         },
         {S_OK, "", "0"},
         {S_OK, "ABC", "C"}},
        {"GetNext",
         [](IKvGeoTolColl* c, std::string& a) {
             LONG_PTR pos = Head(c);
             CComPtr<IKvGeoTol> r;
             const HRESULT hr = c->GetNext(&pos, &r);
             // The item handed out is the one at the old position, and the position moves on
             // afterwards: from the head of ABC this gives A and then B. On an empty list the
             // position stays 0 and the call fails.
             a = NameOf(r) + At(c, pos);
             return hr;
         },
         {E_FAIL, "", "0"},
         {S_OK, "ABC", "AB"}},
        {"GetPrev",
         [](IKvGeoTolColl* c, std::string& a) {
             LONG_PTR pos = Tail(c);
             CComPtr<IKvGeoTol> r;
             const HRESULT hr = c->GetPrev(&pos, &r);
             // The mirror image of GetNext: from the tail it hands out C and leaves the position
             // at B.
             a = NameOf(r) + At(c, pos);
             return hr;
         },
         {E_FAIL, "", "0"},
         {S_OK, "ABC", "CB"}},
        {"GetAt",
         [&](IKvGeoTolColl* c, std::string& a) {
             IKvGeoTol* r = nullptr;
             // On an empty list this passes position 0. GetAt, SetAt and both moves answer that
             // with E_FAIL, whereas RemoveAt and SwapElements answer E_INVALIDARG.
             return item(c->GetAt(Head(c), &r), &r, a);
         },
         {E_FAIL, "", ""},
         {S_OK, "ABC", "A"}},
        {"SetAt",
         [&](IKvGeoTolColl* c, std::string&) { return c->SetAt(Head(c), Row('D')); },
         {E_FAIL, "", ""},
         {S_OK, "DBC", ""}},
        {"RemoveAt",
         [](IKvGeoTolColl* c, std::string&) { return c->RemoveAt(Head(c)); },
         {E_INVALIDARG, "", ""},
         {S_OK, "BC", ""}},
        {"InsertAfter",
         [&](IKvGeoTolColl* c, std::string& a) {
             // The position goes in as the neighbour and comes out as the new element's own.
             // Position 0 is accepted here, so inserting into an empty list works.
             LONG_PTR pos = Head(c);
             const HRESULT hr = c->InsertAfter(Row('D'), &pos);
             a = At(c, pos);
             return hr;
         },
         {S_OK, "D", "D"},
         {S_OK, "ADBC", "D"}},
        {"InsertBefore",
         [&](IKvGeoTolColl* c, std::string& a) {
             // Starts from the tail, so D lands between B and C.
             LONG_PTR pos = Tail(c);
             const HRESULT hr = c->InsertBefore(Row('D'), &pos);
             a = At(c, pos);
             return hr;
         },
         {S_OK, "D", "D"},
         {S_OK, "ABDC", "D"}},
        {"Find",
         [&](IKvGeoTolColl* c, std::string& a) {
             LONG_PTR pos = -1;
             // Start position 0 searches from the head. An item that is not found is no error: the
             // result is S_OK with position 0.
             const HRESULT hr = c->Find(Row('B'), 0, &pos);
             a = At(c, pos);
             return hr;
         },
         {S_OK, "", "0"},
         {S_OK, "ABC", "B"}},
        {"FindIndex",
         [](IKvGeoTolColl* c, std::string& a) {
             LONG_PTR pos = -1;
             // Indexes count from 0, so 1 is B. An index beyond the end gives S_OK and position 0.
             const HRESULT hr = c->FindIndex(1, &pos);
             a = At(c, pos);
             return hr;
         },
         {S_OK, "", "0"},
         {S_OK, "ABC", "B"}},
        {"MoveToHead",
         [](IKvGeoTolColl* c, std::string&) { return c->MoveToHead(Tail(c)); },
         {E_FAIL, "", ""},
         {S_OK, "CAB", ""}},
        {"MoveToTail",
         [](IKvGeoTolColl* c, std::string&) { return c->MoveToTail(Head(c)); },
         {E_FAIL, "", ""},
         {S_OK, "BCA", ""}},
        {"SwapElements",
         [](IKvGeoTolColl* c, std::string&) { return c->SwapElements(Head(c), Tail(c)); },
         {E_INVALIDARG, "", ""},
         {S_OK, "CBA", ""}},
    };
    // Fails when an edit drops a row from the table or adds one without changing the count.
    EXPECT_EQ(std::size(cases), 28u);
    for (const MethodCase& m : cases) {
        for (const bool three : {false, true}) {
            SCOPED_TRACE(std::string(m.szMethod) + (three ? " on ABC" : " on an empty list"));
            // A new list for every run, so that what one method removes or adds cannot reach the
            // next.
            CComPtr<IKvGeoTolColl> coll = Of(three ? "ABC" : "");
            std::string answer;
            const Outcome& want = three ? m.three : m.empty;
            // The operation runs first; the order and the answer compared below are what it left
            // behind.
            EXPECT_EQ(m.op(coll, answer), want.hr);
            EXPECT_EQ(Order(coll), want.szOrder);
            EXPECT_EQ(answer, want.szAnswer);
        }
    }
}

TEST_F(CollTest, CollectionsAddedAtEitherEndKeepTheirOrder) {
    CComPtr<IKvGeoTolColl> head = Of("C");
    // The added list goes in as a block: AB before C gives ABC, not BAC.
    ASSERT_EQ(head->AddHeadColl(Of("AB")), S_OK);
    EXPECT_EQ(Order(head), "ABC");
    CComPtr<IKvGeoTolColl> tail = Of("C");
    ASSERT_EQ(tail->AddTailColl(Of("AB")), S_OK);
    EXPECT_EQ(Order(tail), "CAB");
    // A list added to itself doubles (its items are taken before any is added).
    ASSERT_EQ(tail->AddTailColl(tail), S_OK);
    EXPECT_EQ(Order(tail), "CABCAB");
    // Adding a list to itself has to end as well when the new elements go in at the head.
    ASSERT_EQ(head->AddHeadColl(head), S_OK);
    EXPECT_EQ(Order(head), "ABCABC");
    EXPECT_EQ(head->AddHeadColl(nullptr), E_INVALIDARG);
    EXPECT_EQ(head->AddTailColl(nullptr), E_INVALIDARG);
}

TEST_F(CollTest, FindWalksOnFromTheStartAndFindIndexStopsAtTheCount) {
    // A stands at the indexes 0 and 2, so a search can be continued from one to the other.
    CComPtr<IKvGeoTolColl> coll = Of("ABAC");
    LONG_PTR first = 0, second = 0, none = -1;
    ASSERT_EQ(coll->Find(Row('A'), 0, &first), S_OK);
    // The start element itself is not searched: from the first A the search finds the second, and
    // from the second it finds nothing. Otherwise a loop over all matches would never move on.
    ASSERT_EQ(coll->Find(Row('A'), first, &second), S_OK);
    ASSERT_EQ(coll->Find(Row('A'), second, &none), S_OK);
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(none, 0);
    LONG_PTR third = 0;
    coll->FindIndex(2, &third);
    // Find and FindIndex hand out the same position for the same element.
    EXPECT_EQ(second, third);
    LONG_PTR past = -1;
    // Index 4 equals the count and is the first one past the end.
    ASSERT_EQ(coll->FindIndex(4, &past), S_OK);
    EXPECT_EQ(past, 0);
    // InsertBefore position 0 makes a new head and hands out its position.
    LONG_PTR pos = 0;
    ASSERT_EQ(coll->InsertBefore(Row('D'), &pos), S_OK);
    EXPECT_EQ(pos, Head(coll));
    EXPECT_EQ(Order(coll), "DABAC");
}

// Positions stay with their elements: swapping neighbours or distant elements, moving to either end.
TEST_F(CollTest, PositionsFollowTheirElements) {
    CComPtr<IKvGeoTolColl> coll = Of("ABCD");
    LONG_PTR a = 0, b = 0, d = 0;
    coll->FindIndex(0, &a);
    coll->FindIndex(1, &b);
    coll->FindIndex(3, &d);
    ASSERT_EQ(coll->SwapElements(a, b), S_OK);
    EXPECT_EQ(Order(coll), "BACD");
    // After the first swap A is at index 1 and D at index 3, so BACD becomes BDCA.
    ASSERT_EQ(coll->SwapElements(a, d), S_OK);
    EXPECT_EQ(Order(coll), "BDCA");
    // Swapping an element with itself succeeds and changes nothing.
    ASSERT_EQ(coll->SwapElements(d, d), S_OK);
    EXPECT_EQ(Order(coll), "BDCA");
    // A has gone from the head to the tail by now, yet its old position still reads A.
    EXPECT_EQ(At(coll, a), "A");
    EXPECT_EQ(At(coll, d), "D");
    // BDCA becomes ABDC, and moving B to the tail then gives ADCB.
    ASSERT_EQ(coll->MoveToHead(a), S_OK);
    ASSERT_EQ(coll->MoveToTail(b), S_OK);
    EXPECT_EQ(Order(coll), "ADCB");
}

// A stale position (of a removed element), one of another list and made-up numbers name no element of the
// list: every positional method refuses them and the list stays as it was.
TEST_F(CollTest, PositionsOfNoLiveElementAreRefused) {
    CComPtr<IKvGeoTolColl> coll = Of("ABC");
    // Holds the same rows as coll, so only the position can tell the two lists apart, not the item
    // behind it.
    CComPtr<IKvGeoTolColl> other = Of("ABC");
    LONG_PTR stale = 0;
    coll->AddTail(Row('D'), &stale);
    coll->RemoveAt(stale);
    // A new element in the freed place does not revive the old position.
    coll->AddTail(Row('D'), nullptr);
    // Brings the list back to ABC, the state compared at the end of each pass.
    coll->RemoveTailNoReturn();
    for (const LONG_PTR bad :
         {stale, Head(other), Tail(other), LONG_PTR(1), LONG_PTR(-1), LONG_PTR(0x7FFFFFFF)}) {
        SCOPED_TRACE(bad);
        CComPtr<IKvGeoTol> row;
        // A copy, because GetNext and GetPrev take the position by address and may change it.
        LONG_PTR pos = bad;
        EXPECT_EQ(coll->GetNext(&pos, &row), E_INVALIDARG);
        // A refused call must leave the caller's position as it was.
        EXPECT_EQ(pos, bad);
        EXPECT_EQ(coll->GetPrev(&pos, &row), E_INVALIDARG);
        EXPECT_EQ(coll->GetAt(bad, &row), E_INVALIDARG);
        EXPECT_EQ(row, nullptr);
        EXPECT_EQ(coll->SetAt(bad, Row('D')), E_INVALIDARG);
        EXPECT_EQ(coll->RemoveAt(bad), E_INVALIDARG);
        // pos has been through the calls above, so both inserts also count on a refused GetPrev
        // leaving it alone.
        EXPECT_EQ(coll->InsertAfter(Row('D'), &pos), E_INVALIDARG);
        EXPECT_EQ(coll->InsertBefore(Row('D'), &pos), E_INVALIDARG);
        LONG_PTR found = -1;
        // C is in the list, so only the start position can be the reason for the refusal.
        EXPECT_EQ(coll->Find(Row('C'), bad, &found), E_INVALIDARG);
        EXPECT_EQ(coll->MoveToHead(bad), E_INVALIDARG);
        EXPECT_EQ(coll->MoveToTail(bad), E_INVALIDARG);
        // Each side is tried with a valid partner, so neither argument can go unchecked.
        EXPECT_EQ(coll->SwapElements(bad, Head(coll)), E_INVALIDARG);
        EXPECT_EQ(coll->SwapElements(Head(coll), bad), E_INVALIDARG);
        EXPECT_EQ(Order(coll), "ABC");
    }
}

TEST_F(CollTest, NullArgumentsAreRefused) {
    CComPtr<IKvGeoTolColl> coll = Of("AB");
    // A valid position, so that in each call below the null is the only thing to refuse.
    LONG_PTR pos = Head(coll);
    CComPtr<IKvGeoTol> row;
    EXPECT_EQ(coll->GetCount(nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->IsEmpty(nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->GetHead(nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->GetTail(nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->RemoveItem(nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->AddHead(nullptr, nullptr), E_INVALIDARG);
    // A null item is refused even with a valid position output; a null position output alone is
    // accepted, as Of shows.
    EXPECT_EQ(coll->AddTail(nullptr, &pos), E_INVALIDARG);
    EXPECT_EQ(coll->GetHeadPosition(nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->GetTailPosition(nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->GetNext(nullptr, &row), E_INVALIDARG);
    EXPECT_EQ(coll->GetNext(&pos, nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->GetPrev(&pos, nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->GetAt(pos, nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->SetAt(pos, nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->InsertAfter(nullptr, &pos), E_INVALIDARG);
    // Here the position is an input too, so unlike in AddTail it cannot be left out.
    EXPECT_EQ(coll->InsertBefore(Row('C'), nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->Find(nullptr, 0, &pos), E_INVALIDARG);
    EXPECT_EQ(coll->Find(Row('A'), 0, nullptr), E_INVALIDARG);
    EXPECT_EQ(coll->FindIndex(0, nullptr), E_INVALIDARG);
    // None of the refused calls that were given pos has changed it.
    EXPECT_EQ(pos, Head(coll));
    EXPECT_EQ(Order(coll), "AB");
    // The item outputs of RemoveHead and RemoveTail are optional.
    EXPECT_EQ(coll->RemoveHead(nullptr), S_OK);
    // The head is removed although nobody asked for the item.
    EXPECT_EQ(Order(coll), "B");
}

// The list holds one reference per element and gives it up when the element goes.
TEST_F(CollTest, ElementsAreHeldOnceAndReleased) {
    IKvGeoTol* a = Row('A');
    a->AddRef();
    // Release returns the count that is left, so an AddRef and Release pair reads it without
    // changing it. The value is only a baseline: the fixture holds references of its own.
    const ULONG alone = a->Release();
    CComPtr<IKvGeoTolColl> coll = Of("AA");
    a->AddRef();
    // Two elements with the same row count as two references.
    EXPECT_EQ(a->Release(), alone + 2);
    coll->SetAt(Head(coll), a); // the same pointer: nothing changes
    a->AddRef();
    // Replacing the head by the row it already holds must not gain or lose a reference.
    EXPECT_EQ(a->Release(), alone + 2);
    coll->RemoveAll();
    a->AddRef();
    // Back at the baseline: both elements have given up their reference, and the fixture's own
    // remains.
    EXPECT_EQ(a->Release(), alone);
}

} // namespace
