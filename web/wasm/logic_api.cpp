// The C interface of logic_api.h over the form logic.
#include "logic_api.h"

#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "baixa.h"
#include "field_rules.h"
#include "fields.h"
#include "mac.h"
#include "output.h"
#include "page_aids.h"
#include "paste.h"
#include "position.h"
#include "read_code.h"

namespace {

using namespace quintaro;

Text input;
// Keeps its contents between calls, so before each quintaro_compose_baixa every entry has to fit
// the new input, with 0 for an empty field. The size is fixed, so the address handed to the script
// stays the same.
std::array<std::uint32_t, kBaixaFieldCount> inputLengths;

// One answer at a time, shared by the calls below. Filling a buffer may move it, so its address
// has to be asked for after the call that answers, not before.
Text outputText;
std::vector<std::uint32_t> outputLengths;
std::vector<std::int32_t> outputValues;

void ClearOutput()
{
    outputText.clear();
    outputLengths.clear();
    outputValues.clear();
}

// The texts must not lie in the output buffers, which are emptied before they are read. Nothing
// separates the texts: "ab", "" and "c" become "abc" with the lengths 2, 0 and 1.
void SetOutputTexts(std::span<const Text> texts)
{
    ClearOutput();
    for (const Text& text : texts) {
        outputText += text;
        outputLengths.push_back(static_cast<std::uint32_t>(text.size()));
    }
}

// Leaves outputLengths empty, as the length of a single text is the return value.
std::uint32_t SetOutputText(Text text)
{
    ClearOutput();
    outputText = std::move(text);
    return static_cast<std::uint32_t>(outputText.size());
}

// Copies the fields as plain numbers, so the span need only last for the call.
void SetOutputFields(std::span<const TBaixaField> fields)
{
    ClearOutput();
    outputValues.assign(fields.begin(), fields.end());
}

// The names the page uses for the values of the logic's enumerations, so
// that the page never depends on their order. Fields are named by the logic.
struct NamedValue {
    std::u16string_view Name;
    std::int32_t Value;
};
constexpr NamedValue kTabNames[] = {{u"tabFTTH", tabFTTH}, {u"tabPAC", tabPAC}, {u"tabRADIO", tabRADIO}};
static_assert(std::size(kTabNames) == kServiceTabCount, "one name per TServiceTab");
constexpr NamedValue kKindNames[] = {{u"skInstMud", skInstMud}, {u"skManu", skManu}, {u"skCanc", skCanc}};
static_assert(std::size(kKindNames) == kServiceKindCount, "one name per TServiceKind");
// The retail formats, as the page's decoder names them; it names any
// other format as it likes, and the logic takes it for cfOther.
constexpr NamedValue kCodeFormatNames[] = {
    {u"EAN8", cfEAN8}, {u"EAN13", cfEAN13}, {u"UPCA", cfUPCA}, {u"UPCE", cfUPCE}};

// A number from the script as a tab, if there is such a tab: the logic's
// tables are indexed by it.
std::optional<TServiceTab> Tab(std::int32_t value)
{
    if (value < 0 || value >= kServiceTabCount)
        return std::nullopt;
    return static_cast<TServiceTab>(value);
}

// A number as a kind that `tab` offers: ComposeBaixa takes no other.
std::optional<TServiceKind> Kind(TServiceTab tab, std::int32_t value)
{
    // The range is tested first, so that TabOffers is asked only about a kind that exists.
    if (value < 0 || value >= kServiceKindCount || !TabOffers(tab, static_cast<TServiceKind>(value)))
        return std::nullopt;
    return static_cast<TServiceKind>(value);
}

// Looks the number up rather than testing a range, so the named formats need not have neighbouring
// values. No number is refused.
TCodeFormat CodeFormat(std::int32_t value)
{
    for (const NamedValue& each : kCodeFormatNames) {
        if (each.Value == value)
            return static_cast<TCodeFormat>(value);
    }
    return cfOther;
}

std::optional<TBaixaField> Field(std::int32_t value)
{
    if (value < 0 || value >= kBaixaFieldCount)
        return std::nullopt;
    return static_cast<TBaixaField>(value);
}

}  // namespace

void quintaro::api::SetOutput(std::span<const Text> texts, std::span<const std::int32_t> values)
{
    SetOutputTexts(texts);
    // Has to follow SetOutputTexts, which empties outputValues as well.
    outputValues.assign(values.begin(), values.end());
}

char16_t* quintaro_input(std::uint32_t units)
{
    if (units > kInputUnitsMax) {
        // Drops the earlier input too, so that a call made in spite of the null answer works on an
        // empty text and not on the last one.
        input.clear();
        return nullptr;
    }
    // May move the buffer, so a pointer from an earlier call must not be written through again.
    input.assign(units, u'\0');
    return input.data();
}

std::uint32_t quintaro_input_units_max()
{
    return kInputUnitsMax;
}

std::uint32_t* quintaro_input_lengths()
{
    return inputLengths.data();
}

const char16_t* quintaro_output_text()
{
    return outputText.data();
}

const std::uint32_t* quintaro_output_lengths()
{
    return outputLengths.data();
}

const std::int32_t* quintaro_output_values()
{
    return outputValues.data();
}

// Needed where the return value counts something else: quintaro_compose_baixa returns lines, and
// quintaro_apply_service_kind returns rules of three values each.
std::uint32_t quintaro_output_values_count()
{
    return static_cast<std::uint32_t>(outputValues.size());
}

std::uint32_t quintaro_names(std::int32_t list)
{
    ClearOutput();
    const auto add = [](std::u16string_view name, std::int32_t value) {
        outputText += name;
        outputLengths.push_back(static_cast<std::uint32_t>(name.size()));
        outputValues.push_back(value);
    };
    switch (list) {
    case 0:
        for (const NamedValue& each : kTabNames)
            add(each.Name, each.Value);
        break;
    case 1:
        for (const NamedValue& each : kKindNames)
            add(each.Name, each.Value);
        break;
    case 2:
        // A field's value is also its place in inputLengths, so the script can use it as the index
        // there.
        for (int field = 0; field < kBaixaFieldCount; ++field)
            add(FieldName(static_cast<TBaixaField>(field)), field);
        break;
    case 3:
        for (const NamedValue& each : kCodeFormatNames)
            add(each.Name, each.Value);
        break;
    default: break;
    }
    // Each name adds exactly one value, so this counts the names too; an unknown list gives 0.
    return static_cast<std::uint32_t>(outputValues.size());
}

std::uint32_t quintaro_compose_baixa(std::int32_t tab, std::int32_t kind)
{
    ClearOutput();
    const std::optional<TServiceTab> serviceTab = Tab(tab);
    // The kind is judged only once the tab is known to exist, because the tab decides which kinds
    // are offered.
    const std::optional<TServiceKind> serviceKind = serviceTab ? Kind(*serviceTab, kind) : std::nullopt;
    // Lengths summed wide, so that no set of them wraps round to fit.
    std::uint64_t total = 0;
    for (std::uint32_t length : inputLengths)
        total += length;
    // The lengths must cover the input exactly, which keeps the start of each substr below within
    // the text. The output was emptied above, so a refusal leaves no lines of an earlier call.
    if (!serviceKind || total != input.size())
        return 0;
    TBaixaFields fields;
    std::size_t at = 0;
    // With the lengths 3, 0, 2 and then zeros over five units, the first field takes units 0 to 2,
    // the second is empty and the third takes 3 and 4. The rest start at 5, the very end, where
    // substr still gives an empty text.
    for (int field = 0; field < kBaixaFieldCount; ++field) {
        FieldText(fields, static_cast<TBaixaField>(field)) = input.substr(at, inputLengths[field]);
        at += inputLengths[field];
    }
    const std::vector<Text> lines = ComposeBaixa(*serviceTab, *serviceKind, fields);
    SetOutputTexts(lines);
    const std::vector<TBaixaField> empty = FieldsWrittenEmpty(*serviceTab, *serviceKind, fields);
    // Set after the lines, since SetOutputTexts would empty it.
    outputValues.assign(empty.begin(), empty.end());
    return static_cast<std::uint32_t>(lines.size());
}

std::uint32_t quintaro_tab_fields(std::int32_t tab)
{
    const std::optional<TServiceTab> serviceTab = Tab(tab);
    // An unknown tab answers with no values and 0, not with an error of its own.
    SetOutputFields(serviceTab ? TabFields(*serviceTab) : std::span<const TBaixaField>());
    return static_cast<std::uint32_t>(outputValues.size());
}

std::uint32_t quintaro_tab_kinds(std::int32_t tab)
{
    ClearOutput();
    const std::optional<TServiceTab> serviceTab = Tab(tab);
    if (serviceTab)
        outputValues.assign(TabKinds(*serviceTab).begin(), TabKinds(*serviceTab).end());
    return static_cast<std::uint32_t>(outputValues.size());
}

std::uint32_t quintaro_apply_service_kind(std::int32_t tab, std::int32_t kind)
{
    ClearOutput();
    const std::optional<TServiceTab> serviceTab = Tab(tab);
    const std::optional<TServiceKind> serviceKind = serviceTab ? Kind(*serviceTab, kind) : std::nullopt;
    if (!serviceKind)
        return 0;
    const std::vector<TFieldRule> rules = ApplyServiceKind(*serviceTab, *serviceKind);
    // Rule i fills the values 3i to 3i + 2, so two rules give six values and the answer 2.
    for (const TFieldRule& rule : rules) {
        outputValues.push_back(rule.Field);
        outputValues.push_back(rule.State.Enabled);
        outputValues.push_back(rule.State.Clear);
    }
    return static_cast<std::uint32_t>(rules.size());
}

std::uint32_t quintaro_fields_left_out(std::int32_t tab, std::int32_t kind)
{
    const std::optional<TServiceTab> serviceTab = Tab(tab);
    const std::optional<TServiceKind> serviceKind = serviceTab ? Kind(*serviceTab, kind) : std::nullopt;
    // The vector is a temporary that lasts until this statement ends, long enough for
    // SetOutputFields to copy it.
    SetOutputFields(serviceKind ? FieldsLeftOutOfText(*serviceTab, *serviceKind) : std::vector<TBaixaField>());
    return static_cast<std::uint32_t>(outputValues.size());
}

std::uint32_t quintaro_clear_fields(std::int32_t tab)
{
    const std::optional<TServiceTab> serviceTab = Tab(tab);
    SetOutputFields(serviceTab ? ClearFields(*serviceTab) : std::span<const TBaixaField>());
    return static_cast<std::uint32_t>(outputValues.size());
}

std::uint32_t quintaro_convert_mac()
{
    return SetOutputText(ConvertMAC(input));
}

std::uint32_t quintaro_pasted_line()
{
    return SetOutputText(PastedLine(input));
}

std::uint32_t quintaro_printed_code(std::int32_t format)
{
    return SetOutputText(PrintedCode(CodeFormat(format), input));
}

std::uint32_t quintaro_mac_from_code(std::int32_t format)
{
    // Where no MAC comes of the code, the script gets an empty text and the length 0.
    return SetOutputText(MACFromCode(input, CodeFormat(format)).value_or(Text()));
}

std::uint32_t quintaro_field_affixes(std::int32_t field)
{
    const std::optional<TBaixaField> baixaField = Field(field);
    // The answer 0 means that there is no such field; one whose affixes are both empty still
    // answers 2, with two lengths of 0.
    if (!baixaField) {
        SetOutputTexts({});
        return 0;
    }
    const TFieldAffixes affixes = FieldAffixes(*baixaField);
    const Text texts[] = {Text(affixes.Before), Text(affixes.After)};
    SetOutputTexts(texts);
    return 2;
}

std::uint32_t quintaro_repeated_fixed_texts(std::int32_t field)
{
    const std::optional<TBaixaField> baixaField = Field(field);
    const std::optional<TRepeatedFixedTexts> repeated =
        baixaField ? RepeatedFixedTexts(*baixaField, input) : std::nullopt;
    // The answer 0 stands both for an unknown field and for an input in which nothing is repeated.
    if (!repeated) {
        SetOutputTexts({});
        return 0;
    }
    const Text texts[] = {Text(repeated->Before), Text(repeated->After), repeated->Line};
    SetOutputTexts(texts);
    return 3;
}

std::uint32_t quintaro_position_digits(double latitude, double longitude)
{
    const std::optional<TPositionDigits> digits = PositionDigits(latitude, longitude);
    if (!digits) {
        SetOutputTexts({});
        return 0;
    }
    // Latitude comes first, and only the two output lengths show where it ends and the longitude
    // begins.
    const Text texts[] = {digits->Latitude, digits->Longitude};
    SetOutputTexts(texts);
    return 2;
}
