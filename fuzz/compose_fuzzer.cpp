// Checks the closing text against the table of rows it is written from and
// against the form's other rules, without writing the text a second way:
// its lines are rows of the table in the table's order, each with its
// field's value whole; it opens with its kind's heading and holds no other;
// a field the kind disables has no line; every field of the tab is written
// under Instalação/Mudança when it is filled; the fields said to be written
// empty are the empty ones whose lines it holds; and fields the tab does
// not carry change nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "baixa.h"
#include "field_rules.h"
#include "fields.h"
#include "fuzz_input.h"
#include "page_aids.h"
#include "rows.h"

using namespace quintaro;

namespace {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// The row each line is, matched in the table's order; aborts where a line
// is no row's, or comes out of order.
std::vector<const detail::Row*> RowsOf(const std::vector<Text>& lines, const TBaixaFields& f)
{
    std::vector<const detail::Row*> rows;
    const detail::Row* next = std::begin(detail::kRows);
    for (const Text& line : lines) {
        while (next != std::end(detail::kRows) &&
               line !=
                   next->Line(next->field ? std::u16string_view(FieldText(f, *next->field)) : std::u16string_view()))
            ++next;
        Check(next != std::end(detail::kRows));
        rows.push_back(next++);
    }
    return rows;
}

bool HasLine(const std::vector<const detail::Row*>& rows, TBaixaField field)
{
    return std::any_of(rows.begin(), rows.end(), [field](const detail::Row* row) { return row->field == field; });
}

// Empties what `tab` does not carry.
TBaixaFields CarriedOnly(TServiceTab tab, const TBaixaFields& f)
{
    TBaixaFields carried;
    for (TBaixaField field : TabFields(tab))
        FieldText(carried, field) = FieldText(f, field);
    return carried;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const auto tab = TServiceTab(in.Byte() % kServiceTabCount);
    const std::span<const TServiceKind> kinds = TabKinds(tab);
    const TServiceKind kind = kinds[in.Byte() % kinds.size()];
    TBaixaFields f;
    for (int field = 0; field < kBaixaFieldCount; ++field)
        FieldText(f, TBaixaField(field)) = in.NextText();

    const std::vector<Text> lines = ComposeBaixa(tab, kind, f);
    const std::vector<const detail::Row*> rows = RowsOf(lines, f);

    Check(!rows.empty() && !rows.front()->field && rows.front()->Written(tab, kind, nullptr));
    for (std::size_t i = 1; i < rows.size(); ++i)
        Check(rows[i]->field && TabCarries(tab, *rows[i]->field));

    for (const TFieldRule& rule : ApplyServiceKind(tab, kind)) {
        if (!rule.State.Enabled)
            Check(!HasLine(rows, rule.Field));
    }

    bool everyFieldFilled = true;
    for (TBaixaField field : TabFields(tab))
        everyFieldFilled = everyFieldFilled && !FieldText(f, field).empty();
    if (kind == skInstMud && everyFieldFilled) {
        for (TBaixaField field : TabFields(tab))
            Check(HasLine(rows, field));
    }

    std::vector<TBaixaField> writtenEmpty;
    for (const detail::Row* row : rows) {
        if (row->field && FieldText(f, *row->field).empty())
            writtenEmpty.push_back(*row->field);
    }
    Check(FieldsWrittenEmpty(tab, kind, f) == writtenEmpty);

    Check(lines == ComposeBaixa(tab, kind, CarriedOnly(tab, f)));
    return 0;
}
