#include "PageEdits.h"

TPageEdits EditsOf(std::initializer_list<std::pair<quintaro::TBaixaField, QLineEdit*>> edits)
{
    TPageEdits byField{};
    for (const auto& [field, edit] : edits)
        byField[field] = edit;
    return byField;
}

QString FieldWithoutEdit(quintaro::TServiceTab tab, const TPageEdits& edits)
{
    for (quintaro::TBaixaField field : quintaro::TabFields(tab)) {
        if (!edits[field]) {
            const std::u16string_view name = quintaro::FieldName(field);
            return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
        }
    }
    return QString();
}
