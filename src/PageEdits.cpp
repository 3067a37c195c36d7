/*
 * Looks up a tab's edits by object name and finds the first one missing.
 */
#include "PageEdits.h"

#include <QLineEdit>
#include <QWidget>

#include "form.h"
#include "QtText.h"

TPageEdits EditsOn(const QWidget* page, quintaro::TServiceTab tab)
{
    // The braces null every entry, so fields the tab does not carry stay null, not indeterminate.
    TPageEdits byField{};
    for (quintaro::TBaixaField field : quintaro::TabFields(tab))
        byField[field] = page->findChild<QLineEdit*>(ToQString(quintaro::ControlName(field, tab)));
    return byField;
}

QString FieldWithoutEdit(quintaro::TServiceTab tab, const TPageEdits& edits)
{
    for (quintaro::TBaixaField field : quintaro::TabFields(tab)) {
        if (!edits[field])
            return ToQString(quintaro::FieldName(field));
    }
    return QString();
}
