/*
 * Compares the buttons' kinds with the tab's pair by pair; a differing length or order fails.
 */
#include "PageKinds.h"

#include <algorithm>
#include <span>

bool KindsAreTheTabs(quintaro::TServiceTab tab, const TPageKinds& kinds)
{
    const std::span<const quintaro::TServiceKind> offered = quintaro::TabKinds(tab);
    return std::ranges::equal(kinds, offered, {}, &TPageKind::kind);
}
