// Which fields of a service-order tab the selected kind of order lets the user
// fill in, and what emptying a whole tab covers.
#pragma once

#include <span>
#include <vector>

#include "baixa.h"
#include "fields.h"

namespace quintaro {

struct TFieldState {
    bool Enabled;  // the user may edit the field
    bool Clear;    // the field's text is to be emptied now
};

struct TFieldRule {
    TBaixaField Field;
    TFieldState State;
};

// One rule per field that `tab` carries, in the tab's order. The caller sets
// every field's enabled state first, then empties those marked Clear. Nothing
// else on the tab (its closing text, its kind) is concerned. No rules for a
// kind that `tab` does not offer.
std::vector<TFieldRule> ApplyServiceKind(TServiceTab tab, TServiceKind kind);

// The fields that emptying `tab` empties; its closing text is emptied with
// them, while enabled states and the selected kind stay as they are.
std::span<const TBaixaField> ClearFields(TServiceTab tab);

}  // namespace quintaro
