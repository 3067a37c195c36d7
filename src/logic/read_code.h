// Codes read off a label by the phone's camera: the formats the logic tells
// apart, and each code as its label prints it.
#pragma once

#include <cstdint>
#include <string_view>

#include "text.h"

namespace quintaro {

// The retail formats, which carry a product's number and never a MAC; every
// other format (Code 128, QR, Data Matrix...) is cfOther.
enum TCodeFormat : std::uint8_t { cfOther, cfEAN8, cfEAN13, cfUPCA, cfUPCE };

// The code's text as its label prints it. The decoder gives a UPC in its
// EAN-13 form: a UPC-A is the EAN-13 that begins with 0, printed as the 12
// digits after it, and a UPC-E, given as the UPC-A it stands for, is printed
// as its 8 digits (by the zero-suppression rules, where two UPC-E could stand
// for it, the one they make). Anything else is as given.
Text PrintedCode(TCodeFormat format, std::u16string_view text);

}  // namespace quintaro
