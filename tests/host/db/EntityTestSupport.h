// Helpers of the host entity-service tests: points, byte records written by an object, and the check that a
// loader refuses every truncation of a record, leaving the stream where it was.
#pragma once

#include "host/idl/IXYZ.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/mo/KvMoValues.h"
#include "platform/com/CComBSTR.h"
#include "tests/host/db/HostDbTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace pravel::test {

inline CComPtr<IXYZ> Pt(double i_dX, double i_dY, double i_dZ = 0.0) {
    CComPtr<IXYZ> p;
    EXPECT_EQ(KvNewPt(XYZ(i_dX, i_dY, i_dZ), &p), S_OK);
    return p;
}

inline XYZ Coords(IXYZ* i_ipPt) {
    XYZ p;
    EXPECT_EQ(KvGetPt(i_ipPt, p), S_OK);
    return p;
}

// The bytes Save writes into a fresh stream.
inline std::vector<BYTE> SavedBytes(const std::function<HRESULT(IStream*)>& i_Save) {
    CComPtr<IStream> s = NewStream();
    EXPECT_EQ(i_Save(s), S_OK);
    return StreamBytes(s);
}

// Every proper prefix of the record fails to load and leaves the stream at its start.
inline void ExpectTruncationsRefused(const std::vector<BYTE>& i_Record,
                                     const std::function<HRESULT(IStream*)>& i_Load) {
    for (std::size_t n = 0; n < i_Record.size(); ++n) {
        CComPtr<IStream> s = NewStream(std::vector<BYTE>(i_Record.begin(), i_Record.begin() + n));
        EXPECT_TRUE(FAILED(i_Load(s))) << "prefix of " << n << " bytes";
        EXPECT_EQ(Position(s), 0U) << "prefix of " << n << " bytes";
    }
}

// Loads the record from a stream and expects it read to the end.
inline void ExpectLoads(const std::vector<BYTE>& i_Record, const std::function<HRESULT(IStream*)>& i_Load) {
    CComPtr<IStream> s = NewStream(i_Record);
    EXPECT_EQ(i_Load(s), S_OK);
    EXPECT_EQ(Position(s), i_Record.size());
}

} // namespace pravel::test
