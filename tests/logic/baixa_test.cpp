/*
 * Checks how ComposeBaixa turns a tab, a service kind and the typed fields into the lines of a
 * closing text. Two tables give the whole expected list for a tab and kind, first with empty
 * fields and then with fields that hold their own names, and ExpectCases compares them line by
 * line. The later tests each take one rule: foreign fields have no effect, typed text is kept as
 * it is, and the remarks come last. They look at single lines through LineWithCaption or at the
 * end of the list. Every test builds its own fields, so the tests can run in any order.
 */
#include "baixa.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fields.h"

using namespace quintaro;

namespace {

using Lines = std::vector<Text>;

// Every field holds its own name in angle brackets, so each line shows which
// field went where.
TBaixaFields NamedFields()
{
    // The loop goes by field number, so a field added to the enumeration is filled too. For
    // bfLatitude the value is "<Latitude>", which an install writes as "Latitude: -22.<Latitude>".
    TBaixaFields f;
    for (int field = 0; field < kBaixaFieldCount; ++field)
        FieldText(f, TBaixaField(field)) = u"<" + Text(FieldName(TBaixaField(field))) + u">";
    return f;
}

// The line whose caption is `caption` ("Luz Poste" for "Luz Poste: -1 dBm");
// empty where there is none.
Text LineWithCaption(const Lines& lines, std::u16string_view caption)
{
    // The colon and the blank are part of the match, so a caption that is only the beginning of
    // another finds nothing: "Luz" gives "Luz: ", which "Luz Poste: - dBm" does not start with.
    const Text start = Text(caption) + u": ";
    for (const Text& line : lines) {
        if (line.starts_with(start))
            return line;
    }
    // The callers expect at least a caption, so an empty text fails their comparison instead of
    // hiding a missing line.
    return {};
}

// One row of a table: the tab and kind to compose for, and the complete result. The heading comes
// first in `expected`, and a line that is missing, added or out of order fails the row.
struct Case {
    const char* name;
    TServiceTab tab;
    TServiceKind kind;
    Lines expected;
};

// Composes every row from the same `fields`, so rows differ only by tab and kind. A failed row
// does not stop the ones after it.
void ExpectCases(const std::vector<Case>& cases, const TBaixaFields& fields)
{
    for (const Case& c : cases) {
        // Lasts for one pass of the loop and adds the row's name to a failure message.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComposeBaixa(c.tab, c.kind, fields), c.expected);
    }
}

}  // namespace

// Removed material and remarks are the two lines that depend on their text, so no row here has
// them. Other lines keep their fixed texts around nothing: "Download 1: " and " Mb" meet as two
// blanks, and a light level is left as "- dBm". The coordinates appear on installs only, and a
// cancellation also drops the material used and the measurements.
TEST(ComposeBaixa, EmptyFieldsGiveEveryUnconditionalLineWithEmptyValues)
{
    // clang-format off
    const std::vector<Case> cases = {
        {"FTTH install", tabFTTH, skInstMud,
         {u"*****Instalação/Mudança*****", u"Responsável: ", u"Material Utilizado: ", u"PAC: ",
          u"Porta: ", u"Luz Poste: - dBm", u"Luz Interna: - dBm", u"Luz Sistema: - dBm",
          u"Download 1:  Mb", u"Upload 1:  Mb", u"Download 2:  Mb", u"Upload 2:  Mb",
          u"Média:  MS", u"Latitude: -22.", u"Longitude: -47."}},
        {"FTTH maintenance", tabFTTH, skManu,
         {u"*****Manutenção*****", u"Responsável: ", u"Material Utilizado: ", u"PAC: ",
          u"Porta: ", u"Luz Poste: - dBm", u"Luz Interna: - dBm", u"Luz Sistema: - dBm",
          u"Download 1:  Mb", u"Upload 1:  Mb", u"Download 2:  Mb", u"Upload 2:  Mb",
          u"Média:  MS"}},
        {"PAC install", tabPAC, skInstMud,
         {u"*****Instalação/Mudança*****", u"Responsável: ", u"Material Utilizado: ", u"PAC: ",
          u"Porta: ", u"Download 1:  Mb", u"Upload 1:  Mb", u"Download 2:  Mb",
          u"Upload 2:  Mb", u"Média:  MS", u"Latitude: -22.", u"Longitude: -47."}},
        {"PAC maintenance", tabPAC, skManu,
         {u"*****Manutenção*****", u"Responsável: ", u"Material Utilizado: ", u"PAC: ",
          u"Porta: ", u"Download 1:  Mb", u"Upload 1:  Mb", u"Download 2:  Mb",
          u"Upload 2:  Mb", u"Média:  MS"}},
        {"PAC cancellation", tabPAC, skCanc,
         {u"*****Cancelamento*****", u"Responsável: ", u"PAC: ", u"Porta: "}},
        {"RÁDIO install", tabRADIO, skInstMud,
         {u"*****Instalação/Mudança*****", u"Responsável: ", u"Material Utilizado: ",
          u"Sinal:  dBm", u"CCQ:  %", u"Download 1:  Mb", u"Upload 1:  Mb", u"Download 2:  Mb",
          u"Upload 2:  Mb", u"Média:  MS", u"Latitude: -22.", u"Longitude: -47."}},
        {"RÁDIO maintenance", tabRADIO, skManu,
         {u"*****Manutenção*****", u"Responsável: ", u"Material Utilizado: ", u"Sinal:  dBm",
          u"CCQ:  %", u"Download 1:  Mb", u"Upload 1:  Mb", u"Download 2:  Mb",
          u"Upload 2:  Mb", u"Média:  MS"}},
        {"RÁDIO cancellation", tabRADIO, skCanc, {u"*****Cancelamento*****", u"Responsável: "}},
    };
    // clang-format on
    ExpectCases(cases, TBaixaFields{});
}

// All fields are filled, even those the tab or the kind has no use for, so ComposeBaixa itself has
// to leave them out: Latitude holds text under skManu, yet no line shows it. Since each value is
// its field's name, two swapped fields would show at once. Removed material goes between the
// technician and the material used.
TEST(ComposeBaixa, FilledFieldsArePlacedBetweenTheirFixedTexts)
{
    // clang-format off
    const std::vector<Case> cases = {
        {"FTTH install", tabFTTH, skInstMud,
         {u"*****Instalação/Mudança*****", u"Responsável: <Tecnico>",
          u"Material Retirado: <MatRet>", u"Material Utilizado: <MatUtil>", u"PAC: <PAC>",
          u"Porta: <Porta>", u"Luz Poste: -<LuzPoste> dBm", u"Luz Interna: -<LuzInterna> dBm",
          u"Luz Sistema: -<LuzSistema> dBm", u"Download 1: <Down1> Mb", u"Upload 1: <Up1> Mb",
          u"Download 2: <Down2> Mb", u"Upload 2: <Up2> Mb", u"Média: <Media> MS",
          u"Latitude: -22.<Latitude>", u"Longitude: -47.<Longitude>", u"Observações: <Obs>"}},
        {"FTTH maintenance", tabFTTH, skManu,
         {u"*****Manutenção*****", u"Responsável: <Tecnico>", u"Material Retirado: <MatRet>",
          u"Material Utilizado: <MatUtil>", u"PAC: <PAC>", u"Porta: <Porta>",
          u"Luz Poste: -<LuzPoste> dBm", u"Luz Interna: -<LuzInterna> dBm",
          u"Luz Sistema: -<LuzSistema> dBm", u"Download 1: <Down1> Mb", u"Upload 1: <Up1> Mb",
          u"Download 2: <Down2> Mb", u"Upload 2: <Up2> Mb", u"Média: <Media> MS",
          u"Observações: <Obs>"}},
        {"PAC install", tabPAC, skInstMud,
         {u"*****Instalação/Mudança*****", u"Responsável: <Tecnico>",
          u"Material Retirado: <MatRet>", u"Material Utilizado: <MatUtil>", u"PAC: <PAC>",
          u"Porta: <Porta>", u"Download 1: <Down1> Mb", u"Upload 1: <Up1> Mb",
          u"Download 2: <Down2> Mb", u"Upload 2: <Up2> Mb", u"Média: <Media> MS",
          u"Latitude: -22.<Latitude>", u"Longitude: -47.<Longitude>", u"Observações: <Obs>"}},
        {"PAC cancellation", tabPAC, skCanc,
         {u"*****Cancelamento*****", u"Responsável: <Tecnico>", u"Material Retirado: <MatRet>",
          u"PAC: <PAC>", u"Porta: <Porta>", u"Observações: <Obs>"}},
        {"RÁDIO install", tabRADIO, skInstMud,
         {u"*****Instalação/Mudança*****", u"Responsável: <Tecnico>",
          u"Material Retirado: <MatRet>", u"Material Utilizado: <MatUtil>",
          u"Sinal: <Sinal> dBm", u"CCQ: <CCQ> %", u"Download 1: <Down1> Mb",
          u"Upload 1: <Up1> Mb", u"Download 2: <Down2> Mb", u"Upload 2: <Up2> Mb",
          u"Média: <Media> MS", u"Latitude: -22.<Latitude>", u"Longitude: -47.<Longitude>",
          u"Observações: <Obs>"}},
        {"RÁDIO maintenance", tabRADIO, skManu,
         {u"*****Manutenção*****", u"Responsável: <Tecnico>", u"Material Retirado: <MatRet>",
          u"Material Utilizado: <MatUtil>", u"Sinal: <Sinal> dBm", u"CCQ: <CCQ> %",
          u"Download 1: <Down1> Mb", u"Upload 1: <Up1> Mb", u"Download 2: <Down2> Mb",
          u"Upload 2: <Up2> Mb", u"Média: <Media> MS", u"Observações: <Obs>"}},
        // Signal and CCQ stay typed but have no line on a cancellation.
        {"RÁDIO cancellation", tabRADIO, skCanc,
         {u"*****Cancelamento*****", u"Responsável: <Tecnico>", u"Material Retirado: <MatRet>",
          u"Observações: <Obs>"}},
    };
    // clang-format on
    ExpectCases(cases, NamedFields());
}

// The signal's line writes no sign of its own, so the minus in "Sinal: -61 dBm" is the typed one.
// The light levels differ: their lines put a "-" before the value.
TEST(ComposeBaixa, RadioInstallWithOnlySignalAndCcq)
{
    TBaixaFields f;
    f.Sinal = u"-61";
    f.CCQ = u"98";
    const Lines expected = {
        u"*****Instalação/Mudança*****",
        u"Responsável: ",
        u"Material Utilizado: ",
        u"Sinal: -61 dBm",
        u"CCQ: 98 %",
        u"Download 1:  Mb",
        u"Upload 1:  Mb",
        u"Download 2:  Mb",
        u"Upload 2:  Mb",
        u"Média:  MS",
        u"Latitude: -22.",
        u"Longitude: -47.",
    };
    EXPECT_EQ(ComposeBaixa(tabRADIO, skInstMud, f), expected);
}

TEST(ComposeBaixa, FieldsATabDoesNotCarryNeverAppear)
{
    for (TServiceTab tab : {tabFTTH, tabPAC, tabRADIO}) {
        for (TServiceKind kind : {skInstMud, skManu, skCanc}) {
            // FTTH offers no cancellation and ComposeBaixa gives no lines for it, so there would
            // be nothing to check.
            if (tab == tabFTTH && kind == skCanc)
                continue;
            TBaixaFields f;
            for (int i = 0; i < kBaixaFieldCount; ++i) {
                const auto field = static_cast<TBaixaField>(i);
                // Only fields foreign to the tab are marked, for example Sinal and CCQ on FTTH;
                // the tab's own fields stay empty.
                if (!TabCarries(tab, field))
                    FieldText(f, field) = u"#stray#";
            }
            SCOPED_TRACE(testing::Message() << "tab " << tab << " kind " << kind);
            for (const Text& line : ComposeBaixa(tab, kind, f))
                EXPECT_EQ(line.find(u"#stray#"), Text::npos);
            // The search above finds a stray text, but not a line that appears or changes because
            // a foreign field is filled. Equality with the result for empty fields covers that as
            // well.
            EXPECT_EQ(ComposeBaixa(tab, kind, f), ComposeBaixa(tab, kind, TBaixaFields{}));
        }
    }
}

// A field's text goes into its line exactly as typed: nothing is trimmed,
// converted, split or dropped.
TEST(ComposeBaixa, TextIsUsedVerbatim)
{
    // The values are ones that trimming, re-encoding or C-string handling would damage. The text
    // with a NUL needs its length of 3, or it would end after "a". The lone surrogates are built
    // from single code units because they are not valid characters, and a conversion to UTF-8 and
    // back could not keep them.
    const std::vector<std::pair<const char*, Text>> values = {
        {"single blank", u" "},
        {"blanks around", u"  João  "},
        {"minus sign", u"-19,5"},
        {"non-Latin", u"Тест 測試 اختبار"},
        {"emoji", u"📡👷🏽‍♀️"},
        {"lone high surrogate", Text(1, char16_t(0xD83D))},
        {"lone low surrogate", Text(1, char16_t(0xDCA1)) + u"x"},
        {"NUL inside", Text(u"a\0b", 3)},
        {"CR LF inside", u"linha 1\r\nlinha 2\n\r"},
        {"tab and U+2028", u"a\tb\u2028c"},
        {"very long", Text(300'000, u'Z') + u"end"},
    };
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        // The four fields cover the kinds of line: one always written, two written only when
        // filled, and one with fixed text on both sides. A single blank counts as filled, so it
        // too must bring out the removed material and the remarks.
        TBaixaFields f;
        f.Tecnico = value;
        f.MatRet = value;
        f.LuzPoste = value;
        f.Obs = value;
        // With both optional fields filled, an FTTH install writes 16 field lines and the heading,
        // 17 in all. A line break inside a value must not add to that count. The size check also
        // ends the test before back() could be called on an empty list.
        const Lines lines = ComposeBaixa(tabFTTH, skInstMud, f);
        // Every field's line, and the heading.
        ASSERT_EQ(lines.size(), TabFields(tabFTTH).size() + 1);
        EXPECT_EQ(LineWithCaption(lines, u"Responsável"), u"Responsável: " + value);
        EXPECT_EQ(LineWithCaption(lines, u"Material Retirado"), u"Material Retirado: " + value);
        EXPECT_EQ(LineWithCaption(lines, u"Luz Poste"), u"Luz Poste: -" + value + u" dBm");
        // Remarks have no fixed text after the value, so trailing blanks or line breaks must still
        // be at the end of the line.
        EXPECT_EQ(lines.back(), u"Observações: " + value);
    }
}

// The line's own "-" and the typed "-19.5" give "--19.5". ComposeBaixa does not merge the signs;
// RepeatedFixedTexts is what reports such a repetition.
TEST(ComposeBaixa, TypedMinusSignOnALightLevelIsKept)
{
    TBaixaFields f;
    f.LuzPoste = u"-19.5";
    const Lines lines = ComposeBaixa(tabFTTH, skManu, f);
    EXPECT_EQ(LineWithCaption(lines, u"Luz Poste"), u"Luz Poste: --19.5 dBm");
}

TEST(ComposeBaixa, RemarksLineOnlyWhenFilledAndAlwaysLast)
{
    for (TServiceTab tab : {tabFTTH, tabPAC, tabRADIO}) {
        for (TServiceKind kind : {skInstMud, skManu, skCanc}) {
            // The list would be empty here, and calling back() on it below is undefined.
            if (tab == tabFTTH && kind == skCanc)
                continue;
            SCOPED_TRACE(testing::Message() << "tab " << tab << " kind " << kind);
            TBaixaFields f = NamedFields();
            // NamedFields fills the remarks as well, so they are emptied again. Everything else
            // stays filled, which leaves this field alone to decide whether the line is written.
            f.Obs.clear();
            for (const Text& line : ComposeBaixa(tab, kind, f))
                EXPECT_EQ(line.find(u"Observações"), Text::npos);
            f.Obs = u"portão azul";
            // Covers installs, where the remarks follow the coordinates, as well as the kinds that
            // end with other lines.
            EXPECT_EQ(ComposeBaixa(tab, kind, f).back(), u"Observações: portão azul");
        }
    }
}
