#include "ApplicationIcon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QString>

#include <bit>

// The pictures are stored as the image format holds them on this machine
// (icons/make_argb.py), and uncompressed: showing them decodes nothing, where
// decoding the PNGs took most of what the program added to its start-up.
static_assert(std::endian::native == std::endian::little, "the stored pictures are little-endian ARGB");

QIcon ApplicationIcon()
{
    // The pictures live in this static library, which the linker would
    // otherwise leave out of a program that names none of its symbols.
    Q_INIT_RESOURCE(icons);
    QIcon icon;
    for (int size : {16, 24, 32, 48, 256}) {
        const QResource picture(QStringLiteral(":/icons/quintaro-%1.argb").arg(size));
        if (picture.compressionAlgorithm() != QResource::NoCompression || picture.size() != qint64(size) * size * 4)
            continue;
        const QImage image(picture.data(), size, size, size * 4, QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
