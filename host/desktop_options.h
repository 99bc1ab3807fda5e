#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The desktop conventions every host keeps: --help (or -h) and --version answer at once,
// without a window. Anything else reaches the application unchanged; the one option it
// reads is backgroundOption (started at login: the window stays hidden in the tray and
// monitoring starts).
inline constexpr std::string_view backgroundOption = "--background";

struct DesktopAnswer
{
    std::string text; // for standard output
    int exitCode = 0;
};

// The answer the arguments (after the program name) ask for, if any. `program` is the name
// the usage line shows.
std::optional<DesktopAnswer> answerDesktopOption(const std::vector<std::string_view> &arguments,
                                                 std::string_view program, std::string_view version);
