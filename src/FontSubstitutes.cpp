/*
 * Registers an ordered list: Qt tries DejaVu Sans Condensed first and Arial last when Tahoma is
 * missing.
 */
#include "FontSubstitutes.h"

#include <QFont>
#include <QString>
#include <QStringList>

void InstallFontSubstitutes()
{
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
}
