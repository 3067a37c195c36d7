#include "baixa.h"

#include <iterator>
#include <utility>

#include "fields.h"
#include "rows.h"
#include "tabs.h"

namespace quintaro {

namespace {

using detail::kRows;
using detail::Row;
using detail::W;
using detail::When;

// Each field has one line, which its fixed texts are read from.
constexpr bool OneRowPerField()
{
    for (int field = 0; field < kBaixaFieldCount; ++field) {
        int rows = 0;
        for (const Row& row : kRows)
            rows += row.field == TBaixaField(field);
        if (rows != 1)
            return false;
    }
    return true;
}
static_assert(OneRowPerField());

// A tab writes a field's row exactly when it carries the field, so that a
// field the tab lacks is never read.
constexpr bool RowsMatchTabFields()
{
    for (const Row& row : kRows) {
        if (!row.field)
            continue;
        for (TServiceTab tab : {tabFTTH, tabPAC, tabRADIO}) {
            if ((row.on(tab) == W::never) == detail::Carries(tab, *row.field))
                return false;
        }
    }
    return true;
}
static_assert(RowsMatchTabFields());

// Every kind a tab offers opens its text with one heading, of that kind.
constexpr bool OfferedKindsHaveOneHeading()
{
    for (TServiceTab tab : {tabFTTH, tabPAC, tabRADIO}) {
        for (TServiceKind kind : detail::KindsOf(tab)) {
            int headings = 0;
            for (const Row& row : kRows) {
                const When when = row.on(tab);
                const bool ofKind = (when == W::instMud && kind == skInstMud) || (when == W::manu && kind == skManu) ||
                                    (when == W::canc && kind == skCanc);
                headings += !row.field && ofKind;
            }
            if (headings != 1)
                return false;
        }
    }
    return true;
}
static_assert(OfferedKindsHaveOneHeading());

constexpr bool FieldRowsHaveCaptions()
{
    for (const Row& row : kRows) {
        if (row.field && row.before.find(detail::kCaptionEnd) == std::u16string_view::npos)
            return false;
    }
    return true;
}
static_assert(FieldRowsHaveCaptions());

}  // namespace

std::span<const TServiceKind> TabKinds(TServiceTab tab)
{
    return detail::KindsOf(tab);
}

bool TabOffers(TServiceTab tab, TServiceKind kind)
{
    return detail::Offers(tab, kind);
}

std::vector<Text> ComposeBaixa(TServiceTab tab, TServiceKind kind, const TBaixaFields& fields)
{
    if (!TabOffers(tab, kind))
        return {};
    std::vector<Text> lines;
    lines.reserve(std::size(kRows));
    for (const Row& row : kRows) {
        const Text* value = row.field ? &FieldText(fields, *row.field) : nullptr;
        if (row.Written(tab, kind, value))
            lines.push_back(row.Line(value ? std::u16string_view(*value) : std::u16string_view()));
    }
    return lines;
}

}  // namespace quintaro
