// The calls of a recording device's trace without what the device made of them (the part after " =>"), so
// that tests compare what the glyph engine asked of the device.
#pragma once

#include "host/gi/CKvRecordingDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

std::vector<std::string> KvTraceCalls(const CKvRecordingDevice& device);

// Success when the calls equal the expected lines; otherwise the first difference with both lines.
::testing::AssertionResult KvCallsAre(const CKvRecordingDevice& device,
                                      const std::vector<std::string>& expected);
