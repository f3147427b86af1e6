// CKvRecordingDevice: a drawing device that keeps every call made on it as one line of text, for tests to
// compare with what they expect: the method name, the arguments and, after " =>", the answer or what the
// device made of the call (world coordinates of what is drawn, x and y), or the failure code (forms in
// CKvGiTraceLine.h):
//   SetPenColor 0xD6D6D6
//   DrawLine 0 0 1 1 => 10 20 11 21
//   PopTransMatrix 0 => E_FAIL
// It draws nothing else. It is also the device the host's factory gives for a plain device (the font engine's
// own device, which is asked for outlines and metrics and never drawn on).
#pragma once

#include "host/gi/CKvGiDeviceBase.h"

#include <string>
#include <vector>

class CKvRecordingDevice : public CKvGiDeviceBase {
public:
    // A trace longer than this keeps its first lines and counts the rest (a device that lives as long as the
    // process must not grow without end).
    static constexpr std::size_t kMaxTraceLines = 100000;

    CKvRecordingDevice() { m_bTracing = true; }

    const std::vector<std::string>& GetTrace() const { return m_Trace; }
    // The lines, each ended by "\n".
    std::string GetTraceText() const;
    std::size_t GetDroppedLineCount() const { return m_nDropped; }
    void Clear();

protected:
    void OnTrace(std::string i_Line) override;

private:
    std::vector<std::string> m_Trace;
    std::size_t m_nDropped = 0;
};
