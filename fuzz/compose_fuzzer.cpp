// Checks the closing text against the rules for each tab and kind, written
// out here a second way: per tab, which lines follow in which order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "baixa.h"

using namespace quintaro;

namespace {

// Draws a tab, a kind and the field texts from the fuzzer's bytes, composes the closing text and
// compares it with the lines Expected builds. Expected appends in one fixed order; tab and kind
// only decide which lines are left out. A second composition, from fields cut down by CarriedOnly,
// has to give the same lines.
std::vector<Text> Expected(TServiceTab tab, TServiceKind kind, const TBaixaFields& f)
{
    const bool canc = kind == skCanc;
    std::vector<Text> lines;
    lines.push_back(kind == skInstMud ? u"*****Instalação/Mudança*****"
                    : kind == skManu  ? u"*****Manutenção*****"
                                      : u"*****Cancelamento*****");
    lines.push_back(u"Responsável: " + f.Tecnico);
    // Only this line and the remark at the end depend on their text; the others appear with an
    // empty value too.
    if (!f.MatRet.empty())
        lines.push_back(u"Material Retirado: " + f.MatRet);
    if (!canc)
        lines.push_back(u"Material Utilizado: " + f.MatUtil);
    if (tab != tabRADIO) {
        lines.push_back(u"PAC: " + f.PAC);
        lines.push_back(u"Porta: " + f.Porta);
    }
    if (tab == tabRADIO && !canc) {
        lines.push_back(u"Sinal: " + f.Sinal + u" dBm");
        lines.push_back(u"CCQ: " + f.CCQ + u" %");
    }
    if (tab == tabFTTH) {
        // The minus sign is part of the fixed text: "19,5" gives "Luz Poste: -19,5 dBm".
        lines.push_back(u"Luz Poste: -" + f.LuzPoste + u" dBm");
        lines.push_back(u"Luz Interna: -" + f.LuzInterna + u" dBm");
        lines.push_back(u"Luz Sistema: -" + f.LuzSistema + u" dBm");
    }
    if (!canc) {
        lines.push_back(u"Download 1: " + f.Down1 + u" Mb");
        lines.push_back(u"Upload 1: " + f.Up1 + u" Mb");
        lines.push_back(u"Download 2: " + f.Down2 + u" Mb");
        lines.push_back(u"Upload 2: " + f.Up2 + u" Mb");
        lines.push_back(u"Média: " + f.Media + u" MS");
    }
    if (kind == skInstMud) {
        // The field holds only the decimals: "912345" gives "-22.912345".
        lines.push_back(u"Latitude: -22." + f.Latitude);
        lines.push_back(u"Longitude: -47." + f.Longitude);
    }
    if (!f.Obs.empty())
        lines.push_back(u"Observações: " + f.Obs);
    return lines;
}

// Empties what `tab` does not carry.
TBaixaFields CarriedOnly(TServiceTab tab, TBaixaFields f)
{
    // f is a copy, so the caller's fields stay filled for the comparison.
    if (tab != tabFTTH)
        f.LuzPoste = f.LuzInterna = f.LuzSistema = Text();
    if (tab == tabRADIO)
        f.PAC = f.Porta = Text();
    if (tab != tabRADIO)
        f.Sinal = f.CCQ = Text();
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const auto tab = TServiceTab(in.Byte() % 3);
    // The tab is drawn first because it limits the kind: FTTH gets 0 or 1, never cancellation.
    const auto kind = TServiceKind(in.Byte() % (tab == tabFTTH ? 2 : 3));
    TBaixaFields f;
    // This order fixes which bytes fill which field, so changing it gives saved inputs another
    // meaning. Fields left when the input runs out are empty.
    for (Text* field : {&f.Tecnico, &f.MatRet, &f.MatUtil, &f.PAC, &f.Porta, &f.LuzPoste, &f.LuzInterna,
                        &f.LuzSistema, &f.Sinal, &f.CCQ, &f.Latitude, &f.Longitude, &f.Down1, &f.Up1,
                        &f.Down2, &f.Up2, &f.Media, &f.Obs})
        *field = in.NextText();

    const std::vector<Text> lines = ComposeBaixa(tab, kind, f);
    if (lines != Expected(tab, kind, CarriedOnly(tab, f)))
        std::abort();
    // Fields the tab does not carry change nothing.
    if (lines != ComposeBaixa(tab, kind, CarriedOnly(tab, f)))
        std::abort();
    return 0;
}
