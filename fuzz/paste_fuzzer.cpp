// PastedLine against its rule written out a second way: every line break
// made one kind (CR LF first, so that it counts once), one at the very end
// dropped, the rest made blanks. What it gives holds no line break, and
// pasting it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "paste.h"

using namespace quintaro;

namespace {

bool IsLineBreak(char16_t unit)
{
    return unit == u'\n' || unit == u'\r' || unit == u'\u0085' || unit == u'\u2028' || unit == u'\u2029' ||
           unit == u'\uFDD0' || unit == u'\uFDD1';
}

Text Expected(const Text& pasted)
{
    Text breaks;
    for (std::size_t at = 0; at < pasted.size(); ++at) {
        if (pasted[at] == u'\r' && at + 1 < pasted.size() && pasted[at + 1] == u'\n')
            continue;  // the LF after it stands for the pair
        breaks.push_back(IsLineBreak(pasted[at]) ? u'\n' : pasted[at]);
    }
    if (!breaks.empty() && breaks.back() == u'\n')
        breaks.pop_back();
    for (char16_t& unit : breaks) {
        if (unit == u'\n')
            unit = u' ';
    }
    return breaks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const Text pasted = in.Rest();
    const Text line = PastedLine(pasted);
    if (line != Expected(pasted))
        std::abort();
    for (char16_t unit : line) {
        if (IsLineBreak(unit))
            std::abort();
    }
    if (PastedLine(line) != line)
        std::abort();
    return 0;
}
