// The names of a font's 'name' table as the font functions list the installed faces. The face list decoded
// every record through FreeType: a font of 5,400 records over one 65 KB string cost seconds and hundreds of
// megabytes at start-up. The table is now read bounded as the library's own name-table reader is.
#include "platform/win/SfntNames.h"

#include "platform/win/Gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NameRecord {
    USHORT platform, encoding, language, nameId;
    std::u16string text;
};

void Put16(std::vector<BYTE>& io_Bytes, std::size_t i_nValue) {
    io_Bytes.push_back(static_cast<BYTE>(i_nValue >> 8));
    io_Bytes.push_back(static_cast<BYTE>(i_nValue));
}

// A name table of the records, each with its own string (UTF-16 big-endian, or bytes on the Macintosh).
std::vector<BYTE> Table(const std::vector<NameRecord>& i_Records) {
    std::vector<BYTE> strings;
    std::vector<BYTE> table;
    Put16(table, 0);
    Put16(table, i_Records.size());
    Put16(table, 6 + 12 * i_Records.size());
    for (const NameRecord& r : i_Records) {
        const std::size_t at = strings.size();
        for (char16_t c : r.text) {
            if (r.platform == 3)
                Put16(strings, c);
            else
                strings.push_back(static_cast<BYTE>(c));
        }
        for (std::size_t v : {std::size_t{r.platform}, std::size_t{r.encoding}, std::size_t{r.language},
                              std::size_t{r.nameId}, strings.size() - at, at})
            Put16(table, v);
    }
    table.insert(table.end(), strings.begin(), strings.end());
    return table;
}

TEST(SfntNames, TheEnglishNameOfEachIdIsChosen) {
    KvSfntNames names;
    ASSERT_TRUE(names.Read(Table({{1, 0, 0, 1, u"Mac Family"},
                                  {3, 1, 0x0407, 1, u"Familie"},
                                  {3, 1, 0x0409, 1, u"Family"},
                                  {3, 1, 0x0407, 2, u"Fett"},
                                  {1, 0, 0, 4, u"Mac Full"}})));
    EXPECT_EQ(names.Name(1), u"Family");
    EXPECT_EQ(names.Name(2), u"Fett") << "any Windows record before the Macintosh one";
    EXPECT_EQ(names.Name(4), u"Mac Full");
    EXPECT_EQ(names.Name(3), u"");
}

TEST(SfntNames, ShortOrDamagedTablesGiveNoNames) {
    KvSfntNames names;
    EXPECT_TRUE(names.Read({0, 0, 0}));
    EXPECT_EQ(names.Name(1), u"");
    // A record whose string lies past the table's end is left out; the count may promise more records.
    std::vector<BYTE> table = Table({{3, 1, 0x0409, 1, u"Family"}, {3, 1, 0x0409, 4, u"Full"}});
    table[2 + 1] = 200;
    table[6 + 12 + 11] = 0xF0;
    ASSERT_TRUE(names.Read(table));
    EXPECT_EQ(names.Name(1), u"Family");
    EXPECT_EQ(names.Name(4), u"");
}

// Records may share strings, up to kKvMaxNameSharing times the table's size in all; one record more over the
// shared string refuses the whole table.
TEST(SfntNames, RecordsSharingOneStringBeyondTheBoundAreRefused) {
    auto shared = [](std::size_t i_nRecords) {
        constexpr std::size_t kString = 1000;
        std::vector<BYTE> table;
        Put16(table, 0);
        Put16(table, i_nRecords);
        Put16(table, 6 + 12 * i_nRecords);
        for (std::size_t i = 0; i < i_nRecords; ++i)
            for (std::size_t v : {3, 1, 0x0409, 1, static_cast<int>(kString), 0})
                Put16(table, v);
        table.resize(table.size() + kString, 0x41);
        return table;
    };
    std::size_t within = 1;
    while ((within + 1) * 1000 <= kKvMaxNameSharing * shared(within + 1).size())
        ++within;
    KvSfntNames names;
    EXPECT_TRUE(names.Read(shared(within)));
    EXPECT_FALSE(names.Read(shared(within + 1)));
    EXPECT_EQ(names.Name(1), u"");
}

} // namespace
