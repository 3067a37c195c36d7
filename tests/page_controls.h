// The form's controls of each service-order page, by what they stand for:
// the one map from the logic's tabs, kinds and fields to control names that
// the window tests use.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

#include "baixa.h"
#include "fields.h"

// Joins the logic's enum values to the object names of one page's widgets, so a test can loop over
// kinds and edits without naming a control. A test picks a row of kPageControls by tab, takes a
// name from a member or a lookup, and finds the widget by it. Kind and Edit search their lists
// from the start and give the first match, or an empty QString when the page has no such control.
struct PageControls {
    // Must equal the row's index in kPageControls: the random user picks the row by index and
    // passes this value on to ComposeBaixa.
    quintaro::TServiceTab tab;
    const char* page;
    std::vector<std::pair<quintaro::TServiceKind, const char*>> kinds;  // in the form's order
    // The numbers in the names follow no page number: bfDown1 is edtDown1, edtDown3 and edtDown5
    // on the three pages, so a name has to be looked up here, not built from a suffix.
    std::vector<std::pair<quintaro::TBaixaField, const char*>> edits;
    const char* box;
    const char* baixa;
    // The prefix does not tell what the control is for: the radio page's name is edtLimparCampos3,
    // while the other two start with btn.
    const char* limpar;

    QStringList KindNames() const
    {
        QStringList names;
        for (const auto& [kind, name] : kinds)
            names << QString::fromUtf8(name);
        return names;
    }

    QString Kind(quintaro::TServiceKind kind) const
    {
        for (const auto& [each, name] : kinds) {
            if (each == kind)
                return QString::fromUtf8(name);
        }
        // The FTTH row lists no skCanc, so Kind(skCanc) ends here for it; the other two rows give
        // rdbCanc2 and rdbCanc3.
        return {};
    }

    // The edit of `field`; empty where the page lacks it.
    QString Edit(quintaro::TBaixaField field) const
    {
        for (const auto& [each, name] : edits) {
            if (each == field)
                return QString::fromUtf8(name);
        }
        return {};
    }
};

// Indexed by TServiceTab.
inline const std::array<PageControls, quintaro::kServiceTabCount> kPageControls = {{
    {quintaro::tabFTTH, "pgFTTH", {{quintaro::skInstMud, "rdbInstMud"}, {quintaro::skManu, "rdbManu"}},
     {{quintaro::bfTecnico, "edtTecnico"}, {quintaro::bfMatRet, "edtMatRet"}, {quintaro::bfMatUtil, "edtMatUtil"},
      {quintaro::bfPAC, "edtPAC"}, {quintaro::bfPorta, "edtPorta"}, {quintaro::bfLuzPoste, "edtLuzPoste"},
      {quintaro::bfLuzInterna, "edtLuzInterna"}, {quintaro::bfLuzSistema, "edtLuzSistema"},
      {quintaro::bfLatitude, "edtLatitude"}, {quintaro::bfLongitude, "edtLongitude"},
      {quintaro::bfDown1, "edtDown1"}, {quintaro::bfUp1, "edtUp1"}, {quintaro::bfDown2, "edtDown2"},
      {quintaro::bfUp2, "edtUp2"}, {quintaro::bfMedia, "edtMedia"}, {quintaro::bfObs, "edtObs"}},
     "memBaixa", "btnBaixa", "btnLimparCampos"},
    {quintaro::tabPAC, "pgPAC",
     {{quintaro::skInstMud, "rdbInstMud2"}, {quintaro::skManu, "rdbManu2"}, {quintaro::skCanc, "rdbCanc2"}},
     {{quintaro::bfTecnico, "edtTecnico2"}, {quintaro::bfMatRet, "edtMatRet2"}, {quintaro::bfMatUtil, "edtMatUtil2"},
      {quintaro::bfPAC, "edtPAC2"}, {quintaro::bfPorta, "edtPorta2"}, {quintaro::bfLatitude, "edtLatitude2"},
      {quintaro::bfLongitude, "edtLongitude2"}, {quintaro::bfDown1, "edtDown3"}, {quintaro::bfUp1, "edtUp3"},
      {quintaro::bfDown2, "edtDown4"}, {quintaro::bfUp2, "edtUp4"}, {quintaro::bfMedia, "edtMedia2"},
      {quintaro::bfObs, "edtObs2"}},
     "memBaixa2", "btnBaixa2", "btnLimparCampos2"},
    {quintaro::tabRADIO, "pgRADIO",
     {{quintaro::skInstMud, "rdbInstMud3"}, {quintaro::skManu, "rdbManu3"}, {quintaro::skCanc, "rdbCanc3"}},
     {{quintaro::bfTecnico, "edtTecnico3"}, {quintaro::bfMatRet, "edtMatRet3"}, {quintaro::bfMatUtil, "edtMatUtil3"},
      {quintaro::bfSinal, "edtSinal"}, {quintaro::bfCCQ, "edtCCQ"}, {quintaro::bfLatitude, "edtLatitude3"},
      {quintaro::bfLongitude, "edtLongitude3"}, {quintaro::bfDown1, "edtDown5"}, {quintaro::bfUp1, "edtUp5"},
      {quintaro::bfDown2, "edtDown6"}, {quintaro::bfUp2, "edtUp6"}, {quintaro::bfMedia, "edtMedia3"},
      {quintaro::bfObs, "edtObs3"}},
     "memBaixa3", "btnBaixa3", "edtLimparCampos3"},
}};
