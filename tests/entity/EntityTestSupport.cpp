#include "tests/entity/EntityTestSupport.h"

#include <bit>

CComPtr<IKvDbEntity> EntityTest::NewValid(const CLSID& i_clsid, LONG i_lValue) {
    CComPtr<IKvDbEntity> ent = New(i_clsid);
    if (ent == nullptr)
        return ent;
    CComPtr<ITestEntity> test;
    ent.QueryInterface(&test);
    test->SetLine(1.5, -2.0, 4.0, 8.25);
    test->SetValue(i_lValue);
    ent->SetStatus(0x40000000);
    return ent;
}

Bytes TestOwnData(const double i_dLine[4], LONG i_lValue) {
    Bytes out;
    for (int i = 0; i < 4; ++i) {
        const auto bits = std::bit_cast<ULONGLONG>(i_dLine[i]);
        for (int b = 0; b < 8; ++b)
            out.push_back(static_cast<BYTE>(bits >> (8 * b)));
    }
    const Bytes value = Le32(i_lValue);
    out.insert(out.end(), value.begin(), value.end());
    return out;
}
