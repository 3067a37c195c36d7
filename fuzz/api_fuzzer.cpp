// The web app's C interface (web/wasm/logic_api.h), called as a script
// might: any number as a tab, a kind or a list, any field lengths. It must
// answer 0 to a tab it lacks, a kind the tab does not offer and lengths
// that do not add up to the input, and otherwise exactly what the logic
// answers; undefined behaviour anywhere stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "baixa.h"
#include "field_rules.h"
#include "fields.h"
#include "form.h"
#include "form_api.h"
#include "fuzz_input.h"
#include "logic_api.h"
#include "mac.h"
#include "page_aids.h"
#include "paste.h"
#include "read_code.h"

using namespace quintaro;

namespace {

// Ends the process with abort, which the fuzzer records as a crash together with the input that
// led to it. Unlike assert, it still works in a build with NDEBUG.
void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// Mostly the values around the enumerations' range, sometimes any 32 bits.
std::int32_t Number(FuzzInput& in)
{
    // The lowest bit picks the mode and the other seven bits the small value: byte 10 gives 5 % 6
    // - 1 = 4. Exhausted input reads as byte 0, so it gives -1.
    const std::uint8_t mode = in.Byte();
    if ((mode & 1) == 0)
        return (mode >> 1) % 6 - 1;  // -1 to 4
    std::uint32_t value = 0;
    // Builds the value unsigned, first byte highest, so that no shift can overflow a signed type.
    for (int i = 0; i < 4; ++i)
        value = value << 8 | in.Byte();
    // The bits are kept, so the upper half of the range comes out negative: bytes FF FF FF FE give
    // -2.
    return static_cast<std::int32_t>(value);
}

// Tested before a number is cast to TServiceTab, so the C++ functions that give the expected
// answers see only real tabs.
bool IsTab(std::int32_t tab)
{
    return tab >= 0 && tab <= 2;
}

// The kinds each tab offers: the FTTH tab no cancellation.
bool Offers(std::int32_t tab, std::int32_t kind)
{
    return IsTab(tab) && kind >= 0 && kind <= 2 && !(tab == 0 && kind == 2);
}

// Must run before the call that reads the input. The size is in UTF-16 code units, not bytes; an
// empty text still announces size 0 and writes nothing.
void WriteInput(const Text& text)
{
    char16_t* at = quintaro_input(static_cast<std::uint32_t>(text.size()));
    for (char16_t unit : text)
        *at++ = unit;
}

bool ValuesAre(std::uint32_t count, std::span<const TBaixaField> fields)
{
    // Compared first, so that the loop reads no more values than the call said it left.
    if (count != fields.size())
        return false;
    const std::int32_t* values = quintaro_output_values();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (values[i] != fields[i])
            return false;
    }
    return true;
}

bool TextsAre(std::uint32_t count, const std::vector<Text>& texts)
{
    if (count != texts.size())
        return false;
    const std::uint32_t* lengths = quintaro_output_lengths();
    // Where the current text starts: the texts lie end to end with no separator, so lengths 3, 0
    // and 2 start at 0, 3 and 3.
    std::size_t at = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The length is tested first, so a wrong one fails before it is used to read the output.
        if (lengths[i] != texts[i].size() || Text(quintaro_output_text() + at, lengths[i]) != texts[i])
            return false;
        at += lengths[i];
    }
    return true;
}

void TabFieldsCall(FuzzInput& in)
{
    const std::int32_t tab = Number(in);
    const std::uint32_t count = quintaro_tab_fields(tab);
    Check(IsTab(tab) ? ValuesAre(count, TabFields(TServiceTab(tab))) : count == 0);
}

void TabKindsCall(FuzzInput& in)
{
    const std::int32_t tab = Number(in);
    const std::uint32_t count = quintaro_tab_kinds(tab);
    // Counts the kinds matched so far and is also the index of the next value, so the kinds must
    // come in ascending order. Tab 0 must give 0, 1 and a count of 2; a tab out of range must give
    // a count of 0.
    std::uint32_t offered = 0;
    for (std::int32_t kind = 0; kind < kServiceKindCount; ++kind) {
        if (Offers(tab, kind))
            Check(offered < count && quintaro_output_values()[offered++] == kind);
    }
    Check(count == offered);
}

void ClearFieldsCall(FuzzInput& in)
{
    const std::int32_t tab = Number(in);
    const std::uint32_t count = quintaro_clear_fields(tab);
    Check(IsTab(tab) ? ValuesAre(count, ClearFields(TServiceTab(tab))) : count == 0);
}

void ApplyServiceKindCall(FuzzInput& in)
{
    const std::int32_t tab = Number(in);
    const std::int32_t kind = Number(in);
    const std::uint32_t count = quintaro_apply_service_kind(tab, kind);
    if (!Offers(tab, kind)) {
        Check(count == 0);
        return;
    }
    const std::vector<TFieldRule> rules = ApplyServiceKind(TServiceTab(tab), TServiceKind(kind));
    Check(count == rules.size());
    const std::int32_t* values = quintaro_output_values();
    // The count is of rules, but each rule takes three values: the field, whether it is enabled,
    // whether it is cleared. Rule 2 is at values 6 to 8.
    for (std::size_t i = 0; i < rules.size(); ++i) {
        Check(values[3 * i] == rules[i].Field && values[3 * i + 1] == rules[i].State.Enabled &&
              values[3 * i + 2] == rules[i].State.Clear);
    }
}

void ComposeCall(FuzzInput& in)
{
    const std::int32_t tab = Number(in);
    const std::int32_t kind = Number(in);
    TBaixaFields fields;
    Text joined;
    // Fetched before WriteInput but written through after it, so the address must stay good across
    // the call to quintaro_input.
    std::uint32_t* lengths = quintaro_input_lengths();
    std::uint32_t given[kBaixaFieldCount];
    for (int field = 0; field < kBaixaFieldCount; ++field) {
        Text& text = FieldText(fields, TBaixaField(field));
        text = in.NextText();
        joined += text;
        given[field] = static_cast<std::uint32_t>(text.size());
    }
    // Now and then one length is any number, as a faulty script might give.
    bool addsUp = true;
    if (in.Byte() % 4 == 0) {
        const auto field = static_cast<std::size_t>(in.Byte() % kBaixaFieldCount);
        // A negative number becomes a huge length, -1 being 4294967295, which tries the
        // interface's sum for wrap-around.
        const auto length = static_cast<std::uint32_t>(Number(in));
        // Only one length changes, so the total still fits the input exactly when the new length
        // equals the old one, which can happen by chance.
        addsUp = length == given[field];
        given[field] = length;
    }
    WriteInput(joined);
    for (int field = 0; field < kBaixaFieldCount; ++field)
        lengths[field] = given[field];
    const std::uint32_t count = quintaro_compose_baixa(tab, kind);
    if (!Offers(tab, kind) || !addsUp)
        Check(count == 0);
    else
        Check(TextsAre(count, ComposeBaixa(TServiceTab(tab), TServiceKind(kind), fields)));
}

void TextCall(FuzzInput& in, bool mac)
{
    const Text text = in.NextText();
    WriteInput(text);
    // The answer is a single text, so the call returns its length in code units instead of a
    // count.
    const std::uint32_t length = mac ? quintaro_convert_mac() : quintaro_pasted_line();
    Check(Text(quintaro_output_text(), length) == (mac ? ConvertMAC(text) : PastedLine(text)));
}

// Numbers 1 to 4 are the retail formats; any other is cfOther.
void CodeCall(FuzzInput& in)
{
    const std::int32_t number = Number(in);
    // The interface gets the raw number, while the expected answer uses this format; 0, -1 or 5
    // must therefore behave as cfOther.
    const TCodeFormat format = number >= 1 && number <= 4 ? TCodeFormat(number) : cfOther;
    const Text code = in.NextText();
    WriteInput(code);
    std::uint32_t length = quintaro_mac_from_code(number);
    // A length cannot tell "no MAC" from an empty text, so both are expected as length 0.
    Check(Text(quintaro_output_text(), length) == MACFromCode(code, format).value_or(Text()));
    // The input is not written again, so the call before must have left it intact.
    length = quintaro_printed_code(number);
    Check(Text(quintaro_output_text(), length) == PrintedCode(format, code));
}

void FieldCall(FuzzInput& in)
{
    // Number's small values spread over the fields and a little past them.
    const std::int32_t number = Number(in);
    // -1 gives -4 to -1 and 4 gives 16 to 19; a number outside that range is used unchanged, so
    // the multiplication cannot overflow.
    const std::int32_t field = number >= -1 && number <= 4 ? number * 4 + in.Byte() % 4 : number;
    const Text text = in.NextText();
    WriteInput(text);
    const bool exists = field >= 0 && field < kBaixaFieldCount;
    const std::optional<TRepeatedFixedTexts> repeated =
        exists ? RepeatedFixedTexts(TBaixaField(field), text) : std::nullopt;
    // Stays empty for an unknown field or a text without the repetition, and then the count must
    // be 0.
    std::vector<Text> texts;
    if (repeated)
        texts = {Text(repeated->Before), Text(repeated->After), repeated->Line};
    Check(TextsAre(quintaro_repeated_fixed_texts(field), texts));
    // Called only after the previous answer was compared, because each call overwrites the output.
    const std::uint32_t count = quintaro_field_affixes(field);
    if (!exists) {
        Check(count == 0 && quintaro_field_facts(field) == 0);
        return;
    }
    const TFieldAffixes affixes = FieldAffixes(TBaixaField(field));
    Check(TextsAre(count, {Text(affixes.Before), Text(affixes.After)}));

    const TFieldFacts& facts = FieldFacts(TBaixaField(field));
    Check(TextsAre(quintaro_field_facts(field),
                   {Text(facts.Caption), FieldLabel(TBaixaField(field)), Text(FixedDegrees(TBaixaField(field))),
                    Text(facts.Controls[tabFTTH]), Text(facts.Controls[tabPAC]), Text(facts.Controls[tabRADIO])}));
    // Besides its six texts, the same call leaves four numbers, the last of them the field's line
    // on the form.
    Check(quintaro_output_values_count() == 4 && quintaro_output_values()[3] == FormLine(TBaixaField(field)));
    // One legend and one text for each tab; the legend comes first, so it is read from the start
    // of the output.
    if (facts.Group != fgNone)
        Check(quintaro_group_facts(facts.Group) == 1 + kServiceTabCount &&
              Text(quintaro_output_text(), GroupFacts(facts.Group).Legend.size()) == GroupFacts(facts.Group).Legend);
}

void NamesCall(FuzzInput& in)
{
    const std::int32_t list = Number(in);
    const std::uint32_t count = quintaro_names(list);
    if (list < 0 || list > 3) {
        Check(count == 0);
        return;
    }
    Check(count == (list == 2 ? kBaixaFieldCount : list == 3 ? 4 : 3));
    if (list == 2) {
        std::vector<Text> names;
        for (int field = 0; field < kBaixaFieldCount; ++field)
            names.emplace_back(FieldName(TBaixaField(field)));
        Check(TextsAre(count, names));
    }
    // Takes the same number but has only lists 0 and 1, so 2 and 3 must give 0. It runs last
    // because it replaces the names just compared.
    Check(quintaro_form_names(list) == std::uint32_t(list == 0 ? kKeyboardCount : list == 1 ? kFieldGroupCount : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    // A few calls in a row: each answer replaces the one before.
    for (int call = 0; call < 16 && !in.AtEnd(); ++call) {
        // The end of the input is tested only between calls; a call cut short goes on with zero
        // bytes and empty texts, which are valid cases too.
        switch (in.Byte() % 10) {
        case 0: TabFieldsCall(in); break;
        case 1: ClearFieldsCall(in); break;
        case 2: ApplyServiceKindCall(in); break;
        case 3: ComposeCall(in); break;
        case 4: TextCall(in, true); break;
        case 5: TextCall(in, false); break;
        case 6: NamesCall(in); break;
        case 7: CodeCall(in); break;
        case 8: FieldCall(in); break;
        case 9: TabKindsCall(in); break;
        }
    }
    return 0;
}
