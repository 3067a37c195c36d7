// The form logic as the page's script calls it: plain functions over numbers
// and UTF-16 buffers in the module's memory, so that the script needs no
// glue beyond copying code units in and out.
//
// Lists of texts cross as one buffer holding them end to end plus one length
// per text. The script writes its arguments into the input buffers, calls a
// function, and reads the answer from the output buffers before the next
// call, which replaces them.
//
// Tabs, kinds and fields cross as the values of the logic's enumerations. A
// function given a tab that does not exist, or a kind that its tab does not
// offer, answers a count of 0 and leaves the output empty: no valid call
// answers 0, so the script can tell a refusal from an answer.
#pragma once

#include <cstdint>

#if defined(__wasm__)
#define QUINTARO_EXPORT(name) __attribute__((export_name(#name)))
#else
// Built natively, for the fuzzer, the functions are plain C functions.
#define QUINTARO_EXPORT(name)
#endif

extern "C" {

// The most code units of input a call takes: a field holds what a
// technician types or pastes, far less.
inline constexpr std::uint32_t kInputUnitsMax = 1u << 20;

// Room for `units` code units of input; the pointer is valid until the next
// call that takes input. Null, with the input left empty, for more than
// kInputUnitsMax units.
QUINTARO_EXPORT(quintaro_input) char16_t* quintaro_input(std::uint32_t units);

// kInputUnitsMax, for the page to tell a stored text that no call takes.
QUINTARO_EXPORT(quintaro_input_units_max) std::uint32_t quintaro_input_units_max();

// One length per field of TBaixaFields, in its order, for ComposeBaixa.
QUINTARO_EXPORT(quintaro_input_lengths) std::uint32_t* quintaro_input_lengths();

QUINTARO_EXPORT(quintaro_output_text) const char16_t* quintaro_output_text();
QUINTARO_EXPORT(quintaro_output_lengths) const std::uint32_t* quintaro_output_lengths();
QUINTARO_EXPORT(quintaro_output_values) const std::int32_t* quintaro_output_values();
// How many output values the last call left, for a call that answers with
// both texts and values.
QUINTARO_EXPORT(quintaro_output_values_count) std::uint32_t quintaro_output_values_count();

// The names of list 0 (tabs), 1 (kinds), 2 (fields) or 3 (the retail code
// formats) as output texts, their values as output values; returns how many
// (0 for any other list).
QUINTARO_EXPORT(quintaro_names) std::uint32_t quintaro_names(std::int32_t list);

// The input holds every field of TBaixaFields end to end, with their lengths
// in quintaro_input_lengths, which add up to the input's length; the lines
// come out as output texts, and the fields left empty whose lines are
// written all the same (FieldsWrittenEmpty) as output values. Returns how
// many lines, or 0 for input that does not add up.
QUINTARO_EXPORT(quintaro_compose_baixa) std::uint32_t quintaro_compose_baixa(std::int32_t tab, std::int32_t kind);

// The fields `tab` carries as output values; returns how many.
QUINTARO_EXPORT(quintaro_tab_fields) std::uint32_t quintaro_tab_fields(std::int32_t tab);

// The kinds `tab` offers as output values, in the forms' order; returns how
// many.
QUINTARO_EXPORT(quintaro_tab_kinds) std::uint32_t quintaro_tab_kinds(std::int32_t tab);

// One rule per field as three output values: field, enabled, clear; returns
// how many rules.
QUINTARO_EXPORT(quintaro_apply_service_kind)
std::uint32_t quintaro_apply_service_kind(std::int32_t tab, std::int32_t kind);

// The fields `tab` carries that `kind` leaves enabled but whose lines its
// text never writes (FieldsLeftOutOfText), as output values; returns how
// many (0 too for a kind the tab does not offer).
QUINTARO_EXPORT(quintaro_fields_left_out) std::uint32_t quintaro_fields_left_out(std::int32_t tab, std::int32_t kind);

// The fields that emptying `tab` empties, as output values; returns how many.
QUINTARO_EXPORT(quintaro_clear_fields) std::uint32_t quintaro_clear_fields(std::int32_t tab);

// The whole input rewritten, as the output text; returns its length.
QUINTARO_EXPORT(quintaro_convert_mac) std::uint32_t quintaro_convert_mac();

// What a single-line field keeps of the whole input, as the output text;
// returns its length.
QUINTARO_EXPORT(quintaro_pasted_line) std::uint32_t quintaro_pasted_line();

// The whole input, a code of `format` (a value of list 3, any other number
// for any other format) read off a label, as the label prints it, as the
// output text; returns its length.
QUINTARO_EXPORT(quintaro_printed_code) std::uint32_t quintaro_printed_code(std::int32_t format);

// The MAC that the whole input, a code of `format` read off a label, holds,
// in MAC ANM's notation, as the output text; returns its length, 0 where the
// code is not a MAC.
QUINTARO_EXPORT(quintaro_mac_from_code) std::uint32_t quintaro_mac_from_code(std::int32_t format);

// The fixed texts that `field`'s closing line writes before and after its
// value, as two output texts; returns 2, or 0 for a field that does not exist.
QUINTARO_EXPORT(quintaro_field_affixes) std::uint32_t quintaro_field_affixes(std::int32_t field);

// Where the whole input, typed into `field`, repeats a fixed text its line
// writes around the value: the fixed text before the value that it repeats,
// the one after (either empty where it does not repeat it), and the line as
// it will read, as three output texts; returns 3, or 0 where it repeats
// neither and for a field that does not exist.
QUINTARO_EXPORT(quintaro_repeated_fixed_texts) std::uint32_t quintaro_repeated_fixed_texts(std::int32_t field);

// The digits of Latitude and Longitude for a position, as two output texts;
// returns 2, or 0 for a position outside the coordinates' fixed degrees.
QUINTARO_EXPORT(quintaro_position_digits) std::uint32_t quintaro_position_digits(double latitude, double longitude);

}  // extern "C"
