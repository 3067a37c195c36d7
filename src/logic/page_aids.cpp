/*
 * Derives the page's hints from the closing text's rows, and a MAC from a scanned code.
 * FieldAffixes cuts the fixed texts out of a field's row, and RepeatedFixedTexts compares typed
 * text with them. FieldsWrittenEmpty and FieldsLeftOutOfText both ask Row::Written, the first with
 * the text a field holds, the second with one that is never empty. MACFromCode uses no rows: it
 * tries one layout after another and rewrites the digits of the one that fits.
 */
#include "page_aids.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "blanks.h"
#include "field_rules.h"
#include "rows.h"

namespace quintaro {

namespace {

using detail::IsSpaceOrTab;
using detail::Trimmed;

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
    // With both ends given, texts of different lengths are unequal; folding maps one character to
    // one, so it never changes a length.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return Folded(x) == Folded(y); });
}

// A MAC's hexadecimal digits.
constexpr std::size_t kDigits = 12;

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The digits of `code` if they come in groups of `group` joined by
// `separator`, or bare when `group` is the whole count.
std::optional<Text> GroupedDigits(std::u16string_view code, std::size_t group, char16_t separator)
{
    const std::size_t groups = kDigits / group;
    // One separator fewer than groups: 17 characters for groups of two, 14 for groups of four, 12
    // for bare digits.
    if (code.size() != kDigits + groups - 1)
        return std::nullopt;
    Text digits;
    for (std::size_t i = 0; i < code.size(); ++i) {
        // With groups of two, the separators are at 2, 5, 8, 11 and 14.
        const bool separatorPlace = (i + 1) % (group + 1) == 0;
        if (separatorPlace ? code[i] != separator : !IsHexDigit(code[i]))
            return std::nullopt;
        if (!separatorPlace)
            digits += code[i];
    }
    return digits;
}

}  // namespace

TFieldAffixes FieldAffixes(TBaixaField field)
{
    const detail::Row* row = detail::RowOf(field);
    if (!row)
        return {};
    // For "Latitude: -22." the caption's end is found at 8, so the text from 10 on, "-22.", is
    // kept.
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
        // A row written only when filled drops out here, as Written gets the empty value.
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
    const std::u16string_view before = Trimmed(affixes.Before, IsSpaceOrTab);
    const std::u16string_view after = Trimmed(affixes.After, IsSpaceOrTab);
    const std::u16string_view value = Trimmed(text, IsSpaceOrTab);
    const bool first =
        !before.empty() && value.size() >= before.size() && SameFolded(value.substr(0, before.size()), before);
    // The sizes are compared first because the subtraction is unsigned and would wrap for a value
    // shorter than the fixed text.
    const bool last =
        !after.empty() && value.size() >= after.size() && SameFolded(value.substr(value.size() - after.size()), after);
    if (!first && !last)
        return std::nullopt;
    // The row exists, since a field without one has blank affixes and has already returned. "18,5
    // dBm" in bfLuzPoste gives "Luz Poste: -18,5 dBm dBm".
    return TRepeatedFixedTexts{first ? before : std::u16string_view(), last ? after : std::u16string_view(),
                               detail::RowOf(field)->Line(text)};
}

std::optional<Text> MACFromCode(const Text& code, TCodeFormat format)
{
    if (format != cfOther)
        return std::nullopt;
    const std::u16string_view view = Trimmed(code, detail::IsSpaceTabOrLineBreak);

    // In a single group of 12 no index is a separator's place, so the character passed is never
    // compared.
    std::optional<Text> digits = GroupedDigits(view, kDigits, u'\0');
    for (const char16_t separator : {u'-', u':', u'.'}) {
        for (const std::size_t group : {std::size_t{2}, std::size_t{4}}) {
            if (!digits)
                digits = GroupedDigits(view, group, separator);
        }
    }
    if (!digits)
        return std::nullopt;

    Text mac;
    for (std::size_t i = 0; i < kDigits; ++i) {
        // A dash goes before digits 2, 4, 6, 8 and 10, which makes six pairs.
        if (i > 0 && i % 2 == 0)
            mac += u'-';
        const char16_t c = (*digits)[i];
        mac += (c >= u'a' && c <= u'f') ? static_cast<char16_t>(c - u'a' + u'A') : c;
    }
    return mac;
}

}  // namespace quintaro
