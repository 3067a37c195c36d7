#include "baixa.h"

#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "fields.h"
#include "page_aids.h"

namespace quintaro {

namespace {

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
};

using W = When;

// The closing text, top to bottom.
constexpr Row kRows[] = {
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
// The closing text has 21 rows: a row lost from the table would otherwise
// go unnoticed on the tabs whose rows are few.
static_assert(std::size(kRows) == 21);

// A tab writes a field's row exactly when it carries the field, so that a
// field the tab lacks is never read.
constexpr bool RowsMatchTabFields()
{
    for (const Row& row : kRows) {
        if (!row.field)
            continue;
        for (TServiceTab tab : {tabFTTH, tabPAC, tabRADIO}) {
            if ((row.on(tab) == W::never) == TabCarries(tab, *row.field))
                return false;
        }
    }
    return true;
}
static_assert(RowsMatchTabFields());

// Every kind a tab offers opens its text with one heading, of that kind.
constexpr bool OfferedKindsHaveOneHeading()
{
    for (TServiceTab tab : {tabFTTH, tabPAC, tabRADIO}) {
        for (TServiceKind kind : TabKinds(tab)) {
            int headings = 0;
            for (const Row& row : kRows) {
                const When when = row.on(tab);
                const bool ofKind = (when == W::instMud && kind == skInstMud) || (when == W::manu && kind == skManu) ||
                                    (when == W::canc && kind == skCanc);
                headings += !row.field && ofKind;
            }
            if (headings != 1)
                return false;
        }
    }
    return true;
}
static_assert(OfferedKindsHaveOneHeading());

// Every field's line has a caption ending in ": ", after which its fixed
// texts begin.
constexpr std::u16string_view kCaptionEnd = u": ";
constexpr bool FieldRowsHaveCaptions()
{
    for (const Row& row : kRows) {
        if (row.field && row.before.find(kCaptionEnd) == std::u16string_view::npos)
            return false;
    }
    return true;
}
static_assert(FieldRowsHaveCaptions());

bool Holds(When when, TServiceKind kind, const Text* value)
{
    switch (when) {
    case W::always: return true;
    case W::instMud: return kind == skInstMud;
    case W::manu: return kind == skManu;
    case W::canc: return kind == skCanc;
    case W::notCanc: return kind != skCanc;
    case W::filled: return value && !value->empty();
    case W::never: return false;
    }
    return false;
}

}  // namespace

TFieldAffixes FieldAffixes(TBaixaField field)
{
    for (const Row& row : kRows) {
        if (row.field == field)
            return {row.before.substr(row.before.find(kCaptionEnd) + kCaptionEnd.size()), row.after};
    }
    return {};
}

std::vector<Text> ComposeBaixa(TServiceTab tab, TServiceKind kind, const TBaixaFields& fields)
{
    if (!TabOffers(tab, kind))
        return {};
    std::vector<Text> lines;
    lines.reserve(std::size(kRows));
    for (const Row& row : kRows) {
        const Text* value = row.field ? &FieldText(fields, *row.field) : nullptr;
        if (!Holds(row.on(tab), kind, value))
            continue;
        Text line;
        line.reserve(row.before.size() + (value ? value->size() : 0) + row.after.size());
        line.append(row.before);
        if (value)
            line.append(*value);
        line.append(row.after);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace quintaro
