#include "fields.h"
#include "form_table.h"
#include "tabs.h"

#include <array>
#include <iterator>

namespace quintaro {

namespace {

constexpr bool EntriesInFieldOrder()
{
    for (int field = 0; field < kBaixaFieldCount; ++field) {
        if (detail::kFieldTable[field].Field != TBaixaField(field))
            return false;
    }
    return true;
}
static_assert(std::size(detail::kFieldTable) == kBaixaFieldCount, "one entry per TBaixaField");
static_assert(EntriesInFieldOrder(), "the form's table is indexed by TBaixaField");

// What the logic reads of the table while it runs, copied out of it as it
// compiles: a program that never asks for the form's description (the
// page's module) carries none of it.
constexpr auto kMembers = [] {
    std::array<Text TBaixaFields::*, kBaixaFieldCount> members{};
    for (const detail::FieldEntry& entry : detail::kFieldTable)
        members[entry.Field] = entry.Member;
    return members;
}();
constexpr auto kNames = [] {
    std::array<std::u16string_view, kBaixaFieldCount> names{};
    for (const detail::FieldEntry& entry : detail::kFieldTable)
        names[entry.Field] = entry.Name;
    return names;
}();

}  // namespace

const Text& FieldText(const TBaixaFields& fields, TBaixaField field)
{
    // The pointer to member selects a text inside the caller's own object. `field` must be below
    // kBaixaFieldCount, since nothing here checks it.
    return fields.*kMembers[field];
}

Text& FieldText(TBaixaFields& fields, TBaixaField field)
{
    return fields.*kMembers[field];
}

std::span<const TBaixaField> TabFields(TServiceTab tab)
{
    return detail::FieldsOf(tab);
}

bool TabCarries(TServiceTab tab, TBaixaField field)
{
    return detail::Carries(tab, field);
}

std::u16string_view FieldName(TBaixaField field)
{
    return kNames[field];
}

}  // namespace quintaro
