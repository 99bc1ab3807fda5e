/*
 * Scans the arguments in order for an exact match with an option that only prints text, and hands
 * that text and an exit code back to the caller instead of printing or exiting itself.
 */
#include "desktop_options.h"

std::optional<DesktopAnswer> answerDesktopOption(const std::vector<std::string_view> &arguments,
                                                 std::string_view program, std::string_view version)
{
    // The first match decides: "--help --version" gives the usage text, "--version --help" the
    // version line. Unknown arguments before a match are skipped, not rejected.
    for (const std::string_view argument : arguments) {
        if (argument == "--version")
            return DesktopAnswer{"Pelinor " + std::string(version) + "\n", 0};
        if (argument == "--help" || argument == "-h")
            return DesktopAnswer{"Usage: " + std::string(program)
                                     + " [--help] [--version] [--background]\n"
                                       "A network checker and doctor: opens its window; monitoring starts with "
                                       "START BOOST.\n"
                                       "  --help        show this text and exit\n"
                                       "  --version     show the version and exit\n"
                                       "  --background  start in the tray with monitoring on, as at login\n",
                                 0};
    }
    // Reached for an empty list too, and for "--background" alone, which the usage text lists but
    // this loop doesn't match.
    return std::nullopt;
}
