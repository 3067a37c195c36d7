// The window icon the program sets: five sizes, each the picture of its PNG.
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

#include "ApplicationIcon.h"

// QtTest runs the private slots as test cases, except that a slot ending in _data only supplies
// rows to its namesake.
class ApplicationIconTest : public QObject {
    Q_OBJECT

private slots:
    // Lists are compared in order, so the sizes must be reported from smallest to largest.
    void fiveSizes()
    {
        QCOMPARE(ApplicationIcon().availableSizes(),
                 (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {256, 256}}));
    }

    // Runs before eachSizeShowsItsPng, which then runs once for each row added here.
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
        // A PNG that cannot be loaded gives a null image of size 0x0, so the test stops here.
        QCOMPARE(png.size(), QSize(size, size));
        const QImage shown =
            ApplicationIcon().pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The loops read both images at the same coordinates, so the sizes have to match first.
        QCOMPARE(shown.size(), png.size());
        int worst = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = png.pixel(x, y);
                // One byte per channel: 0x80 against 0x7f differs by 1 and passes.
                for (int shift : {0, 8, 16, 24})
                    worst = std::max(worst, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
            }
        }
        QVERIFY2(worst <= 1, qPrintable(QStringLiteral("a channel differs by %1").arg(worst)));
    }
};

// Creates the application object that QPixmap needs.
QTEST_MAIN(ApplicationIconTest)
#include "application_icon_test.moc"
