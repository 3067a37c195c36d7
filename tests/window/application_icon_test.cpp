// The icon the program gives its windows: five sizes, each the picture of its
// PNG.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

#include "Main.h"
#include "quintaro_test_main.h"

class ApplicationIconTest : public QObject {
    Q_OBJECT

private slots:
    // The list is compared in order, so the sizes must be reported from smallest to largest, with
    // none missing or extra.
    void fiveSizes()
    {
        QCOMPARE(QApplication::windowIcon().availableSizes(),
                 (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {256, 256}}));
    }

    void windowShowsIt()
    {
        const TfrmMain window;
        // Equal cache keys mean that both icons share the same data: the window uses the
        // application's icon and not a lookalike of its own.
        QCOMPARE(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }

    void eachSizeShowsItsPng_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 24, 32, 48, 256})
            QTest::addRow("%d", size) << size;
    }

    // Premultiplying rounds, so a channel may differ by one.
    void eachSizeShowsItsPng()
    {
        QFETCH(int, size);
        const QImage png = QImage(QStringLiteral(QUINTARO_ICON_DIR "/quintaro-%1.png").arg(size))
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Also catches a PNG that failed to load, since a null image has size 0 by 0.
        QCOMPARE(png.size(), QSize(size, size));
        const QImage shown = QApplication::windowIcon()
                                 .pixmap(QSize(size, size))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The loop below uses the same coordinates in both images, so their sizes have to agree
        // first.
        QCOMPARE(shown.size(), png.size());
        // Keeps the largest difference and judges it once at the end, so a failure reports how far
        // off the picture is. Channel values 0x80 and 0x7f differ by 1 and pass; 0x80 and 0x7e do
        // not.
        int worst = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = png.pixel(x, y);
                // The shifts pick out blue, green, red and alpha, in that order, from a QRgb.
                for (int shift : {0, 8, 16, 24})
                    worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
            }
        }
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("a channel differs by %1").arg(worst)));
    }
};

QUINTARO_TEST_MAIN(ApplicationIconTest)
#include "application_icon_test.moc"
