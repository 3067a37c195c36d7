// The closing text ("baixa") of a finished service order.
#pragma once

#include <vector>

#include "text.h"

namespace quintaro {

// Unscoped so that the value names read as they do on the forms.
enum TServiceTab { tabFTTH, tabPAC, tabRADIO };

// The FTTH tab offers no skCanc.
enum TServiceKind { skInstMud, skManu, skCanc };

// The free texts of one service-order tab, each used exactly as typed.
// A tab never reads the fields it does not carry.
struct TBaixaFields {
    Text Tecnico;
    Text MatRet;
    Text MatUtil;
    Text PAC;
    Text Porta;
    Text LuzPoste;
    Text LuzInterna;
    Text LuzSistema;
    Text Sinal;
    Text CCQ;
    Text Latitude;
    Text Longitude;
    Text Down1;
    Text Up1;
    Text Down2;
    Text Up2;
    Text Media;
    Text Obs;
};

// The closing text, one entry per line, without line breaks of its own.
// `kind` must be one that `tab` offers.
std::vector<Text> ComposeBaixa(TServiceTab tab, TServiceKind kind, const TBaixaFields& fields);

}  // namespace quintaro
