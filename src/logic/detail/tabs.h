// Which fields and kinds each tab has, as constants that the logic's own
// compile-time checks can read. The logic's sources alone include this:
// the public headers give the same lists through TabFields and TabKinds.
#pragma once

#include <algorithm>
#include <span>

#include "baixa.h"
#include "fields.h"

namespace quintaro::detail {

inline constexpr TBaixaField kFTTHFields[] = {
    bfTecnico,  bfMatRet,    bfMatUtil, bfPAC, bfPorta, bfLuzPoste, bfLuzInterna, bfLuzSistema,
    bfLatitude, bfLongitude, bfDown1,   bfUp1, bfDown2, bfUp2,      bfMedia,      bfObs,
};
inline constexpr TBaixaField kPACFields[] = {
    bfTecnico, bfMatRet, bfMatUtil, bfPAC,   bfPorta, bfLatitude, bfLongitude,
    bfDown1,   bfUp1,    bfDown2,   bfUp2,   bfMedia, bfObs,
};
inline constexpr TBaixaField kRADIOFields[] = {
    bfTecnico, bfMatRet, bfMatUtil, bfSinal, bfCCQ,   bfLatitude, bfLongitude,
    bfDown1,   bfUp1,    bfDown2,   bfUp2,   bfMedia, bfObs,
};

inline constexpr TServiceKind kEveryKind[] = {skInstMud, skManu, skCanc};
static_assert(std::size(kEveryKind) == kServiceKindCount, "one entry per TServiceKind");

constexpr std::span<const TBaixaField> FieldsOf(TServiceTab tab)
{
    switch (tab) {
    case tabFTTH: return kFTTHFields;
    case tabPAC: return kPACFields;
    case tabRADIO: return kRADIOFields;
    }
    return {};
}

// The FTTH tab offers no skCanc.
constexpr std::span<const TServiceKind> KindsOf(TServiceTab tab)
{
    switch (tab) {
    case tabFTTH: return std::span(kEveryKind).first(2);
    case tabPAC:
    case tabRADIO: return kEveryKind;
    }
    return {};
}

// Iterators, not std::ranges: libc++ 14, the module's, lacks most of those.
constexpr bool Carries(TServiceTab tab, TBaixaField field)
{
    const std::span<const TBaixaField> fields = FieldsOf(tab);
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

constexpr bool Offers(TServiceTab tab, TServiceKind kind)
{
    const std::span<const TServiceKind> kinds = KindsOf(tab);
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace quintaro::detail
