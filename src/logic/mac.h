// MAC addresses: rewriting from dash to colon notation, and telling one in a
// code read off an equipment's label.
#pragma once

#include <optional>
#include <string_view>

#include "text.h"

namespace quintaro {

// Every "-" becomes ":"; nothing else changes and nothing is checked.
Text ConvertMAC(std::u16string_view text);

// The MAC a code read off a label holds, in the notation MAC ANM takes
// ("00-1A-2B-3C-4D-5E", upper case): 12 hexadecimal digits, bare as labels
// print them, or in six groups of two or three of four joined by one of
// "-", ":" or ".". Blanks around the code are ignored. None for anything
// else: another count of digits, a character that is not a hexadecimal
// digit, mixed or misplaced separators.
std::optional<Text> MACFromCode(const Text& code);

}  // namespace quintaro
