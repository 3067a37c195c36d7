/*
 * Turns a decoder's 13-digit form of a UPC back into the digits on the label. PrintedCode drops
 * the leading 0 and, for a UPC-E, has SuppressedZeros shorten the five maker and five product
 * digits to six. Text that fits no rule is returned unchanged.
 */
#include "read_code.h"

#include <algorithm>
#include <cstddef>

namespace quintaro {

namespace {

bool AllDigits(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

bool AllZeros(std::u16string_view text)
{
    return text.find_first_not_of(u'0') == std::u16string_view::npos;
}

// The six middle digits of the UPC-E that the UPC-A's manufacturer and
// product numbers zero-suppress to, or empty where they do not.
Text SuppressedZeros(std::u16string_view maker, std::u16string_view product)
{
    // Maker 12000 with product 00345 gives "12" + "345" + "0". The last digit tells which rule
    // applied, so the order of these tests decides between overlapping ones.
    if (maker.substr(3) == u"00" && maker[2] <= u'2' && AllZeros(product.substr(0, 2)))
        return Text(maker.substr(0, 2)) + Text(product.substr(2)) + maker[2];
    // Maker 12300 with product 00045 fails the rule above, as its third digit exceeds 2, and gives
    // 123453.
    if (maker.substr(3) == u"00" && AllZeros(product.substr(0, 3)))
        return Text(maker.substr(0, 3)) + Text(product.substr(3)) + u'3';
    if (maker[4] == u'0' && AllZeros(product.substr(0, 4)))
        return Text(maker.substr(0, 4)) + product[4] + u'4';
    // The whole maker number is kept, and a last digit of 5 to 9 cannot be mistaken for the marks
    // 0 to 4 of the other rules.
    if (AllZeros(product.substr(0, 4)) && product[4] >= u'5')
        return Text(maker) + product[4];
    return Text();
}

}  // namespace

Text PrintedCode(TCodeFormat format, std::u16string_view text)
{
    constexpr std::size_t kEAN13Digits = 13;
    const bool upcAsEAN = text.size() == kEAN13Digits && text.front() == u'0' && AllDigits(text);
    if (!upcAsEAN || (format != cfEAN13 && format != cfUPCA && format != cfUPCE))
        return Text(text);
    const std::u16string_view upc = text.substr(1);
    if (format != cfUPCE)
        return Text(upc);
    // A UPC-E's number system is 0 or 1.
    if (upc[0] > u'1')
        return Text(text);
    const Text middle = SuppressedZeros(upc.substr(1, 5), upc.substr(6, 5));
    if (middle.empty())
        return Text(text);
    // Number system, six middle digits and the UPC-A's own check digit make the 8 printed digits.
    return upc[0] + middle + upc[11];
}

}  // namespace quintaro
