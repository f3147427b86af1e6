/*
 * Cuts each line of a recorded device trace down to the call itself, then compares the calls with
 * an expected list and reports the first difference or, when one list is the start of the other,
 * the first extra or missing call.
 */
#include "tests/support/lib/KvTraceCalls.h"

#include <algorithm>

std::vector<std::string> KvTraceCalls(const CKvRecordingDevice& device) {
    std::vector<std::string> calls;
    // A line without " =>" is kept whole: find gives npos, which substr takes as up to the end.
    for (const std::string& line : device.GetTrace())
        calls.push_back(line.substr(0, line.find(" =>")));
    return calls;
}

::testing::AssertionResult KvCallsAre(const CKvRecordingDevice& device,
                                      const std::vector<std::string>& expected) {
    const std::vector<std::string> actual = KvTraceCalls(device);
    const std::size_t n = std::min(actual.size(), expected.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (actual[i] != expected[i])
            return ::testing::AssertionFailure() << "call " << i + 1 << ": expected \"" << expected[i]
                                                 << "\", actual \"" << actual[i] << "\"";
    }
    // Reached only when the first n calls agree, so element n of the longer list is its first
    // surplus one.
    if (actual.size() != expected.size()) {
        auto failure = ::testing::AssertionFailure()
                       << expected.size() << " calls expected, " << actual.size() << " made";
        if (actual.size() > n)
            failure << "; first extra: \"" << actual[n] << "\"";
        else
            failure << "; first missing: \"" << expected[n] << "\"";
        return failure;
    }
    return ::testing::AssertionSuccess();
}
