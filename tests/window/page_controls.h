// The form's controls of each service-order page, by what they stand for:
// the map from the logic's tabs and kinds to control names that the window
// tests use. The fields' controls are named by the logic (form.h).
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <utility>
#include <vector>

#include "baixa.h"
#include "fields.h"
#include "form.h"
#include "QtText.h"

struct PageControls {
    quintaro::TServiceTab tab;
    const char* page;
    std::vector<std::pair<quintaro::TServiceKind, const char*>> kinds;  // in the form's order
    const char* box;
    const char* baixa;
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
        return {};
    }

    // The edit of `field`, as the logic names it; empty where the page
    // lacks it.
    QString Edit(quintaro::TBaixaField field) const { return ToQString(quintaro::ControlName(field, tab)); }
};

// Indexed by TServiceTab.
// clang-format off
inline const std::array<PageControls, quintaro::kServiceTabCount> kPageControls = {{
    {quintaro::tabFTTH, "pgFTTH", {{quintaro::skInstMud, "rdbInstMud"}, {quintaro::skManu, "rdbManu"}},
     "memBaixa", "btnBaixa", "btnLimparCampos"},
    {quintaro::tabPAC, "pgPAC",
     {{quintaro::skInstMud, "rdbInstMud2"}, {quintaro::skManu, "rdbManu2"}, {quintaro::skCanc, "rdbCanc2"}},
     "memBaixa2", "btnBaixa2", "btnLimparCampos2"},
    {quintaro::tabRADIO, "pgRADIO",
     {{quintaro::skInstMud, "rdbInstMud3"}, {quintaro::skManu, "rdbManu3"}, {quintaro::skCanc, "rdbCanc3"}},
     "memBaixa3", "btnBaixa3", "edtLimparCampos3"},
}};
// clang-format on

// How many edits the service pages hold: one per field each tab carries.
inline qsizetype ServicePageEditCount()
{
    qsizetype count = 0;
    for (const PageControls& page : kPageControls)
        count += qsizetype(quintaro::TabFields(page.tab).size());
    return count;
}
