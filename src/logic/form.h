// The service-order form's fields as both front ends show them: each
// field's caption, its control on each tab, what a phone offers to type it
// with, and its place on the form. Which tabs carry a field is whether it
// has a control there.
#pragma once

#include <cstdint>
#include <string_view>

#include "baixa.h"
#include "fields.h"
#include "text.h"

namespace quintaro {

// What a phone's keyboard offers for a field: plain text; digits with a
// decimal point; each word capitalized, for a person's name; sentences
// capitalized and spelling help, for prose.
enum TKeyboard : std::uint8_t { kbText, kbNumbers, kbNames, kbProse };
inline constexpr int kKeyboardCount = kbProse + 1;

// The boxes that frame some of a tab's fields under a legend.
enum TFieldGroup : std::uint8_t { fgNone, fgLight, fgCoordinates, fgSpeed };
inline constexpr int kFieldGroupCount = fgSpeed + 1;

struct TFieldFacts {
    std::u16string_view Caption;  // what its label says: "Técnico Responsável"
    // Whether the label adds the degrees that the field's line fixes:
    // "Latitude (-22):".
    bool CaptionShowsDegrees;
    // Its control's name on each tab, indexed by TServiceTab; empty on a tab
    // that does not carry the field.
    std::u16string_view Controls[kServiceTabCount];
    TKeyboard Keyboard;
    bool ReadsCode;  // a code read off a label can fill it
    TFieldGroup Group;
    // Whether it stands beside the field before it, on that field's line of
    // the phone's page, on a tab that carries both; else it starts a line.
    bool BesidePrevious;
};

// Every field's facts, and a blank set for a number that is no field.
const TFieldFacts& FieldFacts(TBaixaField field);

// The field's line on the form, counted from the top in the order of
// TBaixaField; the fields of one line on a tab stand side by side. -1 for a
// number that is no field.
int FormLine(TBaixaField field);

// The field's control on `tab`; empty where `tab` does not carry it.
std::u16string_view ControlName(TBaixaField field, TServiceTab tab);

// The degrees that the field's line fixes, as its label shows them: "-22"
// for Latitude, whose line writes "-22." before the value; empty for a
// field whose label shows none.
std::u16string_view FixedDegrees(TBaixaField field);

// The field's label, as the forms write it: "Técnico Responsável:",
// "Latitude (-22):".
Text FieldLabel(TBaixaField field);

struct TGroupFacts {
    std::u16string_view Legend;
    // Its box's name on each tab, indexed by TServiceTab; empty on a tab
    // without it.
    std::u16string_view Controls[kServiceTabCount];
};

// A blank set for fgNone and a number that is no group.
const TGroupFacts& GroupFacts(TFieldGroup group);

}  // namespace quintaro
