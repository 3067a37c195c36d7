#include "paste.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace quintaro;

TEST(PastedLine, LineBreaksBecomeBlanksAndOneAtTheEndGoes)
{
    const std::vector<std::pair<Text, Text>> cases = {
        {u"", u""},
        {u"linha1", u"linha1"},
        {u"linha1\r\nlinha2\n", u"linha1 linha2"},
        {u"a\nb", u"a b"},
        {u"a\rb", u"a b"},
        {u"a\r\nb", u"a b"},   // CR LF is one break, one blank
        {u"a\n\rb", u"a  b"},  // LF CR is two
        {u"a\u2028b\u2029c\u0085d", u"a b c d"},
        {u"ab\uFDD0cd\uFDD1ef", u"ab cd ef"},  // Qt's frame marks, paragraph breaks in the box
        {u"ab\uFDD1", u"ab"},
        {u"\uFDD0\uFDD1", u" "},
        {u"a\uFDCFb\uFDD2c", u"a\uFDCFb\uFDD2c"},  // their neighbours are kept
        {u"célula\r\n", u"célula"},                // a copied spreadsheet cell
        {u"a\n\n", u"a "},                         // only the last break goes
        {u"\n", u""},
        {u"\r", u""},
        {u"\r\n", u""},
        {u"\u2029", u""},
        {u"\na", u" a"},
        {u"  a\tb  ", u"  a\tb  "},  // blanks and tabs kept
        {u"\U0001F600\n", u"\U0001F600"},
        {Text(1, char16_t(0xD800)) + u"\n", Text(1, char16_t(0xD800))},
        {Text(u"a\0b", 3), Text(u"a\0b", 3)},
        {u"a\u000Bb\u000Cc", u"a\u000Bb\u000Cc"},  // vertical tab and form feed are not line breaks here
    };
    for (const auto& [pasted, kept] : cases)
        EXPECT_EQ(PastedLine(pasted), kept) << "pasted of length " << pasted.size();
}

TEST(PastedLine, LongPasteKeepsEveryCharacter)
{
    Text pasted;
    Text kept;
    for (int i = 0; i < 100'000; ++i) {
        pasted += u"ab\r\n";
        kept += u"ab ";
    }
    kept.pop_back();
    EXPECT_EQ(PastedLine(pasted), kept);
}
