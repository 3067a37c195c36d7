// ConvertMAC keeps the length, leaves no "-" and changes nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "mac.h"

using namespace quintaro;

// Takes the whole input as one text and compares ConvertMAC's result unit by unit, expecting ":"
// for "-". Lengths are compared first, since the loop indexes both texts by typed's size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const Text typed = in.Rest();
    const Text converted = ConvertMAC(typed);
    if (converted.size() != typed.size())
        std::abort();
    for (std::size_t i = 0; i < typed.size(); ++i) {
        if (converted[i] != (typed[i] == u'-' ? u':' : typed[i]))
            std::abort();
    }
    return 0;
}
