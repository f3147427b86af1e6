// CommaLocale: switches the process's C locale to one whose decimal point is ',' for the tests that check
// that numbers are read and written the same whatever the process locale. It tries the installed locales
// first, then compiles a private one with localedef into the tests' temporary folder (nothing is installed on
// the system; the locale sources come with the `locales` package). The C++ global locale is left alone:
// glibc's newlocale leaks its search path when LOCPATH is set.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

// True when the C locale now formats with a decimal comma; the locale is "C" again when it answers false.
inline bool EnterCommaDecimalLocale() {
    auto usable = [](const char* name) {
        if (std::setlocale(LC_ALL, name) == nullptr)
            return false;
        if (std::string(std::localeconv()->decimal_point) != ",") {
            std::setlocale(LC_ALL, "C");
            return false;
        }
        return true;
    };
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8"})
        if (usable(name))
            return true;
    const std::string dir = ::testing::TempDir() + "pravel-locales";
    std::error_code ec;
    if (!std::filesystem::exists(dir + "/de_DE.UTF-8", ec)) {
        // The test programs run side by side and may all get here at once: each compiles into a folder of
        // its own and moves it into place whole, so that nobody reads a locale another is still writing.
        std::filesystem::create_directories(dir, ec);
        const std::string own = dir + "/de_DE.UTF-8." + std::to_string(getpid());
        const std::string command = "localedef -i de_DE -f UTF-8 '" + own + "' >/dev/null 2>&1";
        [[maybe_unused]] int rc = std::system(command.c_str()); // may warn and still build the locale
        std::filesystem::rename(own, dir + "/de_DE.UTF-8", ec);
        if (ec) // another program's locale is in place already
            std::filesystem::remove_all(own, ec);
    }
    setenv("LOCPATH", dir.c_str(), 1);
    if (usable("de_DE.UTF-8"))
        return true;
    unsetenv("LOCPATH");
    return false;
}

// Back to the "C" locale the tests run in.
inline void LeaveCommaDecimalLocale() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}
