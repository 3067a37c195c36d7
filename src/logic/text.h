#pragma once

#include <string>

namespace quintaro {

// Every text of the program, as UTF-16 code units: it passes to and from the
// toolkit's strings unchanged.
using Text = std::u16string;

}  // namespace quintaro
