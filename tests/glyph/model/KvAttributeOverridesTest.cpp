// A glyph's own overrides: under random stores and removals they answer exactly as a map of attribute id to
// VARIANT holding the same values would, bit for bit, and apply to a record as GlyphAtt::ApplyValue does;
// a map shared by several holders changes for the one that writes it only.
#include "src/glyph/KvAttributeOverrides.h"

#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The VARIANTs equal in type and payload: doubles by their bits, strings by length and units, a null string
// only to a null one.
bool SameVariant(const VARIANT& a, const VARIANT& b) {
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_R8:
        return std::bit_cast<std::uint64_t>(a.dblVal) == std::bit_cast<std::uint64_t>(b.dblVal);
    case VT_UI4:
        return a.ulVal == b.ulVal;
    case VT_I2:
        return a.iVal == b.iVal;
    case VT_BOOL:
        return a.boolVal == b.boolVal;
    case VT_I4:
        return a.lVal == b.lVal;
    case VT_BSTR:
        if (a.bstrVal == nullptr || b.bstrVal == nullptr)
            return a.bstrVal == b.bstrVal;
        return std::u16string_view(a.bstrVal, SysStringLen(a.bstrVal)) ==
               std::u16string_view(b.bstrVal, SysStringLen(b.bstrVal));
    default:
        return a.vt == VT_EMPTY;
    }
}

bool SameRecord(const GlyphAtt& a, const GlyphAtt& b) {
    const auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    return bits(a.dHeight) == bits(b.dHeight) && a.ulColor == b.ulColor && a.sEFontName == b.sEFontName &&
           a.sCFontName == b.sCFontName && bits(a.dObliqueAng) == bits(b.dObliqueAng) &&
           a.iIfThick == b.iIfThick && a.iIfOblique == b.iIfOblique &&
           bits(a.dEHeightRatio) == bits(b.dEHeightRatio) && bits(a.dCHeightRatio) == bits(b.dCHeightRatio) &&
           bits(a.dRatio) == bits(b.dRatio) && a.iIfOverLine == b.iIfOverLine &&
           a.iIfMidLine == b.iIfMidLine && a.iIfDownLine == b.iIfDownLine &&
           bits(a.dEWidFac) == bits(b.dEWidFac) && bits(a.dCWidFac) == bits(b.dCWidFac) &&
           bits(a.dXIntFac) == bits(b.dXIntFac) && bits(a.dTableWide) == bits(b.dTableWide);
}

// A value of the id's type, or of any type for an id outside 0 to 16, among the awkward ones: negative zero,
// NaN, a boolean of 1 rather than VARIANT_TRUE, a null, empty or NUL-holding string.
CComVariant RandomValue(LONG id, std::mt19937& random) {
    CComVariant value;
    const unsigned pick = random() % 4;
    switch (GlyphAtt::TypeOfId(id)) {
    case VT_R8: {
        const double reals[] = {2.5, -0.0, std::numeric_limits<double>::quiet_NaN(), -1.0};
        value = CComVariant(reals[pick]);
        break;
    }
    case VT_UI4:
        value = CComVariant(static_cast<ULONG>(pick == 0 ? 0xFFFFFFFFu : 0x80000000u | pick));
        break;
    case VT_I2: {
        const SHORT shorts[] = {700, -1, 400, static_cast<SHORT>(-32768)};
        value = CComVariant(shorts[pick]);
        break;
    }
    case VT_BOOL: {
        const VARIANT_BOOL bools[] = {VARIANT_TRUE, VARIANT_FALSE, 1, 5};
        value.vt = VT_BOOL;
        value.boolVal = bools[pick];
        break;
    }
    case VT_BSTR: {
        const std::u16string names[] = {u"txt.shx", u"", std::u16string(u"a\0b", 3), u"WenQuanYi Micro Hei"};
        value.vt = VT_BSTR;
        value.bstrVal = random() % 5 == 0
                            ? nullptr
                            : SysAllocStringLen(names[pick].data(), static_cast<UINT>(names[pick].size()));
        break;
    }
    default:
        value = pick % 2 == 0 ? CComVariant(static_cast<LONG>(pick)) : CComVariant(u"other");
        break;
    }
    return value;
}

void ExpectSameAsMap(const KvAttributeOverrides& overrides, const std::map<LONG, CComVariant>& map) {
    ASSERT_EQ(map.size(), overrides.size());
    EXPECT_EQ(map.empty(), overrides.empty());
    auto expected = map.begin();
    for (const auto& [id, value] : overrides) {
        ASSERT_NE(map.end(), expected);
        EXPECT_EQ(expected->first, id);
        EXPECT_TRUE(SameVariant(expected->second, value)) << "id " << id;
        ++expected;
    }
    GlyphAtt fromMap;
    for (const auto& [id, value] : map)
        fromMap.ApplyValue(id, value);
    GlyphAtt applied;
    overrides.ApplyTo(applied);
    EXPECT_TRUE(SameRecord(fromMap, applied));
    for (LONG id = -3; id < kGlyphAttIdCount + 3; ++id) {
        EXPECT_EQ(map.count(id), overrides.count(id)) << "id " << id;
        CComVariant got(u"untouched");
        const bool present = overrides.GetValue(id, &got);
        EXPECT_EQ(map.count(id) == 1, present);
        if (present)
            EXPECT_TRUE(SameVariant(map.at(id), got)) << "id " << id;
        else
            EXPECT_EQ(VT_BSTR, got.vt) << "an absent id leaves the value";
    }
}

TEST(AttributeOverrides, AnswerAsTheMapOfVariantsUnderRandomEdits) {
    std::mt19937 random(15);
    for (int round = 0; round < 40; ++round) {
        KvAttributeOverrides overrides;
        std::map<LONG, CComVariant> map;
        for (int step = 0; step < 30; ++step) {
            const LONG id = static_cast<LONG>(random() % (kGlyphAttIdCount + 6)) - 3;
            if (random() % 4 == 0) {
                EXPECT_EQ(map.erase(id) == 1, overrides.Erase(id));
            } else {
                CComVariant value = RandomValue(id, random);
                map[id] = value;
                if (GlyphAtt::TypeOfId(id) == VT_EMPTY)
                    overrides.SetOther(id, CComVariant(value));
                else
                    overrides.Set(id, value);
            }
            ExpectSameAsMap(overrides, map);
        }
    }
}

TEST(AttributeOverrides, StoreARecordFieldAsItsVariantWouldBe) {
    GlyphAtt record;
    record.dHeight = 3.5;
    record.ulColor = 0x40000012u;
    record.sEFontName = u"txt.shx";
    record.sCFontName = u"";
    record.iIfThick = 70000; // stored as its 16-bit value, as GetValue writes it
    record.iIfOverLine = 2;
    record.dTableWide = -0.0;
    KvAttributeOverrides fromRecord;
    std::map<LONG, CComVariant> map;
    for (LONG id = 0; id < kGlyphAttIdCount; ++id) {
        fromRecord.SetFrom(id, record);
        record.GetValue(id, &map[id]);
    }
    fromRecord.SetFrom(kGlyphAttIdCount, record);
    ExpectSameAsMap(fromRecord, map);
}

TEST(AttributeOverrides, ShareOneStringForANameStoredAgain) {
    const KvFontName first = KvFontNamePool::Intern(u"gbcbig.shx");
    EXPECT_EQ(first.get(), KvFontNamePool::Intern(u"gbcbig.shx").get());
    EXPECT_NE(first.get(), KvFontNamePool::Intern(u"gbcbig.sh").get());
    EXPECT_EQ(u"gbcbig.shx", first->View());
}

// A map of several payloads (past the record's own room), both font names and an id outside 0 to 16, as a
// map of VARIANTs and as overrides held by one holder.
std::map<LONG, CComVariant> RichMap() {
    std::map<LONG, CComVariant> map;
    map[GAID_HEIGHT] = CComVariant(2.5);
    map[GAID_COLOR] = CComVariant(ULONG(0x800000FFu));
    map[GAID_EFONTNAME] = CComVariant(u"txt.shx");
    map[GAID_CFONTNAME] = CComVariant(u"WenQuanYi Micro Hei");
    map[GAID_IFTHICK] = CComVariant(SHORT(700));
    map[GAID_EWIDFAC] = CComVariant(-0.0);
    map[20] = CComVariant(u"other");
    return map;
}

void Store(KvAttributeOverrides& overrides, const std::map<LONG, CComVariant>& map) {
    for (const auto& [id, value] : map) {
        if (GlyphAtt::TypeOfId(id) == VT_EMPTY)
            overrides.SetOther(id, CComVariant(value));
        else
            overrides.Set(id, value);
    }
}

// A write through any one holder of a shared map: the writer alone reads the change, every other holder
// reads what they all read before.
TEST(AttributeOverridesShared, AWriteThroughOneHolderIsSeenByNoOther) {
    struct WriteCase {
        const char* name;
        std::function<void(KvAttributeOverrides&, std::map<LONG, CComVariant>&)> write;
    };
    const WriteCase cases[] = {
        {"SetAnother",
         [](KvAttributeOverrides& o, std::map<LONG, CComVariant>& m) {
             o.Set(GAID_OBLIQUEANG, CComVariant(0.25));
             m[GAID_OBLIQUEANG] = CComVariant(0.25);
         }},
        {"SetAgain",
         [](KvAttributeOverrides& o, std::map<LONG, CComVariant>& m) {
             o.Set(GAID_COLOR, CComVariant(ULONG(5)));
             m[GAID_COLOR] = CComVariant(ULONG(5));
         }},
        {"SetAName",
         [](KvAttributeOverrides& o, std::map<LONG, CComVariant>& m) {
             o.Set(GAID_EFONTNAME, CComVariant(u"gbcbig.shx"));
             m[GAID_EFONTNAME] = CComVariant(u"gbcbig.shx");
         }},
        {"SetFromARecord",
         [](KvAttributeOverrides& o, std::map<LONG, CComVariant>& m) {
             GlyphAtt record;
             record.dHeight = 7.0;
             o.SetFrom(GAID_HEIGHT, record);
             m[GAID_HEIGHT] = CComVariant(7.0);
         }},
        {"EraseAPayload",
         [](KvAttributeOverrides& o, std::map<LONG, CComVariant>& m) {
             o.Erase(GAID_HEIGHT);
             m.erase(GAID_HEIGHT);
         }},
        {"EraseAName",
         [](KvAttributeOverrides& o, std::map<LONG, CComVariant>& m) {
             o.Erase(GAID_CFONTNAME);
             m.erase(GAID_CFONTNAME);
         }},
        {"SetAnOther",
         [](KvAttributeOverrides& o, std::map<LONG, CComVariant>& m) {
             o.SetOther(20, CComVariant(LONG(3)));
             m[20] = CComVariant(LONG(3));
         }},
    };
    const std::map<LONG, CComVariant> before = RichMap();
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        KvAttributeOverridesRef first;
        Store(first.Writable(), before);
        KvAttributeOverridesRef second;
        KvAttributeOverridesRef third;
        ASSERT_TRUE(second.ShareFrom(first));
        ASSERT_TRUE(third.ShareFrom(second));
        EXPECT_TRUE(first.IsShared());
        std::map<LONG, CComVariant> after = before;
        c.write(second.Writable(), after);
        ExpectSameAsMap(*second, after);
        ExpectSameAsMap(*first, before);
        ExpectSameAsMap(*third, before);
        EXPECT_TRUE(first.IsShared()) << "the two others still hold one map";
        EXPECT_FALSE(second.IsShared());
        // Once alone, a holder changes its map in place.
        const KvAttributeOverrides* own = second.get();
        second.Writable().Set(GAID_IFDOWNLINE, CComVariant(true));
        EXPECT_EQ(own, second.get());
    }
}

TEST(AttributeOverridesShared, AMapHeldAsOftenAsItCanBeIsSharedNoFurther) {
    KvAttributeOverridesRef first;
    first.Writable().Set(GAID_COLOR, CComVariant(ULONG(1)));
    std::vector<KvAttributeOverridesRef> holders(KvAttributeOverridesRef::kMaxHolders - 1);
    for (KvAttributeOverridesRef& holder : holders)
        ASSERT_TRUE(holder.ShareFrom(first));
    KvAttributeOverridesRef last;
    last.Writable().Set(GAID_COLOR, CComVariant(ULONG(1)));
    const KvAttributeOverrides* own = last.get();
    EXPECT_FALSE(last.ShareFrom(first));
    EXPECT_EQ(own, last.get()) << "the refused holder keeps its own map";
    EXPECT_FALSE(KvAttributeOverridesRef().ShareFrom(KvAttributeOverridesRef())) << "nothing to share";

    // A holder refused takes a copy instead: it reads the same and is its own alone.
    const std::map<LONG, CComVariant> rich = RichMap();
    Store(first.Writable(), rich);
    ASSERT_TRUE(holders.front().ShareFrom(first));
    KvAttributeOverridesRef copy;
    copy.HoldCopyOf(holders.front());
    EXPECT_FALSE(copy.IsShared());
    ExpectSameAsMap(*copy, rich);
    copy.Writable().Set(GAID_COLOR, CComVariant(ULONG(9)));
    ExpectSameAsMap(*first, rich);
    copy.HoldCopyOf(KvAttributeOverridesRef());
    EXPECT_FALSE(copy) << "a copy of none is none";
}

// Maps read the same only when every read gives the same bits; those that do hash the same when their names
// are the interned strings.
TEST(AttributeOverridesShared, ReadTheSameOnlyWhenEveryReadGivesTheSameBits) {
    using Build = std::function<void(KvAttributeOverrides&)>;
    const auto set = [](LONG id, CComVariant value) -> Build {
        return [id, value](KvAttributeOverrides& o) { o.Set(id, value); };
    };
    const auto both = [](Build a, Build b) -> Build {
        return [a, b](KvAttributeOverrides& o) {
            a(o);
            b(o);
        };
    };
    const auto nameFromRecord = [](const char16_t* name) -> Build {
        // A string of its own, not the interned one: equal units, another string.
        return [name](KvAttributeOverrides& o) {
            GlyphAtt record;
            record.sEFontName = KvFontNameField(std::make_shared<const CString>(name));
            o.SetFrom(GAID_EFONTNAME, record);
        };
    };
    CComVariant nullName;
    nullName.vt = VT_BSTR;
    nullName.bstrVal = nullptr;
    CComVariant one;
    one.vt = VT_BOOL;
    one.boolVal = 1;
    const double otherNaN = std::bit_cast<double>(std::bit_cast<std::uint64_t>(std::nan("")) | 1u);
    struct SameCase {
        const char* name;
        Build a;
        Build b;
        bool same;
        // Whether maps that read the same also hash the same: not for a name held in two strings.
        bool sameHash = true;
    };
    const SameCase cases[] = {
        {"EqualColour", set(GAID_COLOR, CComVariant(ULONG(5))), set(GAID_COLOR, CComVariant(ULONG(5))), true},
        {"OtherColour", set(GAID_COLOR, CComVariant(ULONG(5))), set(GAID_COLOR, CComVariant(ULONG(6))),
         false},
        {"OtherId", set(GAID_EWIDFAC, CComVariant(1.0)), set(GAID_CWIDFAC, CComVariant(1.0)), false},
        {"NegativeZero", set(GAID_HEIGHT, CComVariant(0.0)), set(GAID_HEIGHT, CComVariant(-0.0)), false},
        {"NaNPayloads", set(GAID_HEIGHT, CComVariant(std::nan(""))), set(GAID_HEIGHT, CComVariant(otherNaN)),
         false},
        {"BooleanOneAndTrue", set(GAID_IFDOWNLINE, one), set(GAID_IFDOWNLINE, CComVariant(true)), false},
        {"NullAndEmptyName", set(GAID_EFONTNAME, nullName), set(GAID_EFONTNAME, CComVariant(u"")), false},
        {"NameOfAnotherString", set(GAID_EFONTNAME, CComVariant(u"txt.shx")), nameFromRecord(u"txt.shx"),
         true, false},
        {"OtherName", set(GAID_EFONTNAME, CComVariant(u"txt.shx")), nameFromRecord(u"txt.shx2"), false},
        {"StoredInAnotherOrder",
         both(set(GAID_CFONTNAME, CComVariant(u"SimSun")), set(GAID_HEIGHT, CComVariant(2.5))),
         both(set(GAID_HEIGHT, CComVariant(2.5)), set(GAID_CFONTNAME, CComVariant(u"SimSun"))), true},
        {"OneMore", set(GAID_HEIGHT, CComVariant(2.5)),
         both(set(GAID_HEIGHT, CComVariant(2.5)), set(GAID_COLOR, CComVariant(ULONG(0)))), false},
        {"IdsOutsideAreNotCompared", [](KvAttributeOverrides& o) { o.SetOther(20, CComVariant(LONG(1))); },
         [](KvAttributeOverrides& o) { o.SetOther(20, CComVariant(LONG(1))); }, false},
    };
    for (const SameCase& c : cases) {
        SCOPED_TRACE(c.name);
        KvAttributeOverrides a;
        KvAttributeOverrides b;
        c.a(a);
        c.b(b);
        EXPECT_EQ(c.same, a.ReadsAs(b));
        EXPECT_EQ(c.same, b.ReadsAs(a));
        if (c.same && c.sameHash) {
            EXPECT_EQ(a.Hash(), b.Hash());
        }
    }
}

} // namespace
