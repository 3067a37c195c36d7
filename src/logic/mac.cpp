/*
 * Works on a copy of the same length, leaving the caller's text alone.
 */
#include "mac.h"

#include <algorithm>

namespace quintaro {

Text ConvertMAC(std::u16string_view text)
{
    Text converted(text);
    std::replace(converted.begin(), converted.end(), u'-', u':');
    return converted;
}

}  // namespace quintaro
