#include "mac.h"
#include "page_aids.h"

#include <gtest/gtest.h>

#include <optional>
#include <cstddef>
#include <utility>
#include <vector>

using namespace quintaro;

TEST(ConvertMAC, DashesBecomeColonsAndNothingElseChanges)
{
    // clang-format off
    const std::vector<std::pair<Text, Text>> cases = {
        {u"", u""},
        {u"A4-2B-8C-d0-e1-FF", u"A4:2B:8C:d0:e1:FF"},
        {u"a4:2b:8c:d0:e1:ff", u"a4:2b:8c:d0:e1:ff"},
        {u"a42b.8cd0.e1ff", u"a42b.8cd0.e1ff"},
        {u"--", u"::"},
        {u"-", u":"},
        {u" a4-2b ", u" a4:2b "},
        {u"a4-2b-8c", u"a4:2b:8c"},                 // no check of the group count
        {u"xx-\u2013-\u2212", u"xx:\u2013:\u2212"},  // only the hyphen-minus is a dash here
        {Text(u"\0-\0", 3), Text(u"\0:\0", 3)},
        {Text(1, char16_t(0xD800)) + u"-", Text(1, char16_t(0xD800)) + u":"},
    };
    // clang-format on
    for (const auto& [typed, converted] : cases)
        EXPECT_EQ(ConvertMAC(typed), converted);
}

TEST(ConvertMAC, LongTextConvertsWhole)
{
    Text typed;
    Text converted;
    for (int i = 0; i < 200'000; ++i) {
        typed += u"ab-";
        converted += u"ab:";
    }
    EXPECT_EQ(ConvertMAC(typed), converted);
}

TEST(MACFromCode, TwelveHexDigitsBareOrGroupedGiveTheDashNotation)
{
    // clang-format off
    const std::vector<std::pair<Text, std::optional<Text>>> cases = {
        {u"001A2B3C4D5E", u"00-1A-2B-3C-4D-5E"},       // bare, as labels print them
        {u"001a2b3c4d5e", u"00-1A-2B-3C-4D-5E"},       // lower case
        {u"00-1A-2B-3C-4D-5E", u"00-1A-2B-3C-4D-5E"},
        {u"00:1a:2b:3c:4d:5e", u"00-1A-2B-3C-4D-5E"},
        {u"00.1A.2B.3C.4D.5E", u"00-1A-2B-3C-4D-5E"},
        {u"001A.2B3C.4D5E", u"00-1A-2B-3C-4D-5E"},      // three groups of four
        {u"001A-2B3C-4D5E", u"00-1A-2B-3C-4D-5E"},
        {u" 001A2B3C4D5E\r\n", u"00-1A-2B-3C-4D-5E"},  // blanks around
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"001A2B3C4D5", std::nullopt},                 // 11 digits
        {u"001A2B3C4D5E6", std::nullopt},               // 13 digits
        {u"001A2B3C4D5G", std::nullopt},                // not hexadecimal
        {u"0123456789ABCDEF", std::nullopt},            // a serial of 16 hexadecimal digits
        {u"ZTEGC1234567", std::nullopt},                // a serial of 12 characters
        {u"001A2B 3C4D5E", std::nullopt},               // a blank inside
        {u"00-1A:2B-3C:4D-5E", std::nullopt},           // mixed separators
        {u"001-A2B-3C4-D5E", std::nullopt},             // groups of three
        {u"00-1A-2B-3C-4D-5E-", std::nullopt},
        {u"-001A2B3C4D5E", std::nullopt},
        {u"00\u20131A\u20132B\u20133C\u20134D\u20135E", std::nullopt},  // en dashes
        {u"\uFF10\uFF10" u"1A2B3C4D5E", std::nullopt},                   // full-width digits
        {u"MAC:001A2B3C4D5E", std::nullopt},
    };
    // clang-format on
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(MACFromCode(cases[i].first, cfOther), cases[i].second) << "case " << i;
}

TEST(MACFromCode, WhatItGivesTrocarTurnsIntoColons)
{
    EXPECT_EQ(ConvertMAC(*MACFromCode(u"a42b8cd0e1ff", cfOther)), u"A4:2B:8C:D0:E1:FF");
}

// Twelve decimal digits are twelve hexadecimal ones: a UPC-A on a box,
// say, is no MAC for its format alone.
TEST(MACFromCode, NoCodeOfARetailFormatIsAMAC)
{
    for (const TCodeFormat format : {cfEAN8, cfEAN13, cfUPCA, cfUPCE}) {
        EXPECT_EQ(MACFromCode(u"012345678905", format), std::nullopt) << int(format);
        EXPECT_EQ(MACFromCode(u"00-1A-2B-3C-4D-5E", format), std::nullopt) << int(format);
    }
    EXPECT_EQ(MACFromCode(u"012345678905", cfOther), u"01-23-45-67-89-05");
}
