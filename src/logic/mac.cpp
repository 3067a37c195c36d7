/*
 * Rewrites MAC addresses between notations. ConvertMAC only swaps characters, while MACFromCode
 * validates: it trims blanks, tries each accepted grouping through GroupedDigits until one yields
 * the 12 digits, then writes them as upper-case pairs joined by dashes.
 */
#include "mac.h"
#include "page_aids.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace quintaro {

namespace {

constexpr std::size_t kDigits = 12;

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The digits of `code` if they come in groups of `group` joined by
// `separator`, or bare when `group` is the whole count.
std::optional<Text> GroupedDigits(std::u16string_view code, std::size_t group, char16_t separator)
{
    const std::size_t groups = kDigits / group;
    // Groups of 2 make 12 / 2 = 6 groups with 5 separators, so 17 characters; groups of 4 make 14,
    // and bare digits 12.
    if (code.size() != kDigits + groups - 1)
        return std::nullopt;
    Text digits;
    for (std::size_t i = 0; i < code.size(); ++i) {
        // For groups of 2 the separators are due at indexes 2, 5, 8, 11 and 14.
        const bool separatorPlace = (i + 1) % (group + 1) == 0;
        if (separatorPlace ? code[i] != separator : !IsHexDigit(code[i]))
            return std::nullopt;
        if (!separatorPlace)
            digits += code[i];
    }
    return digits;
}

}  // namespace

Text ConvertMAC(std::u16string_view text)
{
    Text converted(text);
    std::replace(converted.begin(), converted.end(), u'-', u':');
    return converted;
}

std::optional<Text> MACFromCode(const Text& code, TCodeFormat format)
{
    // Refused before any parsing, because the 12 digits of a UPC-A would also pass as bare
    // hexadecimal digits.
    if (format != cfOther)
        return std::nullopt;
    std::u16string_view view = code;
    while (!view.empty() && IsBlank(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && IsBlank(view.back()))
        view.remove_suffix(1);

    // With a single group of 12 the first separator place would be index 12, past the end, so
    // u'\0' is never compared.
    std::optional<Text> digits = GroupedDigits(view, kDigits, u'\0');
    for (const char16_t separator : {u'-', u':', u'.'}) {
        for (const std::size_t group : {std::size_t{2}, std::size_t{4}}) {
            if (!digits)
                digits = GroupedDigits(view, group, separator);
        }
    }
    if (!digits)
        return std::nullopt;

    Text mac;
    for (std::size_t i = 0; i < kDigits; ++i) {
        if (i > 0 && i % 2 == 0)
            mac += u'-';
        const char16_t c = (*digits)[i];
        mac += (c >= u'a' && c <= u'f') ? static_cast<char16_t>(c - u'a' + u'A') : c;
    }
    return mac;
}

}  // namespace quintaro
