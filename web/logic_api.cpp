// The form logic as the page's script calls it: plain functions over numbers
// and UTF-16 buffers in the module's memory, so that the script needs no
// glue beyond copying code units in and out.
//
// Lists of texts cross as one buffer holding them end to end plus one length
// per text. The script writes its arguments into the input buffers, calls a
// function, and reads the answer from the output buffers before the next
// call, which replaces them.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "baixa.h"
#include "field_rules.h"
#include "fields.h"
#include "mac.h"
#include "paste.h"

#define QUINTARO_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

using namespace quintaro;

Text input;
std::array<std::uint32_t, kBaixaFieldCount> inputLengths;

Text outputText;
std::vector<std::uint32_t> outputLengths;
std::vector<std::int32_t> outputValues;

void SetOutputTexts(std::span<const Text> texts)
{
    outputText.clear();
    outputLengths.clear();
    for (const Text& text : texts) {
        outputText += text;
        outputLengths.push_back(static_cast<std::uint32_t>(text.size()));
    }
}

std::uint32_t SetOutputText(Text text)
{
    outputText = std::move(text);
    return static_cast<std::uint32_t>(outputText.size());
}

// The names the page uses for the values of the logic's enumerations, in the
// order of their values, so that the page never depends on that order.
struct NamedValue {
    std::u16string_view Name;
    std::int32_t Value;
};
constexpr NamedValue kTabNames[] = {{u"tabFTTH", tabFTTH}, {u"tabPAC", tabPAC}, {u"tabRADIO", tabRADIO}};
constexpr NamedValue kKindNames[] = {{u"skInstMud", skInstMud}, {u"skManu", skManu}, {u"skCanc", skCanc}};
constexpr NamedValue kFieldNames[] = {
    {u"Tecnico", bfTecnico},       {u"MatRet", bfMatRet},       {u"MatUtil", bfMatUtil},
    {u"PAC", bfPAC},               {u"Porta", bfPorta},         {u"LuzPoste", bfLuzPoste},
    {u"LuzInterna", bfLuzInterna}, {u"LuzSistema", bfLuzSistema}, {u"Sinal", bfSinal},
    {u"CCQ", bfCCQ},               {u"Latitude", bfLatitude},   {u"Longitude", bfLongitude},
    {u"Down1", bfDown1},           {u"Up1", bfUp1},             {u"Down2", bfDown2},
    {u"Up2", bfUp2},               {u"Media", bfMedia},         {u"Obs", bfObs},
};
static_assert(std::size(kFieldNames) == kBaixaFieldCount, "every field of TBaixaFields is named");

void SetOutputFields(std::span<const TBaixaField> fields)
{
    outputValues.assign(fields.begin(), fields.end());
}

}  // namespace

// Room for `units` code units of input; the pointer is valid until the next
// call that takes input.
QUINTARO_EXPORT(quintaro_input) char16_t* quintaro_input(std::uint32_t units)
{
    input.assign(units, u'\0');
    return input.data();
}

// One length per field of TBaixaFields, in its order, for ComposeBaixa.
QUINTARO_EXPORT(quintaro_input_lengths) std::uint32_t* quintaro_input_lengths()
{
    return inputLengths.data();
}

QUINTARO_EXPORT(quintaro_output_text) const char16_t* quintaro_output_text()
{
    return outputText.data();
}

QUINTARO_EXPORT(quintaro_output_lengths) const std::uint32_t* quintaro_output_lengths()
{
    return outputLengths.data();
}

QUINTARO_EXPORT(quintaro_output_values) const std::int32_t* quintaro_output_values()
{
    return outputValues.data();
}

// The names of list 0 (tabs), 1 (kinds) or 2 (fields) as output texts, their
// values as output values; returns how many.
QUINTARO_EXPORT(quintaro_names) std::uint32_t quintaro_names(std::int32_t list)
{
    std::span<const NamedValue> named;
    switch (list) {
    case 0: named = kTabNames; break;
    case 1: named = kKindNames; break;
    case 2: named = kFieldNames; break;
    default: break;
    }
    outputText.clear();
    outputLengths.clear();
    outputValues.clear();
    for (const NamedValue& each : named) {
        outputText += each.Name;
        outputLengths.push_back(static_cast<std::uint32_t>(each.Name.size()));
        outputValues.push_back(each.Value);
    }
    return static_cast<std::uint32_t>(named.size());
}

// The input holds every field of TBaixaFields end to end, with their lengths
// in quintaro_input_lengths; the lines come out as output texts.
QUINTARO_EXPORT(quintaro_compose_baixa) std::uint32_t quintaro_compose_baixa(std::int32_t tab, std::int32_t kind)
{
    TBaixaFields fields;
    std::size_t at = 0;
    for (int field = 0; field < kBaixaFieldCount; ++field) {
        FieldText(fields, static_cast<TBaixaField>(field)) = input.substr(at, inputLengths[field]);
        at += inputLengths[field];
    }
    const std::vector<Text> lines =
        ComposeBaixa(static_cast<TServiceTab>(tab), static_cast<TServiceKind>(kind), fields);
    SetOutputTexts(lines);
    return static_cast<std::uint32_t>(lines.size());
}

// The fields `tab` carries as output values; returns how many.
QUINTARO_EXPORT(quintaro_tab_fields) std::uint32_t quintaro_tab_fields(std::int32_t tab)
{
    SetOutputFields(TabFields(static_cast<TServiceTab>(tab)));
    return static_cast<std::uint32_t>(outputValues.size());
}

// One rule per field as three output values: field, enabled, clear.
QUINTARO_EXPORT(quintaro_apply_service_kind) std::uint32_t quintaro_apply_service_kind(std::int32_t tab, std::int32_t kind)
{
    const std::vector<TFieldRule> rules =
        ApplyServiceKind(static_cast<TServiceTab>(tab), static_cast<TServiceKind>(kind));
    outputValues.clear();
    for (const TFieldRule& rule : rules) {
        outputValues.push_back(rule.Field);
        outputValues.push_back(rule.State.Enabled);
        outputValues.push_back(rule.State.Clear);
    }
    return static_cast<std::uint32_t>(rules.size());
}

// The fields that emptying `tab` empties, as output values; returns how many.
QUINTARO_EXPORT(quintaro_clear_fields) std::uint32_t quintaro_clear_fields(std::int32_t tab)
{
    SetOutputFields(ClearFields(static_cast<TServiceTab>(tab)));
    return static_cast<std::uint32_t>(outputValues.size());
}

// The whole input rewritten, as the output text; returns its length.
QUINTARO_EXPORT(quintaro_convert_mac) std::uint32_t quintaro_convert_mac()
{
    return SetOutputText(ConvertMAC(input));
}

QUINTARO_EXPORT(quintaro_pasted_line) std::uint32_t quintaro_pasted_line()
{
    return SetOutputText(PastedLine(input));
}
