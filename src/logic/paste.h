// What a single-line field keeps of text pasted or dropped into it.
#pragma once

#include <string_view>

#include "text.h"

namespace quintaro {

// A field holds one line and the closing text one line per row, so each line
// break inside `pasted` (CR LF, CR, LF, U+2028, U+2029, U+0085, and U+FDD0
// and U+FDD1, which Qt's text document, the closing box's, takes for
// paragraph breaks) becomes one blank, and a line break at its very end, as
// a copied spreadsheet cell carries, is dropped. Every other character is
// kept as pasted.
Text PastedLine(std::u16string_view pasted);

}  // namespace quintaro
