#include "page_aids.h"

#include <algorithm>

#include "field_rules.h"
#include "rows.h"

namespace quintaro {

namespace {

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

std::u16string_view Trimmed(std::u16string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The character as the comparison takes it: "DBM" is "dBm", "\u2212" is
// "-", and "," is ".".
char16_t Folded(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return char16_t(c - u'A' + u'a');
    if (c == u'\u2212')
        return u'-';
    if (c == u',')
        return u'.';
    return c;
}

bool SameFolded(std::u16string_view a, std::u16string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return Folded(x) == Folded(y); });
}

}  // namespace

TFieldAffixes FieldAffixes(TBaixaField field)
{
    const detail::Row* row = detail::RowOf(field);
    if (!row)
        return {};
    return {row->before.substr(row->before.find(detail::kCaptionEnd) + detail::kCaptionEnd.size()), row->after};
}

std::vector<TBaixaField> FieldsWrittenEmpty(TServiceTab tab, TServiceKind kind, const TBaixaFields& fields)
{
    std::vector<TBaixaField> empty;
    if (!TabOffers(tab, kind))
        return empty;
    for (const detail::Row& row : detail::kRows) {
        if (!row.field)
            continue;
        const Text& value = FieldText(fields, *row.field);
        if (value.empty() && row.Written(tab, kind, &value))
            empty.push_back(*row.field);
    }
    return empty;
}

std::vector<TBaixaField> FieldsLeftOutOfText(TServiceTab tab, TServiceKind kind)
{
    // A line written for some text is written for this one.
    const Text filled = u"0";
    std::vector<TBaixaField> left;
    for (const TFieldRule& rule : ApplyServiceKind(tab, kind)) {
        const detail::Row* row = detail::RowOf(rule.Field);
        if (rule.State.Enabled && row && !row->Written(tab, kind, &filled))
            left.push_back(rule.Field);
    }
    return left;
}

std::optional<TRepeatedFixedTexts> RepeatedFixedTexts(TBaixaField field, std::u16string_view text)
{
    const TFieldAffixes affixes = FieldAffixes(field);
    const std::u16string_view before = Trimmed(affixes.Before);
    const std::u16string_view after = Trimmed(affixes.After);
    const std::u16string_view value = Trimmed(text);
    const bool first = !before.empty() && value.size() >= before.size() && SameFolded(value.substr(0, before.size()), before);
    const bool last = !after.empty() && value.size() >= after.size() && SameFolded(value.substr(value.size() - after.size()), after);
    if (!first && !last)
        return std::nullopt;
    return TRepeatedFixedTexts{first ? before : std::u16string_view(), last ? after : std::u16string_view(),
                               detail::RowOf(field)->Line(text)};
}

}  // namespace quintaro
