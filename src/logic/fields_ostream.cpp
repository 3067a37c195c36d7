// A field written to a stream, apart from fields.cpp: a program that never
// prints one (the window) does not take in the streams with it.
#include "fields.h"

#include <ostream>

namespace quintaro {

std::ostream& operator<<(std::ostream& out, TBaixaField field)
{
    if (field >= kBaixaFieldCount)
        return out << "TBaixaField(" << int(field) << ")";
    for (const char16_t c : FieldName(field))
        out << char(c);  // the names are ASCII
    return out;
}

}  // namespace quintaro
