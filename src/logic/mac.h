// Rewrites a MAC address from dash notation to colon notation.
#pragma once

#include "text.h"

namespace quintaro {

// Every "-" becomes ":"; nothing else changes and nothing is checked.
Text ConvertMAC(const Text& text);

}  // namespace quintaro
