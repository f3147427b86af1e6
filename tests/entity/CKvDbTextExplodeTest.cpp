#include "tests/entity/TextFixture.h"
#include "tests/entity/TextOpsSupport.h"

#include "host/idl/IKvDbObjColl.h"
#include "src/glyph/CKvGlyphCompChapter.h"

#include <cstdio>

namespace {

class TextExplodeTest : public KvTextTest {};

std::vector<CComPtr<IKvDbEntity>> Items(IKvDbEntColl* i_ipColl) {
    std::vector<CComPtr<IKvDbEntity>> items;
    LONG_PTR pos = 0;
    if (i_ipColl != nullptr)
        i_ipColl->GetHeadPosition(&pos);
    while (pos != 0) {
        CComPtr<IKvDbEntity> e;
        i_ipColl->GetNext(&pos, &e);
        items.push_back(e);
    }
    return items;
}

void Dump(IKvDbEntColl* c) {
    for (auto& e : Items(c)) {
        CComQIPtr<IKvDbText> t(e);
        BSTR cat = nullptr;
        e->GetCategoryName(&cat);
        if (t) {
            CComBSTR s; t->GetContents(&s);
            XYZ p = InsertOf(t);
            std::string u; for (unsigned i=0;i<s.Length();++i) u += s.m_str[i] < 128 ? char(s.m_str[i]) : '?';
            std::printf("text '%s' at %g %g\n", u.c_str(), p.x, p.y);
        } else std::printf("entity %p\n", (void*)e.p);
        SysFreeString(cat);
    }
}

TEST_F(TextExplodeTest, Explore) {
    for (const char16_t* m : {u"First row\\PSecond", u"a{\\S1^2;}b", u"a{\\S1/2;}b", u"AB"}) {
        CComPtr<IKvDbText> text = NewText(10, 20);
        Fill(text, m);
        auto before = Saved(text);
        CComPtr<IKvDbEntColl> c;
        HRESULT hr = CComQIPtr<IKvDbEntity>(text)->Explode(&c);
        std::printf("hr %x\n", (unsigned)hr);
        Dump(c);
        EXPECT_EQ(before, Saved(text));
        CComPtr<IKvDbEntColl> c2;
        hr = text->ExplodeForCapp(&c2);
        std::printf("capp hr %x\n", (unsigned)hr);
        Dump(c2);
        EXPECT_EQ(before, Saved(text));
        CComPtr<IKvDbEntColl> c3;
        hr = text->Explode2AutoCad(&c3);
        std::printf("acad hr %x\n", (unsigned)hr);
        Dump(c3);
        EXPECT_EQ(before, Saved(text));
        CComPtr<IKvDbEntColl> c4; CComPtr<IKvDbObjColl> s4;
        hr = text->ExplodeSymbol2Part(&c4, &s4);
        std::printf("sym hr %x\n", (unsigned)hr);
        Dump(c4);
        EXPECT_EQ(before, Saved(text));
    }
}

} // namespace
