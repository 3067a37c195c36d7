// The module's answer as its output buffers hold it (logic_api.h), for the
// calls of other files beside logic_api.cpp's.
#pragma once

#include <cstdint>
#include <span>

#include "text.h"

namespace quintaro::api {

// Replaces the output with `texts` and `values`.
void SetOutput(std::span<const Text> texts, std::span<const std::int32_t> values = {});

}  // namespace quintaro::api
