// Blanks as the logic's rules skip them, and a text without them at its
// ends. The logic's sources alone include this.
#pragma once

#include <string_view>

namespace quintaro::detail {

// A blank inside a line: a space or a tab.
constexpr bool IsSpaceOrTab(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// A blank inside a line, or a line break (CR, LF), as a code read off a
// label may end in.
constexpr bool IsSpaceTabOrLineBreak(char16_t c)
{
    return IsSpaceOrTab(c) || c == u'\r' || c == u'\n';
}

// `text` without the characters that `blank` takes at either end.
constexpr std::u16string_view Trimmed(std::u16string_view text, bool (*blank)(char16_t))
{
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace quintaro::detail
