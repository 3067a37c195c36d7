// The closing text ("baixa") of a finished service order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "text.h"

namespace quintaro {

// Unscoped so that the value names read as they do on the forms. A fixed
// type, so that any number of it converts to the enumeration defined; the
// counts size every table indexed by the values.
enum TServiceTab : std::uint8_t { tabFTTH, tabPAC, tabRADIO };
inline constexpr int kServiceTabCount = tabRADIO + 1;

enum TServiceKind : std::uint8_t { skInstMud, skManu, skCanc };
inline constexpr int kServiceKindCount = skCanc + 1;

// The kinds of order `tab` offers, in the forms' order: the FTTH tab offers
// no skCanc. None for a tab that is none of the values.
std::span<const TServiceKind> TabKinds(TServiceTab tab);

bool TabOffers(TServiceTab tab, TServiceKind kind);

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

// The closing text, one entry per line, without line breaks of its own;
// nothing for a kind that `tab` does not offer.
std::vector<Text> ComposeBaixa(TServiceTab tab, TServiceKind kind, const TBaixaFields& fields);

}  // namespace quintaro
