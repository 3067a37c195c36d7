// MAC addresses: rewriting from dash to colon notation.
#pragma once

#include <string_view>

#include "text.h"

namespace quintaro {

// Every "-" becomes ":"; nothing else changes and nothing is checked.
Text ConvertMAC(std::u16string_view text);

}  // namespace quintaro
