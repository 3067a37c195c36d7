#include "fields.h"
#include "form.h"
#include "page_aids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace quintaro;

TEST(RepeatedFixedTexts, WhereTheValueRepeatsTheFixedTextRightBeforeOrAfterIt)
{
    struct Case {
        TBaixaField field;
        std::u16string_view text;
        std::u16string_view before;  // the fixed texts repeated; neither: no note
        std::u16string_view after;
        std::u16string_view line;
    };
    // clang-format off
    const std::vector<Case> cases = {
        // A whole coordinate, as a map app copies it.
        {bfLatitude, u"-22.907120", u"-22.", {}, u"Latitude: -22.-22.907120"},
        {bfLongitude, u"-47.060500", u"-47.", {}, u"Longitude: -47.-47.060500"},
        {bfLatitude, u"-22,907120", u"-22.", {}, u"Latitude: -22.-22,907120"},     // a decimal comma
        {bfLatitude, u"\u221222.9", u"-22.", {}, u"Latitude: -22.\u221222.9"},     // the typographic minus
        {bfLatitude, u"-22.", u"-22.", {}, u"Latitude: -22.-22."},
        {bfLatitude, u"907120", {}, {}, {}},
        {bfLatitude, u"-22", {}, {}, {}},                                           // not the whole fixed text
        {bfLatitude, u"-47.060500", {}, {}, {}},                                    // the other coordinate's
        {bfLongitude, u"-22.907120", {}, {}, {}},
        // A light level with its minus or its unit, or both.
        {bfLuzPoste, u"-18,5", u"-", {}, u"Luz Poste: --18,5 dBm"},
        {bfLuzInterna, u"\u221219", u"-", {}, u"Luz Interna: -\u221219 dBm"},
        {bfLuzSistema, u" -18", u"-", {}, u"Luz Sistema: - -18 dBm"},             // blanks between do not count
        {bfLuzPoste, u"18,5 dBm", {}, u"dBm", u"Luz Poste: -18,5 dBm dBm"},
        {bfLuzPoste, u"18,5dbm ", {}, u"dBm", u"Luz Poste: -18,5dbm  dBm"},        // any case, blanks after
        {bfLuzPoste, u"-18,5 DBM", u"-", u"dBm", u"Luz Poste: --18,5 DBM dBm"},
        {bfLuzPoste, u"18,5", {}, {}, {}},
        {bfLuzPoste, u"18-5", {}, {}, {}},
        {bfLuzPoste, u"\u201318", {}, {}, {}},                                      // an en dash is not a minus
        {bfLuzPoste, u"18,5 dB", {}, {}, {}},
        {bfLuzPoste, u"", {}, {}, {}},
        // Units after the value.
        {bfDown1, u"300 Mb", {}, u"Mb", u"Download 1: 300 Mb Mb"},
        {bfUp2, u"50MB", {}, u"Mb", u"Upload 2: 50MB Mb"},
        {bfDown1, u"300 Mbps", {}, {}, {}},
        {bfMedia, u"12 ms", {}, u"MS", u"Média: 12 ms MS"},
        {bfCCQ, u"95%", {}, u"%", u"CCQ: 95% %"},
        {bfSinal, u"-60 dBm", {}, u"dBm", u"Sinal: -60 dBm dBm"},
        {bfSinal, u"-60", {}, {}, {}},                                              // its line writes no sign
        {bfDown1, u"Mb", {}, u"Mb", u"Download 1: Mb Mb"},
        // Lines with no fixed text around the value.
        {bfTecnico, u"-x dBm", {}, {}, {}},
        {bfObs, u"-22.9 Mb", {}, {}, {}},
        {bfPorta, u"-", {}, {}, {}},
        {TBaixaField(kBaixaFieldCount), u"-", {}, {}, {}},                         // no field at all
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::optional<TRepeatedFixedTexts> found = RepeatedFixedTexts(c.field, c.text);
        const std::u16string_view shown = c.text;
        SCOPED_TRACE(::testing::Message() << "field " << c.field << ", " << shown.size() << " units");
        if (c.before.empty() && c.after.empty()) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(found->Before, c.before);
        EXPECT_EQ(found->After, c.after);
        EXPECT_EQ(found->Line, c.line);
    }
}

// The line the note shows is the one the closing text writes.
TEST(RepeatedFixedTexts, TheLineIsTheClosingTextsLine)
{
    TBaixaFields fields;
    fields.LuzPoste = u"-18,5 dBm";
    fields.Latitude = u"-22.9";
    const std::vector<Text> lines = ComposeBaixa(tabFTTH, skInstMud, fields);
    for (TBaixaField field : {bfLuzPoste, bfLatitude}) {
        const std::optional<TRepeatedFixedTexts> found = RepeatedFixedTexts(field, FieldText(fields, field));
        ASSERT_TRUE(found) << field;
        EXPECT_NE(std::find(lines.begin(), lines.end(), found->Line), lines.end()) << field;
    }
}

TEST(FieldsLeftOutOfText, TheFieldsAKindLeavesEnabledWhoseLinesItsTextNeverWrites)
{
    const struct {
        TServiceTab tab;
        TServiceKind kind;
        std::vector<TBaixaField> left;
    } cases[] = {
        {tabRADIO, skCanc, {bfSinal, bfCCQ}},
        {tabRADIO, skInstMud, {}},
        {tabRADIO, skManu, {}},
        // What the kind disables is left out too, but the page folds it away.
        {tabPAC, skCanc, {}},
        {tabFTTH, skManu, {}},
        {tabFTTH, skCanc, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldsLeftOutOfText(c.tab, c.kind), c.left) << int(c.tab) << " " << int(c.kind);
}

TEST(FieldsWrittenEmpty, TheFieldsLeftEmptyWhoseLinesAreWrittenAllTheSame)
{
    TBaixaFields radio;
    radio.Tecnico = u"Ana";
    radio.Sinal = u" ";  // a blank is not empty
    TBaixaFields cancelled;
    cancelled.Obs = u"fim";
    const struct {
        TServiceTab tab;
        TServiceKind kind;
        TBaixaFields fields;
        std::vector<TBaixaField> empty;
    } cases[] = {
        // clang-format off
        {tabFTTH, skInstMud, {}, {bfTecnico, bfMatUtil, bfPAC, bfPorta, bfLuzPoste, bfLuzInterna, bfLuzSistema,
                                  bfDown1, bfUp1, bfDown2, bfUp2, bfMedia, bfLatitude, bfLongitude}},
        {tabFTTH, skManu, {}, {bfTecnico, bfMatUtil, bfPAC, bfPorta, bfLuzPoste, bfLuzInterna, bfLuzSistema,
                               bfDown1, bfUp1, bfDown2, bfUp2, bfMedia}},
        {tabPAC, skCanc, {}, {bfTecnico, bfPAC, bfPorta}},
        // Sinal and CCQ stay enabled under skCanc, but their lines are left out.
        {tabRADIO, skCanc, cancelled, {bfTecnico}},
        {tabRADIO, skInstMud, radio, {bfMatUtil, bfCCQ, bfDown1, bfUp1, bfDown2, bfUp2, bfMedia, bfLatitude, bfLongitude}},
        {tabFTTH, skCanc, {}, {}},
        // clang-format on
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldsWrittenEmpty(c.tab, c.kind, c.fields), c.empty) << int(c.tab) << " " << int(c.kind);
}

// A field shows as its name where a test prints it, not as the byte its
// value is.
TEST(TBaixaField, PrintsAsItsName)
{
    EXPECT_EQ(::testing::PrintToString(bfTecnico), "Tecnico");
    EXPECT_EQ(::testing::PrintToString(bfLatitude), "Latitude");
    EXPECT_EQ(::testing::PrintToString(std::vector<TBaixaField>{bfPAC, bfObs}), "{ PAC, Obs }");
    EXPECT_EQ(::testing::PrintToString(TBaixaField(kBaixaFieldCount)),
              "TBaixaField(" + std::to_string(kBaixaFieldCount) + ")");
}

TEST(FieldLabel, TheCaptionAndTheDegreesTheLineFixes)
{
    EXPECT_EQ(FieldLabel(bfTecnico), u"Técnico Responsável:");
    EXPECT_EQ(FieldLabel(bfLatitude), u"Latitude (-22):");
    EXPECT_EQ(FieldLabel(bfLongitude), u"Longitude (-47):");
    // Its line writes "-" before the value, but no degrees.
    EXPECT_EQ(FieldLabel(bfLuzPoste), u"Luz Poste:");
    EXPECT_EQ(FixedDegrees(bfLatitude), u"-22");
    EXPECT_EQ(FixedDegrees(bfLuzPoste), u"");
}

// A tab carries exactly the fields that have a control on it; a number that
// is no tab or no field has none.
TEST(ControlName, NamedOnTheTabsThatCarryTheField)
{
    for (int field = 0; field < kBaixaFieldCount; ++field) {
        for (TServiceTab tab : {tabFTTH, tabPAC, tabRADIO})
            EXPECT_EQ(ControlName(TBaixaField(field), tab).empty(), !TabCarries(tab, TBaixaField(field)))
                << TBaixaField(field) << " on tab " << int(tab);
        EXPECT_EQ(ControlName(TBaixaField(field), TServiceTab(kServiceTabCount)), u"");
    }
    EXPECT_EQ(ControlName(bfDown1, tabPAC), u"edtDown3");
    EXPECT_EQ(ControlName(TBaixaField(kBaixaFieldCount), tabFTTH), u"");
    EXPECT_EQ(FieldFacts(TBaixaField(kBaixaFieldCount)).Caption, u"");
    EXPECT_EQ(GroupFacts(TFieldGroup(kFieldGroupCount)).Legend, u"");
}

// The fields beside one another share a line; every other field starts one.
TEST(FormLine, FieldsBesideTheOneBeforeShareItsLine)
{
    EXPECT_EQ(FormLine(bfTecnico), 0);
    EXPECT_EQ(FormLine(bfPorta), FormLine(bfPAC));
    EXPECT_EQ(FormLine(bfCCQ), FormLine(bfSinal));
    EXPECT_EQ(FormLine(bfUp2), FormLine(bfDown2));
    EXPECT_LT(FormLine(bfUp1), FormLine(bfDown2));
    EXPECT_EQ(FormLine(bfObs), FormLine(bfMedia) + 1);
    EXPECT_EQ(FormLine(TBaixaField(kBaixaFieldCount)), -1);
}
