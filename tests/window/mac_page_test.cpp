// The MAC page: Trocar rewrites the address into the read-only field.
#include <QClipboard>
#include <QtTest>

#include "quintaro_test_main.h"
#include "window_fixture.h"

// Checks the conversion on the MAC page: text goes into edtMAC1, a click on btnTrocar writes the
// converted form into edtMAC2, and the source and the other pages stay as they were. The same slot
// then tries the keyboard on the result, which must refuse typing but allow select-all and copy.
class MacPageTest : public QObject, WindowFixture {
    Q_OBJECT

private slots:
    void init() { OpenWindow(); }
    void cleanup() { window.reset(); }

    void trocar_data();
    void trocar();
};

void MacPageTest::trocar_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("converted");
    // Only the dashes change; the mixed case of the letters is kept.
    QTest::newRow("dashes") << "A4-2B-8c-D0-e1-FF"
                            << "A4:2B:8c:D0:e1:FF";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("colons already") << "a4:2b:8c:d0:e1:ff"
                                    << "a4:2b:8c:d0:e1:ff";
    QTest::newRow("blanks kept") << " a4-2b "
                                 << " a4:2b ";
}

void MacPageTest::trocar()
{
    QFETCH(QString, typed);
    QFETCH(QString, converted);
    ShowPage(QStringLiteral("pgMAC"));
    FillWithNames(QStringLiteral("pgFTTH"));
    const QStringList others = OtherPages(QStringLiteral("pgMAC"));
    auto* anm = Find<QLineEdit>(QStringLiteral("edtMAC1"));
    auto* cad = Find<QLineEdit>(QStringLiteral("edtMAC2"));
    // Without old text here the "empty" row would pass even if the click did nothing.
    cad->setText(QStringLiteral("left over"));
    anm->setText(typed);
    Click(QStringLiteral("btnTrocar"));
    QCOMPARE(cad->text(), converted);
    QCOMPARE(anm->text(), typed);
    QCOMPARE(OtherPages(QStringLiteral("pgMAC")), others);

    // The result can be selected and copied, not typed over.
    cad->setFocus();
    QTest::keyClicks(cad, QStringLiteral("zz"));
    QCOMPARE(cad->text(), converted);
    // With nothing selected, a copy leaves the clipboard alone, so an empty result has nothing to
    // compare.
    if (!converted.isEmpty()) {
        QTest::keyClick(cad, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cad, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), converted);
    }
}

QUINTARO_TEST_MAIN(MacPageTest)
#include "mac_page_test.moc"
