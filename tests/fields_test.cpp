#include "fields.h"
#include "page_aids.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>
#include <tuple>
#include <vector>

using namespace quintaro;

TEST(RepeatsLineMinus, OnlyWhereTheLineWritesAMinusRightBeforeTheValue)
{
    const std::vector<std::tuple<TBaixaField, std::u16string_view, bool>> cases = {
        {bfLuzPoste, u"-18,5", true},
        {bfLuzInterna, u"\u221219", true},  // the typographic minus sign
        {bfLuzSistema, u"-", true},
        {bfLuzPoste, u"18,5", false},
        {bfLuzPoste, u"", false},
        {bfLuzPoste, u" -18", false},       // the line shows it as typed: not a doubled sign
        {bfLuzPoste, u"18-5", false},
        {bfLuzPoste, u"\u201318", false},   // an en dash is not a minus
        {bfSinal, u"-60", false},           // its line writes no sign
        {bfLatitude, u"-22.9", false},      // its line's text ends in "."
        {bfTecnico, u"-x", false},
        {bfObs, u"-", false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [field, text, repeats] = cases[i];
        EXPECT_EQ(RepeatsLineMinus(field, text), repeats) << "case " << i;
    }
}
