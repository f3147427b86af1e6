// The type library's description: the interfaces the library implements and the coclasses of its object map.
#include "src/idl/PravelLib.h"

#include "host/idl/IKvDbEntity.h"
#include "platform/win/Utf.h"
#include "src/idl/IKvDbDimGeoTol.h"
#include "src/idl/IKvDbText.h"
#include "src/idl/IKvFontLib.h"
#include "src/idl/PravelCoClasses.h"
#include "src/idl/PravelScripts.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using pravel::win::Utf16ToUtf8;

TEST(PravelTypeLib, IdentityOfTheLibrary) {
    const KvTypeLib& lib = PravelTypeLib();
    EXPECT_EQ(std::u16string_view(lib.szName), u"PravelLib");
    EXPECT_EQ(pravel::com::GuidToString(lib.libid), u"{25F3ECEF-D553-4939-93B6-E84B023588E9}");
    EXPECT_EQ(lib.wMajorVerNum, 1);
    EXPECT_EQ(lib.wMinorVerNum, 0);
    EXPECT_EQ(lib.lcid, 0x409u);
    EXPECT_EQ(std::u16string_view(lib.szHelpString), u"Pravel 1.0 Type Library");
}

TEST(PravelTypeLib, DescribesFortyEightDualInterfacesEachOnAKnownBase) {
    const KvTypeLib& lib = PravelTypeLib();
    std::set<GUID> ids;
    std::set<std::u16string_view> names;
    int duals = 0;
    for (const KvTypeLibInterface& itf : lib.interfaces) {
        SCOPED_TRACE(Utf16ToUtf8(itf.szName));
        EXPECT_TRUE(ids.insert(itf.iid).second);
        EXPECT_TRUE(names.insert(itf.szName).second);
        duals += itf.kind == eKvTypeKind::Dual;
        // Bases come before the interfaces that extend them.
        const std::u16string_view base = itf.szBase;
        EXPECT_TRUE(base == u"IDispatch" || names.count(base) == 1);
        EXPECT_EQ(lib.FindInterface(itf.iid), &itf);
        EXPECT_EQ(lib.FindInterface(itf.szName), &itf);
    }
    EXPECT_EQ(duals, 48);
    EXPECT_EQ(lib.interfaces.size(), 49u); // and the font library's event interface
    EXPECT_EQ(lib.FindInterface(u"_IKvFontLibEvents")->kind, eKvTypeKind::DispInterface);
    EXPECT_EQ(lib.FindInterface(u"IKvQelObject"), nullptr); // the extension glue is not described
}

template <class Itf>
::testing::AssertionResult Describes(const char16_t* i_szName) {
    const KvTypeLibInterface* itf = PravelTypeLib().FindInterface(i_szName);
    if (itf == nullptr)
        return ::testing::AssertionFailure() << "not described";
    if (itf->iid != uuidof<Itf>())
        return ::testing::AssertionFailure()
               << Utf16ToUtf8(pravel::com::GuidToString(itf->iid)) << " instead of "
               << Utf16ToUtf8(pravel::com::GuidToString(uuidof<Itf>()));
    return ::testing::AssertionSuccess();
}

TEST(PravelTypeLib, InterfaceIdsAgreeWithTheDeclarations) {
    EXPECT_TRUE(Describes<IKvDisplay>(u"IKvDisplay"));
    EXPECT_TRUE(Describes<IKvDbObject>(u"IKvDbObject"));
    EXPECT_TRUE(Describes<IKvDbEntity>(u"IKvDbEntity"));
    EXPECT_TRUE(Describes<IKvDbText>(u"IKvDbText"));
    EXPECT_TRUE(Describes<IKvFontLib>(u"IKvFontLib"));
    EXPECT_TRUE(Describes<_IKvFontLibEvents>(u"_IKvFontLibEvents"));
    EXPECT_EQ(std::u16string_view(PravelTypeLib().FindInterface(u"IKvDbEntity")->szBase), u"IKvDbObject");
    // The tolerance frame and the drafting symbols are entities, not dimensions.
    EXPECT_TRUE(Describes<IKvGeoTol>(u"IKvGeoTol"));
    EXPECT_TRUE(Describes<IKvGeoTolColl>(u"IKvGeoTolColl"));
    EXPECT_TRUE(Describes<IKvDbDimGeoTol>(u"IKvDbDimGeoTol"));
    for (const char16_t* symbol :
         {u"IKvDbDimGeoTol", u"IKvDbDimRough", u"IKvDbDimWeld", u"IKvDbDimDatum", u"IKvDbDimCuts"})
        EXPECT_EQ(std::u16string_view(PravelTypeLib().FindInterface(symbol)->szBase), u"IDispatch");
    EXPECT_EQ(PravelTypeLib().FindCoClass(CLSID_KvDbDimGeoTol)->szDefault,
              std::u16string_view(u"IKvDbDimGeoTol"));
    EXPECT_EQ(PravelTypeLib().FindCoClass(CLSID_KvFontLib)->szDefault, std::u16string_view(u"IKvFontLib"));
}

TEST(PravelTypeLib, CoClassesAreTheObjectMapWithTheirDefaultInterfaces) {
    const KvTypeLib& lib = PravelTypeLib();
    ASSERT_EQ(lib.coclasses.size(), PravelCoClasses().size());
    for (std::size_t i = 0; i < lib.coclasses.size(); ++i) {
        const KvTypeLibCoClass& cls = lib.coclasses[i];
        SCOPED_TRACE(Utf16ToUtf8(cls.szName));
        EXPECT_EQ(cls.clsid, PravelCoClasses()[i].clsid);
        EXPECT_EQ(lib.FindCoClass(cls.clsid), &cls);
        const KvTypeLibInterface* def = lib.FindInterface(cls.szDefault);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->kind, eKvTypeKind::Dual);
        const bool bFontLib = std::u16string_view(cls.szName) == u"KvFontLib";
        EXPECT_EQ(cls.szSource == nullptr, !bFontLib);
    }
    EXPECT_EQ(lib.FindCoClass(GUID_NULL), nullptr);
}

} // namespace
