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

// What each kind disables and empties, of the fields its tab carries, on
// every tab that offers it; every other field is enabled and keeps its text.
// Indexed by TServiceKind.
constexpr Fields kDisabled[] = {
    /* skInstMud */ {},
    /* skManu    */ kCoordinates,
    /* skCanc    */ kCancelled,
};
static_assert(std::size(kDisabled) == kServiceKindCount, "one rule per TServiceKind");

}  // namespace

std::vector<TFieldRule> ApplyServiceKind(TServiceTab tab, TServiceKind kind)
{
    if (!TabOffers(tab, kind))
        return {};
    const Fields disabled = kDisabled[kind];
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
