/*
 * Checks which fields each service kind switches off, which fields clearing a tab empties, and
 * which kinds a tab offers. The rules from ApplyServiceKind are compared with hand-written sets
 * and then with the text from ComposeBaixa, so the form and the closing text cannot drift apart
 * unnoticed. TabFields gives the fields and the order that the rules and ClearFields must follow.
 * The last test gives both functions tabs and kinds that do not go together or do not exist.
 */
#include "field_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "baixa.h"
#include "fields.h"

using namespace quintaro;

namespace {

const std::set<TBaixaField> kCoordinates = {bfLatitude, bfLongitude};
// Serves both PAC and RÁDIO. Removed material and remarks are not in it, because a cancellation
// still writes them.
const std::set<TBaixaField> kCancelled = {
    bfMatUtil, bfLatitude, bfLongitude, bfDown1, bfUp1, bfDown2, bfUp2, bfMedia,
};

struct KindCase {
    const char* name;
    TServiceTab tab;
    TServiceKind kind;
    std::set<TBaixaField> disabled;
};

// FTTH cancellation has no row: it gets no rules at all, which would fail the comparison with the
// tab's fields.
const std::vector<KindCase> kKindCases = {
    {"FTTH install", tabFTTH, skInstMud, {}},
    {"FTTH maintenance", tabFTTH, skManu, kCoordinates},
    {"PAC install", tabPAC, skInstMud, {}},
    {"PAC maintenance", tabPAC, skManu, kCoordinates},
    {"PAC cancellation", tabPAC, skCanc, kCancelled},
    {"RÁDIO install", tabRADIO, skInstMud, {}},
    {"RÁDIO maintenance", tabRADIO, skManu, kCoordinates},
    {"RÁDIO cancellation", tabRADIO, skCanc, kCancelled},
};

}  // namespace

TEST(ApplyServiceKind, DisablesAndEmptiesExactlyTheKindsUnusedFields)
{
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(c.name);
        const std::vector<TFieldRule> rules = ApplyServiceKind(c.tab, c.kind);
        std::vector<TBaixaField> fields;
        for (const TFieldRule& rule : rules) {
            fields.push_back(rule.Field);
            const bool off = c.disabled.contains(rule.Field);
            EXPECT_EQ(rule.State.Enabled, !off) << "field " << rule.Field;
            // Disabling and emptying go together, so no field is switched off with its text still
            // in it.
            EXPECT_EQ(rule.State.Clear, off) << "field " << rule.Field;
        }
        // The loop alone would pass on an empty list of rules. Comparing the whole sequence also
        // catches a field that is missing, repeated or out of order.
        const std::span<const TBaixaField> carried = TabFields(c.tab);
        EXPECT_EQ(fields, std::vector<TBaixaField>(carried.begin(), carried.end()));
    }
}

TEST(ClearFields, EmptiesEveryFieldTheTabCarries)
{
    for (TServiceTab tab : {tabFTTH, tabPAC, tabRADIO}) {
        SCOPED_TRACE(testing::Message() << "tab " << tab);
        const auto cleared = ClearFields(tab);
        const std::span<const TBaixaField> carried = TabFields(tab);
        EXPECT_EQ(std::vector<TBaixaField>(cleared.begin(), cleared.end()),
                  std::vector<TBaixaField>(carried.begin(), carried.end()));
    }
}

// A kind disables a field exactly when its closing text has no use for it;
// the one exception is the radio signal and CCQ, which stay editable on a
// cancellation although their lines are left out.
TEST(ApplyServiceKind, DisablesExactlyTheFieldsTheClosingTextLeavesOut)
{
    for (const KindCase& c : kKindCases) {
        for (const TFieldRule& rule : ApplyServiceKind(c.tab, c.kind)) {
            SCOPED_TRACE(testing::Message() << c.name << ", field " << rule.Field);
            // With a single field filled, the mark can only come from that field. It also brings
            // out the removed material and remarks lines, which are not written when empty.
            TBaixaFields f;
            FieldText(f, rule.Field) = u"#mark#";
            const auto lines = ComposeBaixa(c.tab, c.kind, f);
            const bool shown =
                std::ranges::any_of(lines, [](const Text& line) { return line.find(u"#mark#") != Text::npos; });
            const bool exception =
                c.tab == tabRADIO && c.kind == skCanc && (rule.Field == bfSinal || rule.Field == bfCCQ);
            // Both halves are checked, so the exception fails once the line is written or the
            // field is disabled.
            if (exception) {
                EXPECT_FALSE(shown);
                EXPECT_TRUE(rule.State.Enabled);
            } else {
                EXPECT_EQ(rule.State.Enabled, shown);
            }
        }
    }
}

TEST(TabKinds, FTTHOffersNoCancellation)
{
    const std::vector<std::pair<TServiceTab, std::vector<TServiceKind>>> cases = {
        {tabFTTH, {skInstMud, skManu}},
        {tabPAC, {skInstMud, skManu, skCanc}},
        {tabRADIO, {skInstMud, skManu, skCanc}},
        {TServiceTab(3), {}},
    };
    // begin() and end() come from separate calls, so TabKinds must return a view of the same
    // lasting storage each time, not a new container.
    for (const auto& [tab, kinds] : cases) {
        EXPECT_EQ(std::vector<TServiceKind>(TabKinds(tab).begin(), TabKinds(tab).end()), kinds) << int(tab);
        // Goes one number past the last kind on purpose: TabOffers must refuse it.
        for (int kind = 0; kind <= kServiceKindCount; ++kind)
            EXPECT_EQ(TabOffers(tab, TServiceKind(kind)), std::ranges::count(kinds, TServiceKind(kind)) == 1)
                << int(tab);
    }
}

// A kind its tab does not offer, and numbers that are none of the values (a
// kind read from elsewhere, a table one row short), are answered with
// nothing: not with every field enabled, a text without its heading, or
// rules and lines read from past the logic's tables.
class KindsNotOffered : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(KindsNotOffered, AnswerNothing)
{
    const auto [tab, kind] = GetParam();
    EXPECT_TRUE(ApplyServiceKind(TServiceTab(tab), TServiceKind(kind)).empty());
    EXPECT_TRUE(ComposeBaixa(TServiceTab(tab), TServiceKind(kind), TBaixaFields{}).empty());
}

// The first pair joins a real tab and a real kind that do not go together. The others put 3 or
// 255, which name no tab or kind, on one side or both.
INSTANTIATE_TEST_SUITE_P(TabsAndKinds, KindsNotOffered,
                         testing::Values(std::pair{tabFTTH, skCanc}, std::pair{tabPAC, 3}, std::pair{tabRADIO, 3},
                                         std::pair{tabFTTH, 3}, std::pair{tabPAC, 255}, std::pair{3, skInstMud},
                                         std::pair{255, skManu}, std::pair{3, 3}));
