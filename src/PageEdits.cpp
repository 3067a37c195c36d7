/*
 * Builds a table from field and edit pairs, and checks it against the fields a tab carries.
 */
#include "PageEdits.h"

#include "QtText.h"

TPageEdits EditsOf(std::initializer_list<std::pair<quintaro::TBaixaField, QLineEdit*>> edits)
{
    // The braces null the unlisted slots, which FieldWithoutEdit tests for.
    TPageEdits byField{};
    for (const auto& [field, edit] : edits)
        byField[field] = edit;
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
