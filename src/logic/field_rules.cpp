#include "field_rules.h"

#include <algorithm>
#include <iterator>

namespace quintaro {

namespace {

using Fields = std::span<const TBaixaField>;

constexpr TBaixaField kCoordinates[] = {bfLatitude, bfLongitude};
constexpr TBaixaField kCancelled[] = {
    bfMatUtil, bfLatitude, bfLongitude, bfDown1, bfUp1, bfDown2, bfUp2, bfMedia,
};

// What each kind disables and empties; every other field is enabled and
// keeps its text.
struct KindRule {
    Fields ftth;
    Fields pac;
    Fields radio;
};

// Indexed by TServiceKind.
constexpr KindRule kDisabled[] = {
    //            FTTH           PAC           RÁDIO
    /* skInstMud */ {{},           {},           {}},
    /* skManu    */ {kCoordinates, kCoordinates, kCoordinates},
    /* skCanc    */ {{},           kCancelled,   kCancelled},  // FTTH offers no cancellation
};
static_assert(std::size(kDisabled) == kServiceKindCount, "one rule per TServiceKind");

Fields Disabled(TServiceTab tab, TServiceKind kind)
{
    const KindRule& rule = kDisabled[kind];
    switch (tab) {
    case tabFTTH: return rule.ftth;
    case tabPAC: return rule.pac;
    case tabRADIO: return rule.radio;
    }
    return {};
}

}  // namespace

std::vector<TFieldRule> ApplyServiceKind(TServiceTab tab, TServiceKind kind)
{
    if (tab >= kServiceTabCount || kind >= kServiceKindCount)
        return {};
    const Fields disabled = Disabled(tab, kind);
    std::vector<TFieldRule> rules;
    rules.reserve(TabFields(tab).size());
    for (TBaixaField field : TabFields(tab)) {
        const bool off = std::find(disabled.begin(), disabled.end(), field) != disabled.end();
        rules.push_back({field, {.Enabled = !off, .Clear = off}});
    }
    return rules;
}

std::span<const TBaixaField> ClearFields(TServiceTab tab)
{
    return TabFields(tab);
}

}  // namespace quintaro
