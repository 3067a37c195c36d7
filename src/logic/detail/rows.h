// The closing text's rows: ComposeBaixa writes them, and the page's aids
// read each field's fixed texts from them. The logic's sources alone
// include this.
#pragma once

#include <optional>
#include <string_view>

#include "baixa.h"
#include "fields.h"
#include "text.h"

namespace quintaro::detail {

// When a row is written on one tab.
enum class When {
    always,
    instMud,  // kind is skInstMud
    manu,     // kind is skManu
    canc,     // kind is skCanc
    notCanc,  // kind is not skCanc
    filled,   // the row's field holds at least one character
    never,    // the tab has no such line
};

// One line of the closing text: its fixed texts around the field, and when
// each tab writes it.
struct Row {
    std::u16string_view before;
    std::optional<TBaixaField> field;
    std::u16string_view after;
    When ftth;
    When pac;
    When radio;

    constexpr When on(TServiceTab tab) const
    {
        switch (tab) {
        case tabFTTH: return ftth;
        case tabPAC: return pac;
        case tabRADIO: return radio;
        }
        return When::never;
    }

    // Whether `tab` writes the row under `kind`, its field holding `value`
    // (none for a row without a field).
    constexpr bool Written(TServiceTab tab, TServiceKind kind, const Text* value) const
    {
        switch (on(tab)) {
        case When::always: return true;
        case When::instMud: return kind == skInstMud;
        case When::manu: return kind == skManu;
        case When::canc: return kind == skCanc;
        case When::notCanc: return kind != skCanc;
        case When::filled: return value && !value->empty();
        case When::never: return false;
        }
        return false;
    }

    // The line with `value` where the field is: nothing added or removed.
    Text Line(std::u16string_view value) const
    {
        Text line;
        line.reserve(before.size() + value.size() + after.size());
        line.append(before).append(value).append(after);
        return line;
    }
};

using W = When;

// The closing text, top to bottom.
// clang-format off
inline constexpr Row kRows[] = {
    //  fixed text before           field           after    FTTH        PAC         RÁDIO
    {u"*****Instalação/Mudança*****", {},          u"",     W::instMud, W::instMud, W::instMud},
    {u"*****Manutenção*****",       {},            u"",     W::manu,    W::manu,    W::manu},
    {u"*****Cancelamento*****",     {},            u"",     W::canc,    W::canc,    W::canc},
    {u"Responsável: ",              bfTecnico,     u"",     W::always,  W::always,  W::always},
    {u"Material Retirado: ",        bfMatRet,      u"",     W::filled,  W::filled,  W::filled},
    {u"Material Utilizado: ",       bfMatUtil,     u"",     W::always,  W::notCanc, W::notCanc},
    {u"PAC: ",                      bfPAC,         u"",     W::always,  W::always,  W::never},
    {u"Porta: ",                    bfPorta,       u"",     W::always,  W::always,  W::never},
    {u"Sinal: ",                    bfSinal,       u" dBm", W::never,   W::never,   W::notCanc},
    {u"CCQ: ",                      bfCCQ,         u" %",   W::never,   W::never,   W::notCanc},
    {u"Luz Poste: -",               bfLuzPoste,    u" dBm", W::always,  W::never,   W::never},
    {u"Luz Interna: -",             bfLuzInterna,  u" dBm", W::always,  W::never,   W::never},
    {u"Luz Sistema: -",             bfLuzSistema,  u" dBm", W::always,  W::never,   W::never},
    {u"Download 1: ",               bfDown1,       u" Mb",  W::always,  W::notCanc, W::notCanc},
    {u"Upload 1: ",                 bfUp1,         u" Mb",  W::always,  W::notCanc, W::notCanc},
    {u"Download 2: ",               bfDown2,       u" Mb",  W::always,  W::notCanc, W::notCanc},
    {u"Upload 2: ",                 bfUp2,         u" Mb",  W::always,  W::notCanc, W::notCanc},
    {u"Média: ",                    bfMedia,       u" MS",  W::always,  W::notCanc, W::notCanc},
    {u"Latitude: -22.",             bfLatitude,    u"",     W::instMud, W::instMud, W::instMud},
    {u"Longitude: -47.",            bfLongitude,   u"",     W::instMud, W::instMud, W::instMud},
    {u"Observações: ",              bfObs,         u"",     W::filled,  W::filled,  W::filled},
};
// clang-format on

// Every field's line has a caption ending in this, after which its fixed
// texts begin.
inline constexpr std::u16string_view kCaptionEnd = u": ";

// The row that writes `field`'s line (baixa.cpp checks that each field has
// exactly one); none for a number that is no field.
constexpr const Row* RowOf(TBaixaField field)
{
    for (const Row& row : kRows) {
        if (row.field == field)
            return &row;
    }
    return nullptr;
}

}  // namespace quintaro::detail
