// Turns a fuzzer's bytes into UTF-16 texts: any code unit, lone surrogates,
// NUL and line breaks included.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text.h"

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte()
    {
        if (at_ >= size_)
            return 0;
        return data_[at_++];
    }

    bool AtEnd() const { return at_ >= size_; }

    // A text whose length in code units is given by the next byte.
    quintaro::Text NextText()
    {
        const std::size_t length = Byte();
        quintaro::Text text;
        for (std::size_t i = 0; i < length && at_ + 1 < size_; ++i, at_ += 2)
            text.push_back(char16_t(data_[at_] | (data_[at_ + 1] << 8)));
        return text;
    }

    // Everything that is left, as one text.
    quintaro::Text Rest()
    {
        quintaro::Text text;
        for (; at_ + 1 < size_; at_ += 2)
            text.push_back(char16_t(data_[at_] | (data_[at_ + 1] << 8)));
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};
