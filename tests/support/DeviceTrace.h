// Test support for drawing devices: a device object held by a test, and golden traces of the recording
// device: a recorded trace is compared line by line with tests/data/golden/<name>.trace. With
// PRAVEL_REGENERATE_GOLDEN=1 in the environment the golden file is written from the trace instead (and the
// comparison succeeds).
#pragma once

#include "host/gi/CKvRecordingDevice.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A device of class T that a test holds by its interface (Itf, one reference) and reaches as the C++ object
// (Obj) for its trace, its SVG and the host's settings.
template <class T>
class KvTestDevice {
public:
    KvTestDevice() {
        CComObject<T>* p = nullptr;
        if (SUCCEEDED(CComObject<T>::CreateInstance(&p))) {
            m_pObj = p;
            m_ipItf = static_cast<IKvGiDevice*>(p);
        }
    }
    T& Obj() const { return *m_pObj; }
    IKvGiDevice* Itf() const { return m_ipItf; }
    IKvGiDevice* operator->() const { return m_ipItf; }

private:
    T* m_pObj = nullptr;
    CComPtr<IKvGiDevice> m_ipItf;
};

// The golden file of a name: $PRAVEL_TEST_DATA/golden/<name>.trace (empty when PRAVEL_TEST_DATA is not set).
std::string GoldenTracePath(const std::string& i_Name);

// Success when the lines equal the golden file's; otherwise the first difference, with its line number, the
// expected and the actual line.
::testing::AssertionResult TraceMatchesGolden(const std::vector<std::string>& i_Trace,
                                              const std::string& i_Name);
::testing::AssertionResult TraceMatchesGolden(const CKvRecordingDevice& i_Device, const std::string& i_Name);
