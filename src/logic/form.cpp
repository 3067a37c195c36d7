/*
 * Answers questions about the form's fields from two constant tables, one of fields and one of
 * groups, and makes the compiler reject tables that contradict each other or the closing text's
 * rows. ControlName, FixedDegrees and FieldLabel go through FieldFacts, so a number that is no
 * field gives them blank facts instead of a read past the table; FormLine makes the same check
 * itself. The degrees in a label come from the closing text's row, through FieldAffixes.
 */
#include "form.h"

#include <iterator>

#include "form_table.h"
#include "page_aids.h"
#include "rows.h"

namespace quintaro {

namespace {

using detail::FieldEntry;
using detail::kFieldTable;
using detail::kGroupTable;

static_assert(std::size(kGroupTable) == kFieldGroupCount, "one entry per TFieldGroup");

// A field in a group stands inside that group's box on every tab that
// carries it, and a field beside another stands in the same group.
constexpr bool GroupsHoldTheirFields()
{
    for (const FieldEntry& entry : kFieldTable) {
        for (int tab = 0; tab < kServiceTabCount; ++tab) {
            const bool carried = !entry.Facts.Controls[tab].empty();
            if (carried && entry.Facts.Group != fgNone && kGroupTable[entry.Facts.Group].Controls[tab].empty())
                return false;
        }
        // The first field has none before it; testing for it first keeps the index from reaching
        // -1.
        if (entry.Facts.BesidePrevious &&
            (entry.Field == 0 || kFieldTable[entry.Field - 1].Facts.Group != entry.Facts.Group))
            return false;
    }
    return true;
}
static_assert(GroupsHoldTheirFields());

// A label shows degrees only where the line fixes them before the value.
constexpr bool DegreesAreFixed()
{
    for (const FieldEntry& entry : kFieldTable) {
        bool fixed = !entry.Facts.CaptionShowsDegrees;
        // FixedDegrees cuts off the last character without looking at it, so that has to be the
        // point.
        for (const detail::Row& row : detail::kRows)
            fixed = fixed || (row.field == entry.Field && row.before.ends_with(u"."));
        if (!fixed)
            return false;
    }
    return true;
}
static_assert(DegreesAreFixed());

}  // namespace

const TFieldFacts& FieldFacts(TBaixaField field)
{
    // Static, since the reference returned must outlive the call.
    static constexpr TFieldFacts kNoFacts{};
    const FieldEntry* entry = detail::EntryOf(field);
    return entry ? entry->Facts : kNoFacts;
}

int FormLine(TBaixaField field)
{
    if (!detail::EntryOf(field))
        return -1;
    int line = -1;
    for (int each = 0; each <= field; ++each)
        line += !kFieldTable[each].Facts.BesidePrevious;
    return line;
}

std::u16string_view ControlName(TBaixaField field, TServiceTab tab)
{
    if (tab >= kServiceTabCount)
        return {};
    return FieldFacts(field).Controls[tab];
}

std::u16string_view FixedDegrees(TBaixaField field)
{
    if (!FieldFacts(field).CaptionShowsDegrees)
        return {};
    std::u16string_view before = FieldAffixes(field).Before;
    before.remove_suffix(1);  // the decimal point, after which the value goes
    return before;
}

Text FieldLabel(TBaixaField field)
{
    const TFieldFacts& facts = FieldFacts(field);
    Text label(facts.Caption);
    if (facts.CaptionShowsDegrees)
        label.append(u" (").append(FixedDegrees(field)).append(u")");
    return label + u":";
}

const TGroupFacts& GroupFacts(TFieldGroup group)
{
    static constexpr TGroupFacts kNoGroup{};
    return group < std::size(kGroupTable) ? kGroupTable[group] : kNoGroup;
}

}  // namespace quintaro
