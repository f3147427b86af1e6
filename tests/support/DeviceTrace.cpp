#include "tests/support/DeviceTrace.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

std::string GoldenTracePath(const std::string& i_Name) {
    const char* data = std::getenv("PRAVEL_TEST_DATA");
    if (data == nullptr || *data == 0)
        return {};
    return (std::filesystem::path(data) / "golden" / (i_Name + ".trace")).string();
}

namespace {

bool Regenerating() {
    const char* flag = std::getenv("PRAVEL_REGENERATE_GOLDEN");
    return flag != nullptr && std::string(flag) == "1";
}

::testing::AssertionResult WriteGolden(const std::vector<std::string>& i_Trace, const std::string& i_Path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(i_Path).parent_path(), ec);
    std::ofstream out(i_Path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : i_Trace)
        out << line << '\n';
    out.close();
    if (!out)
        return ::testing::AssertionFailure() << "cannot write the golden file " << i_Path;
    return ::testing::AssertionSuccess() << "golden file " << i_Path << " regenerated";
}

std::string Shown(const std::vector<std::string>& i_Lines, std::size_t i_nAt) {
    return i_nAt < i_Lines.size() ? "`" + i_Lines[i_nAt] + "`" : "(end of trace)";
}

} // namespace

::testing::AssertionResult TraceMatchesGolden(const std::vector<std::string>& i_Trace,
                                              const std::string& i_Name) {
    const std::string path = GoldenTracePath(i_Name);
    if (path.empty())
        return ::testing::AssertionFailure() << "PRAVEL_TEST_DATA is not set (ctest sets it)";
    if (Regenerating())
        return WriteGolden(i_Trace, path);

    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure()
               << "no golden file " << path << " (PRAVEL_REGENERATE_GOLDEN=1 writes it)";
    std::vector<std::string> golden;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        golden.push_back(line);
    }
    for (std::size_t i = 0; i < std::max(golden.size(), i_Trace.size()); ++i) {
        if (i < golden.size() && i < i_Trace.size() && golden[i] == i_Trace[i])
            continue;
        return ::testing::AssertionFailure()
               << path << ": first difference at line " << i + 1 << "\n  expected " << Shown(golden, i)
               << "\n  actual   " << Shown(i_Trace, i) << "\n(" << golden.size() << " golden lines, "
               << i_Trace.size() << " recorded)";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TraceMatchesGolden(const CKvRecordingDevice& i_Device, const std::string& i_Name) {
    return TraceMatchesGolden(i_Device.GetTrace(), i_Name);
}
