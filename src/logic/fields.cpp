#include "logic/fields.h"

#include <iterator>

namespace quintaro {

namespace {
// Indexed by TBaixaField.
constexpr Text TBaixaFields::*kMembers[] = {
    &TBaixaFields::Tecnico,  &TBaixaFields::MatRet,     &TBaixaFields::MatUtil,
    &TBaixaFields::PAC,      &TBaixaFields::Porta,      &TBaixaFields::LuzPoste,
    &TBaixaFields::LuzInterna, &TBaixaFields::LuzSistema, &TBaixaFields::Sinal,
    &TBaixaFields::CCQ,      &TBaixaFields::Latitude,   &TBaixaFields::Longitude,
    &TBaixaFields::Down1,    &TBaixaFields::Up1,        &TBaixaFields::Down2,
    &TBaixaFields::Up2,      &TBaixaFields::Media,      &TBaixaFields::Obs,
};
static_assert(std::size(kMembers) == kBaixaFieldCount, "one member per TBaixaField");
}  // namespace

const Text& FieldText(const TBaixaFields& fields, TBaixaField field)
{
    return fields.*kMembers[field];
}

Text& FieldText(TBaixaFields& fields, TBaixaField field)
{
    return fields.*kMembers[field];
}

}  // namespace quintaro
