// A position from the phone's receiver as the digits the technician would
// type into Latitude and Longitude.
#pragma once

#include <optional>

#include "fields.h"
#include "text.h"

namespace quintaro {

// The digits that follow the fixed text of `field`'s line ("-22." for
// Latitude, "-47." for Longitude) when `degrees` is rounded to six decimals
// (about 0.1 m): always six. None where the rounded value does not begin
// with that fixed text (another region, a rounding that carries into the
// next degree), and for NaN and infinities.
std::optional<Text> CoordinateDigits(TBaixaField field, double degrees);

struct TPositionDigits {
    Text Latitude;
    Text Longitude;
};

// Both fields' digits, or none when either coordinate is outside.
std::optional<TPositionDigits> PositionDigits(double latitude, double longitude);

}  // namespace quintaro
