// Which fields and kinds each tab has, as constants that the logic's own
// compile-time checks can read; a tab's fields are those with a control on
// it in the form's table. The logic's sources alone include this: the
// public headers give the same lists through TabFields and TabKinds.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "baixa.h"
#include "fields.h"
#include "form_table.h"

namespace quintaro::detail {

// A tab carries the fields that have a control on it.
constexpr bool HasControl(TBaixaField field, TServiceTab tab)
{
    return !kFieldTable[field].Facts.Controls[tab].empty();
}

constexpr std::size_t CountCarried(TServiceTab tab)
{
    std::size_t count = 0;
    for (const FieldEntry& entry : kFieldTable)
        count += HasControl(entry.Field, tab);
    return count;
}

// The fields `tab` carries, in the order of TBaixaField.
template <TServiceTab tab>
constexpr auto CarriedFields()
{
    std::array<TBaixaField, CountCarried(tab)> fields{};
    std::size_t at = 0;
    for (const FieldEntry& entry : kFieldTable) {
        if (HasControl(entry.Field, tab))
            fields[at++] = entry.Field;
    }
    return fields;
}

inline constexpr auto kFTTHFields = CarriedFields<tabFTTH>();
inline constexpr auto kPACFields = CarriedFields<tabPAC>();
inline constexpr auto kRADIOFields = CarriedFields<tabRADIO>();

inline constexpr TServiceKind kEveryKind[] = {skInstMud, skManu, skCanc};
static_assert(std::size(kEveryKind) == kServiceKindCount, "one entry per TServiceKind");

constexpr std::span<const TBaixaField> FieldsOf(TServiceTab tab)
{
    switch (tab) {
    case tabFTTH: return kFTTHFields;
    case tabPAC: return kPACFields;
    case tabRADIO: return kRADIOFields;
    }
    return {};
}

// The FTTH tab offers no skCanc.
constexpr std::span<const TServiceKind> KindsOf(TServiceTab tab)
{
    switch (tab) {
    case tabFTTH: return std::span(kEveryKind).first(2);
    case tabPAC:
    case tabRADIO: return kEveryKind;
    }
    return {};
}

// Iterators, not std::ranges: libc++ 14, the module's, lacks most of those.
constexpr bool Carries(TServiceTab tab, TBaixaField field)
{
    const std::span<const TBaixaField> fields = FieldsOf(tab);
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

constexpr bool Offers(TServiceTab tab, TServiceKind kind)
{
    const std::span<const TServiceKind> kinds = KindsOf(tab);
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace quintaro::detail
