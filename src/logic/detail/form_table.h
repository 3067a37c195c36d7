// The form's fields, one entry per field: what form.h gives of each, and the
// member of TBaixaFields that holds its text. The logic's sources alone
// include this; tabs.h reads which tabs carry each field from it.
#pragma once

#include <iterator>
#include <string_view>

#include "baixa.h"
#include "fields.h"
#include "form.h"

namespace quintaro::detail {

struct FieldEntry {
    TBaixaField Field;
    std::u16string_view Name;  // as the member is spelt
    Text TBaixaFields::*Member;
    TFieldFacts Facts;
};

// Indexed by TBaixaField.
// clang-format off
inline constexpr FieldEntry kFieldTable[] = {
    //  field         name            member                       caption                degrees  FTTH               PAC               RÁDIO            keyboard   code   group          beside the one before
    {bfTecnico,    u"Tecnico",    &TBaixaFields::Tecnico,    {u"Técnico Responsável", false, {u"edtTecnico",    u"edtTecnico2",   u"edtTecnico3"},   kbNames,   false, fgNone,        false}},
    {bfMatRet,     u"MatRet",     &TBaixaFields::MatRet,     {u"Material Retirado",   false, {u"edtMatRet",     u"edtMatRet2",    u"edtMatRet3"},    kbText,    true,  fgNone,        false}},
    {bfMatUtil,    u"MatUtil",    &TBaixaFields::MatUtil,    {u"Material Utilizado",  false, {u"edtMatUtil",    u"edtMatUtil2",   u"edtMatUtil3"},   kbText,    true,  fgNone,        false}},
    {bfPAC,        u"PAC",        &TBaixaFields::PAC,        {u"PAC",                 false, {u"edtPAC",        u"edtPAC2",       u""},              kbText,    false, fgNone,        false}},
    {bfPorta,      u"Porta",      &TBaixaFields::Porta,      {u"Porta",               false, {u"edtPorta",      u"edtPorta2",     u""},              kbNumbers, false, fgNone,        true}},
    {bfLuzPoste,   u"LuzPoste",   &TBaixaFields::LuzPoste,   {u"Luz Poste",           false, {u"edtLuzPoste",   u"",              u""},              kbNumbers, false, fgLight,       false}},
    {bfLuzInterna, u"LuzInterna", &TBaixaFields::LuzInterna, {u"Luz Interna",         false, {u"edtLuzInterna", u"",              u""},              kbNumbers, false, fgLight,       false}},
    {bfLuzSistema, u"LuzSistema", &TBaixaFields::LuzSistema, {u"Luz Sistema",         false, {u"edtLuzSistema", u"",              u""},              kbNumbers, false, fgLight,       false}},
    // Sinal is typed with its minus sign, which iOS's numeric keypads lack.
    {bfSinal,      u"Sinal",      &TBaixaFields::Sinal,      {u"Sinal",               false, {u"",              u"",              u"edtSinal"},      kbText,    false, fgNone,        false}},
    {bfCCQ,        u"CCQ",        &TBaixaFields::CCQ,        {u"CCQ",                 false, {u"",              u"",              u"edtCCQ"},        kbNumbers, false, fgNone,        true}},
    {bfLatitude,   u"Latitude",   &TBaixaFields::Latitude,   {u"Latitude",            true,  {u"edtLatitude",   u"edtLatitude2",  u"edtLatitude3"},  kbNumbers, false, fgCoordinates, false}},
    {bfLongitude,  u"Longitude",  &TBaixaFields::Longitude,  {u"Longitude",           true,  {u"edtLongitude",  u"edtLongitude2", u"edtLongitude3"}, kbNumbers, false, fgCoordinates, true}},
    {bfDown1,      u"Down1",      &TBaixaFields::Down1,      {u"Download 1",          false, {u"edtDown1",      u"edtDown3",      u"edtDown5"},      kbNumbers, false, fgSpeed,       false}},
    {bfUp1,        u"Up1",        &TBaixaFields::Up1,        {u"Upload 1",            false, {u"edtUp1",        u"edtUp3",        u"edtUp5"},        kbNumbers, false, fgSpeed,       true}},
    {bfDown2,      u"Down2",      &TBaixaFields::Down2,      {u"Download 2",          false, {u"edtDown2",      u"edtDown4",      u"edtDown6"},      kbNumbers, false, fgSpeed,       false}},
    {bfUp2,        u"Up2",        &TBaixaFields::Up2,        {u"Upload 2",            false, {u"edtUp2",        u"edtUp4",        u"edtUp6"},        kbNumbers, false, fgSpeed,       true}},
    {bfMedia,      u"Media",      &TBaixaFields::Media,      {u"Média",               false, {u"edtMedia",      u"edtMedia2",     u"edtMedia3"},     kbNumbers, false, fgSpeed,       false}},
    {bfObs,        u"Obs",        &TBaixaFields::Obs,        {u"Observações",         false, {u"edtObs",        u"edtObs2",       u"edtObs3"},       kbProse,   false, fgNone,        false}},
};

// Indexed by TFieldGroup.
inline constexpr TGroupFacts kGroupTable[] = {
    /* fgNone        */ {},
    /* fgLight       */ {u"Luz",                 {u"GroupBox1", u"",          u""}},
    /* fgCoordinates */ {u"Coordenadas",         {u"GroupBox2", u"GroupBox4", u"GroupBox7"}},
    /* fgSpeed       */ {u"Teste de Velocidade", {u"GroupBox3", u"GroupBox6", u"GroupBox9"}},
};
// clang-format on

// The entry of `field`; none for a number that is no field.
constexpr const FieldEntry* EntryOf(TBaixaField field)
{
    return field < std::size(kFieldTable) ? &kFieldTable[field] : nullptr;
}

}  // namespace quintaro::detail
