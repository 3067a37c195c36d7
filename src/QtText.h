// Qt's strings and the logic's texts hold the same UTF-16 code units: they
// cross unchanged, lone surrogates included, and a view copies nothing.
#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <string_view>

inline std::u16string_view TextView(QStringView text)
{
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

inline QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
