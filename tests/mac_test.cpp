/*
 * Checks that ConvertMAC turns each hyphen-minus into a colon and passes everything else through,
 * with no trimming, change of case or validation.
 */
#include "mac.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace quintaro;

TEST(ConvertMAC, DashesBecomeColonsAndNothingElseChanges)
{
    // The texts with null characters are given an explicit length, since the literal alone would
    // end at its first null. The lone surrogate 0xD800 must come through unchanged too.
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
