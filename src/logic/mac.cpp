#include "logic/mac.h"

#include <algorithm>

namespace quintaro {

Text ConvertMAC(const Text& text)
{
    Text converted = text;
    std::ranges::replace(converted, u'-', u':');
    return converted;
}

}  // namespace quintaro
