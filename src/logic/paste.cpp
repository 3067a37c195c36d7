#include "paste.h"

#include <cstddef>

namespace quintaro {

namespace {

// The length of the line break starting at `at`, or 0 where there is none.
std::size_t LineBreakAt(std::u16string_view text, std::size_t at)
{
    switch (text[at]) {
    case u'\r': return at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
    case u'\n':
    case u'\u0085':
    case u'\u2028':
    case u'\u2029':
    case u'\uFDD0':
    case u'\uFDD1': return 1;
    default: return 0;
    }
}

}  // namespace

Text PastedLine(std::u16string_view pasted)
{
    Text line;
    line.reserve(pasted.size());
    for (std::size_t at = 0; at < pasted.size();) {
        const std::size_t length = LineBreakAt(pasted, at);
        if (length == 0) {
            line.push_back(pasted[at++]);
            continue;
        }
        at += length;
        if (at < pasted.size())
            line.push_back(u' ');
    }
    return line;
}

}  // namespace quintaro
