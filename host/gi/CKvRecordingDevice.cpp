#include "host/gi/CKvRecordingDevice.h"

std::string CKvRecordingDevice::GetTraceText() const {
    std::string text;
    for (const std::string& line : m_Trace) {
        text += line;
        text += '\n';
    }
    return text;
}

void CKvRecordingDevice::Clear() {
    m_Trace.clear();
    m_nDropped = 0;
}

void CKvRecordingDevice::OnTrace(std::string i_Line) {
    if (m_Trace.size() < kMaxTraceLines)
        m_Trace.push_back(std::move(i_Line));
    else
        ++m_nDropped;
}
