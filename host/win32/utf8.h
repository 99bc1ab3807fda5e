#pragma once
#ifdef _WIN32

#include <string>
#include <vector>

// Converts UTF-16 text (up to its terminating zero, at most 32767 code units) to UTF-8.
// An absent text, an empty one, or one that is not valid UTF-16 (an unpaired
// surrogate) gives the empty text: never a lossy guess.
std::string ToUtf8(const wchar_t *text);

// The process's command-line arguments after the program name, as UTF-8 texts in order.
// An empty list when the command line cannot be split; an argument that cannot be
// converted becomes the empty text.
std::vector<std::string> CollectArguments();

#endif
