// Reads cases from standard input and writes each one's closing text, so
// that the web tests compare the page with the native logic code unit for
// code unit. All numbers are 32-bit little-endian; texts are a length in
// code units followed by that many UTF-16LE code units.
//   in, per case:  tab, kind, then one text per field of TBaixaFields, as
//                  typed (the kind's rules empty what it disables)
//   out, per case: the number of lines, then each line
#include <cstdint>
#include <cstdio>
#include <vector>

#include "baixa.h"
#include "field_rules.h"
#include "fields.h"

namespace {

using namespace quintaro;

bool ReadNumber(std::uint32_t& number)
{
    unsigned char bytes[4];
    if (std::fread(bytes, 1, 4, stdin) != 4)
        return false;
    number = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return true;
}

bool ReadText(Text& text)
{
    std::uint32_t length = 0;
    if (!ReadNumber(length))
        return false;
    std::vector<unsigned char> bytes(2 * std::size_t{length});
    if (std::fread(bytes.data(), 1, bytes.size(), stdin) != bytes.size())
        return false;
    text.resize(length);
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return true;
}

void WriteNumber(std::uint32_t number)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
                                    static_cast<unsigned char>(number >> 16), static_cast<unsigned char>(number >> 24)};
    std::fwrite(bytes, 1, 4, stdout);
}

void WriteText(const Text& text)
{
    WriteNumber(static_cast<std::uint32_t>(text.size()));
    for (const char16_t unit : text) {
        const unsigned char bytes[2] = {static_cast<unsigned char>(unit), static_cast<unsigned char>(unit >> 8)};
        std::fwrite(bytes, 1, 2, stdout);
    }
}

}  // namespace

int main()
{
    std::uint32_t tab = 0;
    while (ReadNumber(tab)) {
        std::uint32_t kind = 0;
        TBaixaFields fields;
        bool whole = ReadNumber(kind);
        for (int field = 0; whole && field < kBaixaFieldCount; ++field)
            whole = ReadText(FieldText(fields, static_cast<TBaixaField>(field)));
        if (!whole) {
            std::fputs("compose_cases: a case was cut short\n", stderr);
            return 1;
        }
        // As the page holds them once the kind is chosen: what the kind
        // disables or empties holds nothing.
        for (const TFieldRule& rule : ApplyServiceKind(static_cast<TServiceTab>(tab), static_cast<TServiceKind>(kind)))
            if (!rule.State.Enabled || rule.State.Clear)
                FieldText(fields, rule.Field).clear();
        const std::vector<Text> lines =
            ComposeBaixa(static_cast<TServiceTab>(tab), static_cast<TServiceKind>(kind), fields);
        WriteNumber(static_cast<std::uint32_t>(lines.size()));
        for (const Text& line : lines)
            WriteText(line);
    }
    return std::ferror(stdout) ? 1 : 0;
}
