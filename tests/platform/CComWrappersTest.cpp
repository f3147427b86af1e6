// CComBSTR and CComVariant: ownership, appending and comparison, and the exact bytes of their stream forms
// with the refusal of truncated or inconsistent records.
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"

#include "tests/support/CountedUnknown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;
using pravel::test::CountedUnknown;

std::string Hex(const Bytes& bytes) {
    std::string text;
    // Two digits, a space and the terminating zero fill the four bytes exactly.
    char buf[4];
    for (BYTE b : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        text += buf;
    }
    return text;
}

::testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << Hex(expected) << "\n  actual " << Hex(actual);
}

// A memory stream over the given bytes, released with the object.
class Stream {
public:
    // Create hands over one reference, which the destructor releases. Copying is deleted because a
    // second wrapper would release the same reference again.
    explicit Stream(const Bytes& bytes = {}) { CMemoryStream::Create(bytes.data(), bytes.size(), &m_p); }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream() { m_p->Release(); }
    IStream* operator->() const { return m_p; }
    // Lends the pointer without adding a reference, so the callee must not use it after this
    // wrapper is gone.
    operator IStream*() const { return m_p; }

    // Gives the whole content wherever the position stands, so tests can call it straight after
    // writing, without a Rewind.
    Bytes Content() const {
        Bytes bytes;
        GetMemoryStreamBytes(m_p, &bytes);
        return bytes;
    }
    // A seek of zero from the current position reports the position without moving it.
    ULONGLONG Position() const {
        ULARGE_INTEGER at{};
        m_p->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at);
        return at.QuadPart;
    }
    void Rewind() const { m_p->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr); }

private:
    IStream* m_p = nullptr;
};

// Forwards to another stream and remembers the largest read asked of it, to show that a reader asks for no
// more than the record can hold.
class ReadRecordingStream final : public IStream {
public:
    // The inner stream is borrowed without a reference and must outlive this object. Both share
    // one position, so a test can watch the inner stream to see where the reader left off.
    explicit ReadRecordingStream(IStream* inner) : m_inner(inner) {}
    ULONG m_largestRead = 0;

    HRESULT QueryInterface(REFIID, void** ppvObject) override {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    using IUnknown::QueryInterface;
    // Fixed results stand in for a count, because the object lives on the test's stack and no
    // Release may destroy it.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override {
        // Recorded before forwarding, so it is the size asked for that counts, even when the inner
        // stream delivers less.
        m_largestRead = std::max(m_largestRead, cb);
        return m_inner->Read(pv, cb, pcbRead);
    }
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        return m_inner->Write(pv, cb, pcbWritten);
    }
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
        return m_inner->Seek(move, origin, position);
    }
    HRESULT SetSize(ULARGE_INTEGER size) override { return m_inner->SetSize(size); }
    HRESULT CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override {
        return m_inner->CopyTo(pstm, cb, read, written);
    }
    HRESULT Commit(DWORD flags) override { return m_inner->Commit(flags); }
    HRESULT Revert() override { return m_inner->Revert(); }
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) override {
        return m_inner->LockRegion(offset, cb, type);
    }
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER cb, DWORD type) override {
        return m_inner->UnlockRegion(offset, cb, type);
    }
    HRESULT Stat(STATSTG* stat, DWORD flag) override { return m_inner->Stat(stat, flag); }
    HRESULT Clone(IStream** ppstm) override { return m_inner->Clone(ppstm); }

private:
    IStream* m_inner;
};

// A null BSTR and an empty one both give an empty view, so tests that must tell them apart use
// operator! or m_str. The view is valid only while the string lives.
std::u16string_view View(BSTR b) {
    return pravel::com::BstrView(b);
}

TEST(CComBSTR, ConstructionCopyAndOwnership) {
    CComBSTR none;
    CComBSTR null(nullptr);
    CComBSTR nullText(static_cast<LPCOLESTR>(nullptr));
    EXPECT_TRUE(!none);
    EXPECT_TRUE(!null);
    EXPECT_TRUE(!nullText);
    EXPECT_EQ(none.Length(), 0u);

    CComBSTR abc(u"abc");
    EXPECT_EQ(View(abc), u"abc");
    EXPECT_EQ(abc.ByteLength(), 6u);
    // The count picks the leading units of the source. With a null source the units are zeroed, a
    // count of zero gives the null string, and a negative count throws.
    EXPECT_EQ(View(CComBSTR(3, u"abcdef")), u"abc");
    EXPECT_EQ(View(CComBSTR(2, nullptr)), std::u16string_view(u"\0\0", 2));
    EXPECT_TRUE(!CComBSTR(0, u"abc"));
    EXPECT_THROW(CComBSTR(-1, u"abc"), CAtlException);

    CComBSTR copy(abc);
    // A copy owns its own block, whereas the move below hands over the block and leaves its source
    // null.
    EXPECT_NE(copy.m_str, abc.m_str);
    EXPECT_EQ(View(copy), u"abc");
    CComBSTR moved(std::move(copy));
    EXPECT_TRUE(!copy);
    EXPECT_EQ(View(moved), u"abc");
    // The source points into the string's own block, so the text must be copied before the old
    // block is freed.
    moved = moved.m_str + 1; // assigning a part of itself
    EXPECT_EQ(View(moved), u"bc");
    const CComBSTR& same = moved;
    // Assigning a string to itself must leave its text intact, not free it first.
    moved = same;
    EXPECT_EQ(View(moved), u"bc");

    CComBSTR odd;
    // Attach takes ownership of a BSTR of three bytes. Copying by units would keep only one unit,
    // that is two bytes, so the checks on length show that copies go by bytes.
    odd.Attach(SysAllocStringByteLen("xyz", 3));
    BSTR oddCopy = odd.Copy();
    EXPECT_EQ(SysStringByteLen(oddCopy), 3u);
    SysFreeString(oddCopy);
    BSTR out = nullptr;
    EXPECT_EQ(odd.CopyTo(&out), S_OK);
    EXPECT_EQ(SysStringByteLen(out), 3u);
    SysFreeString(out);
    EXPECT_EQ(odd.CopyTo(nullptr), E_POINTER);
    // out still holds the address of a freed string here, so a successful copy of the null string
    // must overwrite it with null.
    EXPECT_EQ(none.CopyTo(&out), S_OK);
    EXPECT_EQ(out, nullptr);

    // Detach passes ownership to the caller, who has to free the string.
    BSTR detached = odd.Detach();
    EXPECT_TRUE(!odd);
    SysFreeString(detached);
    // The string is emptied before its address is taken, because a write through that address
    // replaces the pointer without freeing what it held.
    abc.Empty();
    EXPECT_TRUE(!abc);
    BSTR* slot = &abc; // the address of the owned pointer, for out-parameters
    *slot = SysAllocString(u"filled");
    EXPECT_EQ(View(abc), u"filled");
}

TEST(CComBSTR, AppendKeepsEmbeddedNuls) {
    CComBSTR s(u"ab");
    EXPECT_EQ(s.Append(u"cd"), S_OK);
    EXPECT_EQ(s.Append(u'e'), S_OK);
    EXPECT_EQ(s.Append(u"fgh", 1), S_OK);
    EXPECT_EQ(View(s), u"abcdef");
    // A null source adds nothing and succeeds, while a negative count is an error that leaves the
    // text as it was.
    EXPECT_EQ(s.Append(static_cast<LPCOLESTR>(nullptr)), S_OK);
    EXPECT_EQ(s.Append(u"x", -1), E_INVALIDARG);
    EXPECT_EQ(View(s), u"abcdef");

    CComBSTR withNul(3, u"x\0y");
    // The appended string goes by its length and not up to its first NUL: 6 + 3 = 9 units.
    EXPECT_EQ(s.Append(withNul), S_OK);
    EXPECT_EQ(View(s), std::u16string_view(u"abcdefx\0y", 9));
    // Source and target are the same string, so the old text must stay readable until it has been
    // copied behind itself: 9 + 9 = 18 units.
    s += s;
    EXPECT_EQ(s.Length(), 18u);
    s += u"!";
    EXPECT_EQ(s.m_str[18], u'!');

    CComBSTR empty;
    // Even empty text turns the null string into an allocated one, which is why the operator!
    // check that follows is false.
    EXPECT_EQ(empty.Append(u""), S_OK);
    EXPECT_FALSE(!empty); // appending to a null string gives an empty one
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_EQ(empty.AppendBSTR(nullptr), S_OK);
}

TEST(CComBSTR, ComparisonAndCase) {
    CComBSTR null, empty(u""), a(u"a"), b(u"b");
    EXPECT_TRUE(null == empty); // as VarBstrCmp
    EXPECT_TRUE(null == nullptr);
    EXPECT_FALSE(empty == nullptr);
    EXPECT_FALSE(null == u""); // as ATL: a null string equals only a null pointer
    EXPECT_TRUE(empty == u"");
    EXPECT_TRUE(a == u"a");
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    EXPECT_FALSE(CComBSTR(u"A") == a);

    // The sharp s stays as it is in both directions, and so do digits and the underscore. U+00FF
    // pairs with U+0178, outside Latin-1. Going up and back down does not restore the initial
    // capital.
    CComBSTR text(u"Gr\u00F6\u00DFe \u0105\u017C\u00FF \u0436 1_z");
    EXPECT_EQ(text.ToUpper(), S_OK);
    EXPECT_EQ(View(text), u"GR\u00D6\u00DFE \u0104\u017B\u0178 \u0416 1_Z");
    EXPECT_EQ(text.ToLower(), S_OK);
    EXPECT_EQ(View(text), u"gr\u00F6\u00DFe \u0105\u017C\u00FF \u0436 1_z");
    EXPECT_EQ(null.ToUpper(), S_OK);
}

// One string and its record in a stream: a four-byte little-endian count, then the text, then a
// two-byte terminator that the count includes.
struct BstrForm {
    std::u16string_view text; // data() null for a null string
    UINT byteLen;             // an odd length cuts the last unit to its low byte
    Bytes bytes;
};

// "Ab" has 4 bytes of text, so its count is 6 and the record takes 10 bytes. A null string is the
// count 0 alone, while an empty one has the count 2 and a terminator, which keeps them distinct.
// An odd text of 3 bytes gets the count 5 and no padding.
const BstrForm kBstrForms[] = {
    {{}, 0, {0, 0, 0, 0}},
    {u"", 0, {2, 0, 0, 0, 0, 0}},
    {u"Ab", 4, {6, 0, 0, 0, 0x41, 0, 0x62, 0, 0, 0}},
    {u"\u4E2D", 2, {4, 0, 0, 0, 0x2D, 0x4E, 0, 0}},
    {std::u16string_view(u"a\0b", 3), 6, {8, 0, 0, 0, 0x61, 0, 0, 0, 0x62, 0, 0, 0}},
    {u"ab", 3, {5, 0, 0, 0, 0x61, 0, 0x62, 0, 0}},
};

// Allocates by bytes so that odd lengths are possible, then copies the leading bytes of the text;
// byteLen must not exceed the text's size in bytes. The caller owns the result.
BSTR MakeBstr(const BstrForm& form) {
    if (form.text.data() == nullptr)
        return nullptr;
    BSTR b = SysAllocStringByteLen(nullptr, form.byteLen);
    std::memcpy(b, form.text.data(), form.byteLen);
    return b;
}

TEST(CComBSTR, StreamFormBytesAndRoundTrip) {
    for (const BstrForm& form : kBstrForms) {
        CComBSTR s;
        s.Attach(MakeBstr(form));
        Stream stream;
        ASSERT_EQ(s.WriteToStream(stream), S_OK);
        EXPECT_TRUE(SameBytes(stream.Content(), form.bytes));

        stream.Rewind();
        // Starts with other text, to show that reading replaces it even when the record holds a
        // null string.
        CComBSTR back(u"previous");
        ASSERT_EQ(back.ReadFromStream(stream), S_OK);
        // The reader must consume the terminator as well, or the next record in the stream would
        // be read from the wrong place.
        EXPECT_EQ(stream.Position(), form.bytes.size());
        // Checked apart from the length, because null and empty strings both have length 0.
        EXPECT_EQ(back.m_str == nullptr, s.m_str == nullptr);
        EXPECT_EQ(back.ByteLength(), s.ByteLength());
        // memcmp needs valid pointers even for a size of zero, so a literal takes the place of a
        // null string.
        EXPECT_EQ(std::memcmp(back.m_str ? back.m_str : u"", s.m_str ? s.m_str : u"", s.ByteLength()), 0);
    }
    EXPECT_EQ(CComBSTR(u"x").WriteToStream(nullptr), E_INVALIDARG);
}

TEST(CComBSTR, ReadsRecordsOneAfterAnother) {
    Stream stream;
    CComBSTR(u"one").WriteToStream(stream);
    // The null string's record is just its four count bytes, and reading it must move past them so
    // that "three" can follow.
    CComBSTR().WriteToStream(stream);
    CComBSTR(u"three").WriteToStream(stream);
    stream.Rewind();
    CComBSTR s;
    ASSERT_EQ(s.ReadFromStream(stream), S_OK);
    EXPECT_EQ(View(s), u"one");
    ASSERT_EQ(s.ReadFromStream(stream), S_OK);
    EXPECT_TRUE(!s);
    ASSERT_EQ(s.ReadFromStream(stream), S_OK);
    EXPECT_EQ(View(s), u"three");
    // At the end of the stream there is no count to read, and the failure also clears the "three"
    // read before.
    EXPECT_EQ(s.ReadFromStream(stream), E_FAIL);
    EXPECT_TRUE(!s);
}

// A damaged record is refused before anything is allocated from its count, leaves the string null and the
// stream where the record began.
TEST(CComBSTR, RefusesTruncatedAndInconsistentRecords) {
    // Each record breaks one rule: the count itself is cut short, it promises more bytes than
    // follow, or, at 1, it is too small for the two-byte terminator.
    const std::pair<const char*, Bytes> damaged[] = {
        {"empty-stream", {}},
        {"truncated-count", {6, 0}},
        {"truncated-text", {6, 0, 0, 0, 0x41, 0, 0x62, 0}},
        {"huge-count", {0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0}},
        {"count-beyond-end", {0, 0, 0, 0x40}},
        {"count-without-terminator", {1, 0, 0, 0, 0x41}},
    };
    for (const auto& [name, bytes] : damaged) {
        // One byte ahead of the record puts its start at 1, so a reader that goes back to the
        // start of the stream is told apart from one that goes back to the start of the record.
        Bytes prefixed = {0xEE};
        prefixed.insert(prefixed.end(), bytes.begin(), bytes.end());
        Stream stream(prefixed);
        ReadRecordingStream recording(stream);
        stream->Seek(LARGE_INTEGER{1}, STREAM_SEEK_SET, nullptr);
        CComBSTR s(u"previous");
        EXPECT_EQ(s.ReadFromStream(&recording), E_FAIL) << name;
        EXPECT_TRUE(!s) << name;
        EXPECT_EQ(stream.Position(), 1u) << name;
        // No single read may ask for more than the bytes present or the four of the count. For the
        // count 0xFFFFFFFF with 6 bytes in the record, the bound is 6.
        EXPECT_LE(recording.m_largestRead, std::max<std::size_t>(bytes.size(), 4)) << name;
    }
    CComBSTR s;
    EXPECT_EQ(s.ReadFromStream(nullptr), E_INVALIDARG);
}

TEST(CComVariant, ConstructorsGiveTheirTypes) {
    // A variant with the type it should have and its value as raw bits, widened with zeros: -5 as
    // VT_I4 is 0xFFFFFFFB without sign extension.
    struct Case {
        CComVariant v;
        VARTYPE vt;
        ULONGLONG bits;
    };
    // True is stored as the 16-bit value 0xFFFF, not 1. The two-argument constructors accept only
    // types that fit their value; a mismatch, such as a LONG with VT_R8, does not throw but gives
    // a VT_ERROR variant holding E_INVALIDARG.
    const Case cases[] = {
        {CComVariant(true), VT_BOOL, 0xFFFF},
        {CComVariant(false), VT_BOOL, 0},
        {CComVariant(-5), VT_I4, 0xFFFFFFFB},
        {CComVariant(LONG(7), VT_INT), VT_INT, 7},
        {CComVariant(LONG(7), VT_ERROR), VT_ERROR, 7},
        {CComVariant(LONG(7), VT_R8), VT_ERROR, ULONG(E_INVALIDARG)},
        {CComVariant(7u), VT_UI4, 7},
        {CComVariant(ULONG(7), VT_UINT), VT_UINT, 7},
        {CComVariant(ULONG(7), VT_I4), VT_ERROR, ULONG(E_INVALIDARG)},
        {CComVariant(BYTE(200)), VT_UI1, 200},
        {CComVariant(CHAR(-2)), VT_I1, 0xFE},
        {CComVariant(SHORT(-2)), VT_I2, 0xFFFE},
        {CComVariant(USHORT(65535)), VT_UI2, 0xFFFF},
        {CComVariant(LONGLONG(-1)), VT_I8, ~0ull},
        {CComVariant(ULONGLONG(1) << 63), VT_UI8, 1ull << 63},
        {CComVariant(1.0f), VT_R4, 0x3F800000},
        {CComVariant(1.0), VT_R8, 0x3FF0000000000000},
        {CComVariant(2.0, VT_DATE), VT_DATE, 0x4000000000000000},
        {CComVariant(2.0, VT_BOOL), VT_ERROR, ULONG(E_INVALIDARG)},
        {CComVariant(CY{12345}), VT_CY, 12345},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.vt, c.vt);
        ULONGLONG bits = 0;
        EXPECT_TRUE(pravel::com::GetFixedValueBits(c.v, bits));
        EXPECT_EQ(bits, c.bits) << c.vt;
    }

    CComVariant text(u"abc");
    EXPECT_EQ(text.vt, VT_BSTR);
    EXPECT_EQ(View(text.bstrVal), u"abc");
    // Null text still makes a VT_BSTR variant, with a null pointer inside, rather than an empty
    // variant.
    CComVariant nullText(static_cast<LPCOLESTR>(nullptr));
    EXPECT_EQ(nullText.vt, VT_BSTR);
    EXPECT_EQ(nullText.bstrVal, nullptr);
    CComBSTR odd;
    odd.Attach(SysAllocStringByteLen("a\0b", 3));
    // The variant copies the string into its own block by bytes, so the odd length of 3 survives.
    CComVariant fromBstr(odd);
    EXPECT_EQ(SysStringByteLen(fromBstr.bstrVal), 3u);
    EXPECT_NE(fromBstr.bstrVal, odd.m_str);
}

TEST(CComVariant, InterfacesAreCountedThroughCopiesAndAssignments) {
    CountedUnknown object;
    {
        // The object starts with a count of 1, so the checks read one more than the number of
        // variants holding it.
        CComVariant unknown(static_cast<IUnknown*>(&object));
        EXPECT_EQ(object.m_cRef, 2u);
        CComVariant copy(unknown);
        EXPECT_EQ(object.m_cRef, 3u);
        CComVariant moved(std::move(copy));
        EXPECT_EQ(object.m_cRef, 3u);
        EXPECT_EQ(copy.vt, VT_EMPTY);
        // The source is the pointer the variant already holds, so its new reference must be
        // secured before the old one is dropped.
        unknown = unknown.punkVal; // the same interface again
        EXPECT_EQ(object.m_cRef, 3u);
        const CComVariant& same = unknown;
        unknown = same;
        EXPECT_EQ(object.m_cRef, 3u);
        // The count rises by one for the variant; AsDispatch itself adds nothing.
        CComVariant disp(object.AsDispatch());
        EXPECT_EQ(disp.vt, VT_DISPATCH);
        EXPECT_EQ(object.m_cRef, 4u);
        // Assigning a value of another type must release the interface held before.
        disp = 5;
        EXPECT_EQ(object.m_cRef, 3u);
        moved = u"text";
        EXPECT_EQ(object.m_cRef, 2u);
    }
    EXPECT_EQ(object.m_cRef, 1u);
}

TEST(CComVariant, AttachDetachChangeTypeAndEquality) {
    VARIANT raw;
    VariantInit(&raw);
    raw.vt = VT_BSTR;
    raw.bstrVal = SysAllocString(u"12");
    CComVariant v(3.5);
    // Ownership of the string moves into v and raw becomes VT_EMPTY, so the string has one owner
    // and is freed once.
    ASSERT_EQ(v.Attach(&raw), S_OK);
    EXPECT_EQ(raw.vt, VT_EMPTY);
    EXPECT_EQ(View(v.bstrVal), u"12");
    ASSERT_EQ(v.ChangeType(VT_I4), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 12);
    CComVariant text(u"-2.5");
    // With a source given, v takes the converted value and text keeps its own, which Detach shows
    // below. -2.5 becomes -2, not -3.
    ASSERT_EQ(v.ChangeType(VT_I2, &text), S_OK);
    EXPECT_EQ(v.vt, VT_I2);
    EXPECT_EQ(v.iVal, -2);
    // -2 does not fit an unsigned byte, and the failed conversion leaves v with its old type.
    EXPECT_EQ(v.ChangeType(VT_UI1), DISP_E_OVERFLOW);
    EXPECT_EQ(v.vt, VT_I2);

    raw.vt = VT_BSTR;
    raw.bstrVal = SysAllocString(u"freed by Detach");
    // The target is cleared before it receives the value, so it must be a valid variant; the
    // string it held would otherwise leak. The caller then owns the moved string and clears it.
    ASSERT_EQ(text.Detach(&raw), S_OK);
    EXPECT_EQ(text.vt, VT_EMPTY);
    EXPECT_EQ(View(raw.bstrVal), u"-2.5");
    VariantClear(&raw);
    EXPECT_EQ(v.Attach(nullptr), E_INVALIDARG);
    EXPECT_EQ(v.Detach(nullptr), E_POINTER);

    CComVariant nullV, nullW;
    nullV.vt = nullW.vt = VT_NULL;
    CComVariant nullString(static_cast<LPCOLESTR>(nullptr));
    // Types must match before values are compared, so 1 as VT_I4 differs from 1 as VT_I2. A null
    // string equals an empty one, 0.0 equals -0.0 although their bits differ, and VT_NULL equals
    // itself but not VT_EMPTY.
    const std::tuple<CComVariant, CComVariant, bool> pairs[] = {
        {CComVariant(1), CComVariant(1), true},
        {CComVariant(1), CComVariant(SHORT(1)), false},
        {CComVariant(1), CComVariant(2), false},
        {nullString, CComVariant(u""), true},
        {CComVariant(u"a"), CComVariant(u"A"), false},
        {CComVariant(0.0), CComVariant(-0.0), true},
        {CComVariant(CY{5}), CComVariant(CY{5}), true},
        {CComVariant(), CComVariant(), true},
        {nullV, nullW, true},
        {nullV, CComVariant(), false},
    };
    for (const auto& [a, b, equal] : pairs)
        EXPECT_EQ(a == b, equal) << a.vt << " " << b.vt;

    SAFEARRAY* psa = SafeArrayCreateVector(VT_I4, 0, 2);
    CComVariant array(psa);
    EXPECT_EQ(array.vt, VT_ARRAY | VT_I4);
    // The variant holds a copy of the array, so the caller still has to destroy its own.
    EXPECT_NE(array.parray, psa);
    SafeArrayDestroy(psa);
    EXPECT_THROW(CComVariant(static_cast<const SAFEARRAY*>(nullptr)), CAtlException);
}

struct VariantForm {
    CComVariant v;
    Bytes bytes;
};

TEST(CComVariant, StreamFormBytesAndRoundTrip) {
    CComVariant nullV;
    nullV.vt = VT_NULL;
    CComVariant error(LONG(0x80004005), VT_ERROR);
    CComVariant uint(ULONG(0xA1B2C3D4), VT_UINT);
    CComVariant integer(LONG(-2), VT_INT);
    // A record is the type code in two little-endian bytes followed by the value in its own width,
    // also little-endian: CY 10000 is 0x2710, stored as 10 27 and six zeros. VT_EMPTY and VT_NULL
    // have no value bytes. Text is followed by the same counted record that CComBSTR writes.
    const VariantForm forms[] = {
        {CComVariant(), {0, 0}},
        {nullV, {1, 0}},
        {CComVariant(CHAR(-2)), {0x10, 0, 0xFE}},
        {CComVariant(BYTE(0x7F)), {0x11, 0, 0x7F}},
        {CComVariant(SHORT(-2)), {2, 0, 0xFE, 0xFF}},
        {CComVariant(USHORT(0x1234)), {0x12, 0, 0x34, 0x12}},
        {CComVariant(true), {0x0B, 0, 0xFF, 0xFF}},
        {CComVariant(0x01020304), {3, 0, 4, 3, 2, 1}},
        {CComVariant(0xA1B2C3D4u), {0x13, 0, 0xD4, 0xC3, 0xB2, 0xA1}},
        {integer, {0x16, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
        {uint, {0x17, 0, 0xD4, 0xC3, 0xB2, 0xA1}},
        {error, {0x0A, 0, 0x05, 0x40, 0x00, 0x80}},
        {CComVariant(1.0f), {4, 0, 0, 0, 0x80, 0x3F}},
        {CComVariant(-2.0), {5, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0}},
        {CComVariant(1.0, VT_DATE), {7, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {CComVariant(CY{10000}), {6, 0, 0x10, 0x27, 0, 0, 0, 0, 0, 0}},
        {CComVariant(LONGLONG(-2)), {0x14, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {CComVariant(ULONGLONG(0x0102030405060708)), {0x15, 0, 8, 7, 6, 5, 4, 3, 2, 1}},
        {CComVariant(u"Ab"), {8, 0, 6, 0, 0, 0, 0x41, 0, 0x62, 0, 0, 0}},
        {CComVariant(static_cast<LPCOLESTR>(nullptr)), {8, 0, 0, 0, 0, 0}},
    };
    for (const VariantForm& form : forms) {
        Stream stream;
        ASSERT_EQ(form.v.WriteToStream(stream), S_OK) << form.v.vt;
        EXPECT_TRUE(SameBytes(stream.Content(), form.bytes)) << form.v.vt;

        stream.Rewind();
        // Begins as a string, so each read has to release old content before taking a value of
        // another type.
        CComVariant back(u"previous");
        ASSERT_EQ(back.ReadFromStream(stream), S_OK) << form.v.vt;
        EXPECT_EQ(stream.Position(), form.bytes.size());
        // Equality covers the type too, so a VT_INT that came back as VT_I4 would fail here.
        EXPECT_TRUE(back == form.v) << form.v.vt;
        stream.Rewind();
        // The second read names the type it expects and succeeds because the record holds that
        // type.
        EXPECT_EQ(back.ReadFromStream(stream, form.v.vt), S_OK) << form.v.vt;
    }
}

TEST(CComVariant, UnpersistedTypesWriteNothing) {
    CountedUnknown object;
    SAFEARRAY* psa = SafeArrayCreateVector(VT_I4, 0, 1);
    LONG referent = 1;
    // Refers to the local without owning it, so clearing the variant frees nothing.
    CComVariant byRef;
    byRef.vt = VT_BYREF | VT_I4;
    byRef.plVal = &referent;
    CComVariant array;
    array.vt = VT_ARRAY | VT_I4;
    // Setting the fields directly hands psa over to the variant, whose destructor destroys it. The
    // constructor taking an array would have copied it and left psa to the caller.
    array.parray = psa;
    CComVariant unknown(static_cast<IUnknown*>(&object));
    CComVariant dispatch(object.AsDispatch());
    // The table holds pointers, so no variant is copied and the interface counts do not change.
    const std::pair<const CComVariant*, HRESULT> cases[] = {
        {&unknown, E_NOTIMPL},
        {&dispatch, E_NOTIMPL},
        {&byRef, DISP_E_BADVARTYPE},
        {&array, DISP_E_BADVARTYPE},
    };
    for (const auto& [v, hr] : cases) {
        Stream stream;
        EXPECT_EQ(v->WriteToStream(stream), hr) << v->vt;
        // The type must be judged before anything is written; a type code without a value would
        // spoil the records after it.
        EXPECT_TRUE(stream.Content().empty());
    }
    EXPECT_EQ(CComVariant(1).WriteToStream(nullptr), E_INVALIDARG);
}

// Every refusal leaves the variant VT_EMPTY and the stream where the record began.
TEST(CComVariant, RefusesTruncatedAndUnknownRecords) {
    struct Case {
        const char* name;
        Bytes bytes;
        // The type the caller asks for. VT_EMPTY accepts whatever type the record holds; another
        // type makes a differing record fail even when it is complete, as in the last case.
        VARTYPE expected;
        HRESULT hr;
    };
    // Cut or oversized records give E_FAIL, interface types E_NOTIMPL, and other types without a
    // stream form DISP_E_BADVARTYPE. The codes are little-endian: 03 20 is 0x2003, VT_ARRAY with
    // VT_I4, and 03 40 is 0x4003, VT_BYREF with VT_I4.
    const Case cases[] = {
        {"empty-stream", {}, VT_EMPTY, E_FAIL},
        {"truncated-type", {3}, VT_EMPTY, E_FAIL},
        {"truncated-i4", {3, 0, 1, 2, 3}, VT_EMPTY, E_FAIL},
        {"truncated-r8", {5, 0, 1, 2, 3, 4, 5, 6, 7}, VT_EMPTY, E_FAIL},
        {"truncated-string", {8, 0, 6, 0, 0, 0, 0x41, 0}, VT_EMPTY, E_FAIL},
        {"huge-string-count", {8, 0, 0xFF, 0xFF, 0xFF, 0xFF}, VT_EMPTY, E_FAIL},
        {"unknown-interface", {0x0D, 0}, VT_EMPTY, E_NOTIMPL},
        {"dispatch-interface", {0x09, 0}, VT_EMPTY, E_NOTIMPL},
        {"type-15", {0x0F, 0, 0, 0, 0, 0}, VT_EMPTY, DISP_E_BADVARTYPE},
        {"variant-by-value", {0x0C, 0}, VT_EMPTY, DISP_E_BADVARTYPE},
        {"decimal", {0x0E, 0}, VT_EMPTY, DISP_E_BADVARTYPE},
        {"array-of-i4", {0x03, 0x20, 1, 0, 0, 0}, VT_EMPTY, DISP_E_BADVARTYPE},
        {"i4-by-reference", {0x03, 0x40, 1, 0, 0, 0}, VT_EMPTY, DISP_E_BADVARTYPE},
        {"unexpected-type", {3, 0, 1, 0, 0, 0}, VT_BSTR, E_FAIL},
    };
    for (const Case& c : cases) {
        // As with the strings, the extra byte tells a return to the record's start from a return
        // to the stream's start.
        Bytes prefixed = {0xEE};
        prefixed.insert(prefixed.end(), c.bytes.begin(), c.bytes.end());
        Stream stream(prefixed);
        stream->Seek(LARGE_INTEGER{1}, STREAM_SEEK_SET, nullptr);
        // The old text shows that a refusal also clears what the variant held before.
        CComVariant v(u"previous");
        EXPECT_EQ(v.ReadFromStream(stream, c.expected), c.hr) << c.name;
        EXPECT_EQ(v.vt, VT_EMPTY) << c.name;
        EXPECT_EQ(stream.Position(), 1u) << c.name;
    }
    CComVariant v;
    EXPECT_EQ(v.ReadFromStream(nullptr), E_INVALIDARG);
}

} // namespace
