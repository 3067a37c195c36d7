// A service-order page's edits, indexed by the field they hold.
#pragma once

#include <QString>

#include <array>

#include "baixa.h"
#include "fields.h"

class QLineEdit;
class QWidget;

// Null where the page has no edit for the field.
using TPageEdits = std::array<QLineEdit*, quintaro::kBaixaFieldCount>;

// The edits on `page` that bear the names of the fields' controls on `tab`.
TPageEdits EditsOn(const QWidget* page, quintaro::TServiceTab tab);

// The name of the first field that `tab` carries and `edits` lacks; empty
// when every one has its edit.
QString FieldWithoutEdit(quintaro::TServiceTab tab, const TPageEdits& edits);
