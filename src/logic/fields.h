// Which fields each service-order tab carries, and how to reach a field's text
// by its identifier.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string_view>

#include "baixa.h"

namespace quintaro {

// One value per member of TBaixaFields, in the same order, so that a tab's
// fields can be listed, looped over and matched to controls.
enum TBaixaField : std::uint8_t {
    bfTecnico,
    bfMatRet,
    bfMatUtil,
    bfPAC,
    bfPorta,
    bfLuzPoste,
    bfLuzInterna,
    bfLuzSistema,
    bfSinal,
    bfCCQ,
    bfLatitude,
    bfLongitude,
    bfDown1,
    bfUp1,
    bfDown2,
    bfUp2,
    bfMedia,
    bfObs,
};

inline constexpr int kBaixaFieldCount = bfObs + 1;
// A member added to TBaixaFields after Obs, with its value after bfObs,
// would otherwise be left out of every table sized by the count.
static_assert(sizeof(TBaixaFields) == kBaixaFieldCount * sizeof(Text), "bfObs is the last field");

// The fields that `tab` carries, in the order of TBaixaField.
std::span<const TBaixaField> TabFields(TServiceTab tab);

bool TabCarries(TServiceTab tab, TBaixaField field);

const Text& FieldText(const TBaixaFields& fields, TBaixaField field);
Text& FieldText(TBaixaFields& fields, TBaixaField field);

// The field's name as its member of TBaixaFields is spelt: "Tecnico", "MatRet".
std::u16string_view FieldName(TBaixaField field);

// Writes the field's name, as a test's message shows it ("Latitude"), or its
// number for one that is no field ("TBaixaField(18)").
std::ostream& operator<<(std::ostream& out, TBaixaField field);

}  // namespace quintaro
