// What the phone's page offers beside its fields and the desktop window does
// not: each field's fixed texts shown inside its box, a note on a fixed text
// typed a second time, the fields a closing text writes empty, and the MAC
// in a code read off a label.
// (position.h, a position as the coordinates' digits, is the page's too.)
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "fields.h"
#include "read_code.h"
#include "text.h"

namespace quintaro {

// The fixed texts that the field's line of the closing text writes right
// before and after its value: "-22." before Latitude, " dBm" after Sinal.
// The line's caption ("Latitude: ") is not part of them.
struct TFieldAffixes {
    std::u16string_view Before;
    std::u16string_view After;
};
TFieldAffixes FieldAffixes(TBaixaField field);

// The fixed texts that a value repeats, without their blanks ("-22.",
// "dBm"; empty for a side it does not repeat), and the line as it will read,
// the value still used exactly as typed ("Latitude: -22.-22.907120").
struct TRepeatedFixedTexts {
    std::u16string_view Before;
    std::u16string_view After;
    Text Line;
};

// Where `text`, typed into `field`, begins with the fixed text its line
// writes right before the value, or ends with the one right after it:
// "-22.907120" in Latitude, "18,5 dBm" in a light level, "300 Mb" in a
// speed. Blanks between the value and the fixed text do not count, nor
// the case of letters, and the typographic minus ("\u2212") and a decimal
// comma are taken for "-" and ".", as a technician may type them. None
// where the value repeats neither, and for a field whose line has no fixed
// texts.
std::optional<TRepeatedFixedTexts> RepeatedFixedTexts(TBaixaField field, std::u16string_view text);

// The fields left empty whose lines the closing text of `tab` under `kind`
// writes all the same, with nothing where the value goes ("PAC: ",
// "Download 1:  Mb"), in the text's order. A field whose line is left out
// when empty (Material Retirado, Observações) or under the kind is not
// among them. None for a kind that `tab` does not offer.
std::vector<TBaixaField> FieldsWrittenEmpty(TServiceTab tab, TServiceKind kind, const TBaixaFields& fields);

// The fields `tab` carries that `kind` leaves enabled, to be filled in,
// but whose lines its closing text leaves out whatever they hold: Sinal and
// CCQ on tabRADIO under skCanc. In the tab's order; none for a kind that
// `tab` does not offer.
std::vector<TBaixaField> FieldsLeftOutOfText(TServiceTab tab, TServiceKind kind);

// The MAC a code read off a label holds, in the notation MAC ANM takes
// ("00-1A-2B-3C-4D-5E", upper case): 12 hexadecimal digits, bare as labels
// print them, or in six groups of two or three of four joined by one of
// "-", ":" or ".". Blanks around the code are ignored. None for anything
// else: another count of digits, a character that is not a hexadecimal
// digit, mixed or misplaced separators, and any code of a retail format
// (EAN-8, EAN-13, UPC-A, UPC-E), whose digits are a product's number
// however they read.
std::optional<Text> MACFromCode(const Text& code, TCodeFormat format);

}  // namespace quintaro
