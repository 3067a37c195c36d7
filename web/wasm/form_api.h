// What the form shows of each field (form.h), for the site's stamping: its
// own build of the module (quintaro-form.wasm) has these calls beside
// logic_api.h's; the page's does not, so that the page carries none of it.
// Answers come in logic_api.h's output buffers.
#pragma once

#include <cstdint>

#include "logic_api.h"

extern "C" {

// The names of list 0 (keyboards) or 1 (field groups) as output texts,
// their values as output values; returns how many (0 for any other list).
QUINTARO_EXPORT(quintaro_form_names) std::uint32_t quintaro_form_names(std::int32_t list);

// What the form shows of `field`: its caption, its label, the degrees its
// label shows, and its control's name on each tab (empty where the tab
// lacks it) as output texts; its keyboard, whether a code read off a label
// fills it (0 or 1), its group and its line as four output values. Returns
// how many texts, 0 for a field that does not exist.
QUINTARO_EXPORT(quintaro_field_facts) std::uint32_t quintaro_field_facts(std::int32_t field);

// The legend of `group` and its box's name on each tab (empty where the tab
// lacks it) as output texts; returns how many, 0 for no group.
QUINTARO_EXPORT(quintaro_group_facts) std::uint32_t quintaro_group_facts(std::int32_t group);

}  // extern "C"
