// A service-order page's edits, indexed by the field they hold.
#pragma once

#include <QString>

#include <array>
#include <initializer_list>
#include <utility>

#include "baixa.h"
#include "fields.h"

class QLineEdit;

// Null where the page has no edit for the field.
using TPageEdits = std::array<QLineEdit*, quintaro::kBaixaFieldCount>;

TPageEdits EditsOf(std::initializer_list<std::pair<quintaro::TBaixaField, QLineEdit*>> edits);

// The name of the first field that `tab` carries and `edits` lacks; empty
// when every one has its edit.
QString FieldWithoutEdit(quintaro::TServiceTab tab, const TPageEdits& edits);
