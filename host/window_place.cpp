#include "window_place.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {
// The part of the top edge that must be on a screen: enough to grab and move it.
constexpr int reachableWidth = 120;
constexpr int reachableHeight = 24;
constexpr long largestSide = 100000;
constexpr int smallestWidth = 200;
constexpr int smallestHeight = 150;

// A reader for the one flat object the file holds. Strict: anything else in the text
// makes it no memory at all rather than a guess.
class FlatObject
{
public:
    explicit FlatObject(std::string_view text)
        : m_text(text)
    {
    }

    // Every member in turn: `take(key, value)` gets the key and the raw value (an
    // integer, true, false, null, or a string with its quotes). False when the text is
    // not such an object.
    template <typename Take>
    bool read(Take take)
    {
        skipSpace();
        if (!eat('{'))
            return false;
        skipSpace();
        if (eat('}'))
            return atEnd();
        for (;;) {
            std::string_view key;
            if (!string(key))
                return false;
            skipSpace();
            if (!eat(':'))
                return false;
            skipSpace();
            std::string_view value;
            if (!scalar(value))
                return false;
            take(key, value);
            skipSpace();
            if (eat(','))
                skipSpace();
            else if (eat('}'))
                return atEnd();
            else
                return false;
        }
    }

private:
    void skipSpace()
    {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\r'
                                        || m_text[m_at] == '\t'))
            ++m_at;
    }
    bool eat(char c)
    {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool atEnd()
    {
        skipSpace();
        return m_at == m_text.size();
    }
    // A string's content without its quotes; escapes are passed over, not decoded
    // (no key of ours has one).
    bool string(std::string_view &out)
    {
        if (!eat('"'))
            return false;
        const size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            if (static_cast<unsigned char>(m_text[m_at]) < 0x20)
                return false;
            if (m_text[m_at] == '\\')
                ++m_at;
            ++m_at;
        }
        if (m_at >= m_text.size())
            return false;
        out = m_text.substr(start, m_at - start);
        ++m_at;
        return true;
    }
    bool scalar(std::string_view &out)
    {
        const size_t start = m_at;
        if (m_at < m_text.size() && m_text[m_at] == '"') {
            std::string_view ignored;
            if (!string(ignored))
                return false;
            out = m_text.substr(start, m_at - start);
            return true;
        }
        while (m_at < m_text.size()
               && (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '-' || m_text[m_at] == '+'
                   || m_text[m_at] == '.'))
            ++m_at;
        out = m_text.substr(start, m_at - start);
        return !out.empty();
    }

    std::string_view m_text;
    size_t m_at = 0;
};

// A whole number of at most a few digits, nothing else: "1.5", "1e3" and "12abc" are not.
std::optional<int> wholeNumber(std::string_view value)
{
    size_t at = value.size() > 1 && value[0] == '-' ? 1 : 0;
    if (at == value.size() || value.size() - at > 7)
        return std::nullopt;
    long number = 0;
    for (; at < value.size(); ++at) {
        if (value[at] < '0' || value[at] > '9')
            return std::nullopt;
        number = number * 10 + (value[at] - '0');
    }
    if (number > largestSide)
        return std::nullopt;
    return int(value[0] == '-' ? -number : number);
}

bool reachableOn(const WindowRect &rect, const WindowRect &s)
{
    // The title bar lies above the client.
    const int top = rect.y - frameTitleRoom;
    const int left = std::max(rect.x, s.x);
    const int right = std::min(rect.x + rect.width, s.x + s.width);
    const int upper = std::max(top, s.y);
    const int lower = std::min(top + frameTitleRoom, s.y + s.height);
    return right - left >= reachableWidth && lower - upper >= reachableHeight;
}
} // namespace

std::optional<RememberedWindow> parseRememberedWindow(std::string_view text)
{
    std::optional<int> x, y, width, height;
    bool maximised = false;
    bool wrongKind = false;
    const bool object = FlatObject(text).read([&](std::string_view key, std::string_view value) {
        const auto number = [&value, &wrongKind](std::optional<int> &field) {
            field = wholeNumber(value);
            wrongKind = wrongKind || !field;
        };
        if (key == "x")
            number(x);
        else if (key == "y")
            number(y);
        else if (key == "width")
            number(width);
        else if (key == "height")
            number(height);
        else if (key == "maximised")
            maximised = value == "true";
    });
    if (!object || wrongKind || !x || !y || !width || !height || *width < smallestWidth || *height < smallestHeight)
        return std::nullopt;
    return RememberedWindow{WindowRect{*x, *y, *width, *height}, maximised};
}

std::string rememberedWindowText(const RememberedWindow &window)
{
    return "{\n    \"height\": " + std::to_string(window.rect.height) + ",\n    \"maximised\": "
        + (window.maximised ? "true" : "false") + ",\n    \"width\": " + std::to_string(window.rect.width)
        + ",\n    \"x\": " + std::to_string(window.rect.x) + ",\n    \"y\": " + std::to_string(window.rect.y) + "\n}\n";
}

std::optional<WindowRect> usableRememberedRect(const WindowRect &rect, const std::vector<WindowRect> &screens)
{
    for (const WindowRect &s : screens) {
        if (!reachableOn(rect, s))
            continue;
        if (rect.width + 2 * frameMargin > s.width || rect.height + frameTitleRoom + 2 * frameMargin > s.height)
            return fittedWindowRect(s, rect.width, rect.height);
        return rect;
    }
    return std::nullopt;
}

bool placeReachable(const WindowRect &rect, const std::vector<WindowRect> &screens)
{
    return std::any_of(screens.cbegin(), screens.cend(), [&rect](const WindowRect &s) { return reachableOn(rect, s); });
}

std::optional<WindowRect> usableRememberedFrame(const WindowRect &frame, const std::vector<WindowRect> &screens)
{
    // The frame's title bar is its own top band: the rule for a client just below it.
    const WindowRect client{frame.x, frame.y + frameTitleRoom, frame.width, frame.height};
    for (const WindowRect &s : screens) {
        if (!reachableOn(client, s))
            continue;
        if (frame.width <= s.width && frame.height <= s.height)
            return frame;
        const int width = std::min(frame.width, s.width);
        const int height = std::min(frame.height, s.height);
        return WindowRect{s.x + (s.width - width) / 2, s.y + (s.height - height) / 2, width, height};
    }
    return std::nullopt;
}
