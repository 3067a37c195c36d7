// A service-order page's kind buttons, by the kind each selects.
#pragma once

#include <vector>

#include "baixa.h"

class QRadioButton;

struct TPageKind {
    quintaro::TServiceKind kind;
    QRadioButton* button;
};

// In the form's order.
using TPageKinds = std::vector<TPageKind>;

// Whether the buttons select exactly the kinds that `tab` offers, in its
// order: a form with a button too many would let the user pick a kind the
// logic answers with nothing, one too few would hide a kind.
bool KindsAreTheTabs(quintaro::TServiceTab tab, const TPageKinds& kinds);
