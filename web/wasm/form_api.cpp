// The calls of form_api.h over the logic's description of the form.
#include "form_api.h"

#include <iterator>
#include <string_view>
#include <vector>

#include "baixa.h"
#include "fields.h"
#include "form.h"
#include "output.h"

namespace {

using namespace quintaro;

struct NamedValue {
    std::u16string_view Name;
    std::int32_t Value;
};
constexpr NamedValue kKeyboardNames[] = {
    {u"kbText", kbText}, {u"kbNumbers", kbNumbers}, {u"kbNames", kbNames}, {u"kbProse", kbProse}};
// Ties the table's length to the enumeration's count, so changing one without the other stops the
// build; which names are listed is not checked.
static_assert(std::size(kKeyboardNames) == kKeyboardCount, "one name per TKeyboard");
constexpr NamedValue kGroupNames[] = {
    {u"fgNone", fgNone}, {u"fgLight", fgLight}, {u"fgCoordinates", fgCoordinates}, {u"fgSpeed", fgSpeed}};
static_assert(std::size(kGroupNames) == kFieldGroupCount, "one name per TFieldGroup");

// Replaces all three output buffers, so values left out come out empty instead of staying from the
// last call. The count returned is of texts alone: a field's six texts and four values answer 6.
std::uint32_t Answer(std::span<const Text> texts, std::span<const std::int32_t> values = {})
{
    api::SetOutput(texts, values);
    return static_cast<std::uint32_t>(texts.size());
}

}  // namespace

std::uint32_t quintaro_form_names(std::int32_t list)
{
    std::vector<Text> names;
    std::vector<std::int32_t> values;
    // The spans give the branches one type. A list other than 0 or 1 takes the empty one, so the
    // loop adds nothing and the answer is 0.
    const std::span<const NamedValue> named = list == 0   ? std::span<const NamedValue>(kKeyboardNames)
                                              : list == 1 ? std::span<const NamedValue>(kGroupNames)
                                                          : std::span<const NamedValue>();
    for (const NamedValue& each : named) {
        names.emplace_back(each.Name);
        values.push_back(each.Value);
    }
    return Answer(names, values);
}

std::uint32_t quintaro_field_facts(std::int32_t field)
{
    // Tested before the cast, since the number picks the facts to read; a refusal also empties the
    // buffers.
    if (field < 0 || field >= kBaixaFieldCount)
        return Answer({});
    const auto baixaField = static_cast<TBaixaField>(field);
    const TFieldFacts& facts = FieldFacts(baixaField);
    // The reader tells these texts apart by position alone: 0 to 2 are caption, label and degrees,
    // 3 to 5 the controls in the order of the tabs.
    const Text texts[] = {Text(facts.Caption),           FieldLabel(baixaField),       Text(FixedDegrees(baixaField)),
                          Text(facts.Controls[tabFTTH]), Text(facts.Controls[tabPAC]), Text(facts.Controls[tabRADIO])};
    static_assert(std::size(texts) == 3 + kServiceTabCount, "every tab's control");
    const std::int32_t values[] = {facts.Keyboard, facts.ReadsCode, facts.Group, FormLine(baixaField)};
    return Answer(texts, values);
}

std::uint32_t quintaro_group_facts(std::int32_t group)
{
    // fgNone has a name in quintaro_form_names but is refused here, hence <= where the fields are
    // tested with <.
    if (group <= fgNone || group >= kFieldGroupCount)
        return Answer({});
    const TGroupFacts& facts = GroupFacts(static_cast<TFieldGroup>(group));
    const Text texts[] = {Text(facts.Legend), Text(facts.Controls[tabFTTH]), Text(facts.Controls[tabPAC]),
                          Text(facts.Controls[tabRADIO])};
    static_assert(std::size(texts) == 1 + kServiceTabCount, "every tab's box");
    return Answer(texts);
}
