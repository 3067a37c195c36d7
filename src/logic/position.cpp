#include "position.h"
#include "page_aids.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace quintaro {

namespace {

constexpr int kDecimals = 6;
constexpr std::int64_t kMillionths = 1'000'000;

// Decimal digits of `value` (not negative), at least `width` of them.
Text Digits(std::int64_t value, std::size_t width)
{
    Text digits;
    do {
        digits += char16_t(u'0' + value % 10);
        value /= 10;
    } while (value > 0 || digits.size() < width);
    return Text(digits.rbegin(), digits.rend());
}

}  // namespace

std::optional<Text> CoordinateDigits(TBaixaField field, double degrees)
{
    // Beyond a full turn no position is meant, and the rounding below stays
    // far from the integer's limits.
    if (!std::isfinite(degrees) || std::fabs(degrees) > 360)
        return std::nullopt;
    // Rounded, not truncated: -22.90712 is held as -22.9071199999..., whose
    // sixth decimal is still 0.
    const std::int64_t millionths = std::llround(std::fabs(degrees) * double(kMillionths));
    Text written = degrees < 0 && millionths > 0 ? u"-" : u"";
    written += Digits(millionths / kMillionths, 1) + u'.' + Digits(millionths % kMillionths, kDecimals);

    const std::u16string_view fixed = FieldAffixes(field).Before;
    if (fixed.empty() || !written.starts_with(fixed))
        return std::nullopt;
    Text digits = written.substr(fixed.size());
    if (digits.size() != kDecimals)
        return std::nullopt;
    return digits;
}

std::optional<TPositionDigits> PositionDigits(double latitude, double longitude)
{
    std::optional<Text> north = CoordinateDigits(bfLatitude, latitude);
    std::optional<Text> east = CoordinateDigits(bfLongitude, longitude);
    if (!north || !east)
        return std::nullopt;
    return TPositionDigits{std::move(*north), std::move(*east)};
}

}  // namespace quintaro
