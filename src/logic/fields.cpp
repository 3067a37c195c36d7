/*
 * Resolves a TBaixaField to its text, its name or its place on a tab. The enumerator's value
 * indexes kMembers and kNames directly, so both tables must keep the order of the enum. The tab
 * lists come from tabs.h, which can answer the same questions at compile time.
 */
#include "fields.h"
#include "tabs.h"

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
// The count catches a missing entry but not two swapped ones, which would hand out one field's
// text for another.
static_assert(std::size(kMembers) == kBaixaFieldCount, "one member per TBaixaField");

// Indexed by TBaixaField.
constexpr std::u16string_view kNames[] = {
    u"Tecnico", u"MatRet",     u"MatUtil",    u"PAC",   u"Porta", u"LuzPoste",
    u"LuzInterna", u"LuzSistema", u"Sinal",   u"CCQ",   u"Latitude", u"Longitude",
    u"Down1",   u"Up1",        u"Down2",      u"Up2",   u"Media", u"Obs",
};
static_assert(std::size(kNames) == kBaixaFieldCount, "one name per TBaixaField");
}  // namespace

const Text& FieldText(const TBaixaFields& fields, TBaixaField field)
{
    // The pointer to member selects a text inside the caller's own object. `field` must be below
    // kBaixaFieldCount, since nothing here checks it.
    return fields.*kMembers[field];
}

Text& FieldText(TBaixaFields& fields, TBaixaField field)
{
    return fields.*kMembers[field];
}

std::span<const TBaixaField> TabFields(TServiceTab tab)
{
    return detail::FieldsOf(tab);
}

bool TabCarries(TServiceTab tab, TBaixaField field)
{
    return detail::Carries(tab, field);
}

std::u16string_view FieldName(TBaixaField field)
{
    return kNames[field];
}

}  // namespace quintaro
