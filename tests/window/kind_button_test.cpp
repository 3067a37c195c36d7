// The kind buttons on their own, outside the window: a row of them in a
// plain widget is one Tab stop, on the checked kind, and the arrow keys step
// through it, wrapping, whatever else in the program takes the focus.
#include <QApplication>
#include <QLineEdit>
#include <QWidget>
#include <QtTest>

#include <memory>

#include "KindButton.h"
#include "quintaro_test_main.h"

class KindButtonTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> row;
    QLineEdit* before = nullptr;
    TKindButton* kinds[3] = {};
    QLineEdit* after = nullptr;

    static QWidget* Focus() { return QApplication::focusWidget(); }

private slots:
    // An edit, three kinds side by side (the first checked) and an edit.
    void init()
    {
        row = std::make_unique<QWidget>();
        before = new QLineEdit(row.get());
        for (int i = 0; i < 3; ++i) {
            kinds[i] = new TKindButton(row.get());
            kinds[i]->setGeometry(10 + 100 * i, 40, 90, 20);
        }
        kinds[0]->setChecked(true);
        after = new QLineEdit(row.get());
        after->move(10, 80);
        row->show();
        QApplication::setActiveWindow(row.get());
        QVERIFY(QTest::qWaitForWindowActive(row.get()));
    }
    void cleanup() { row.reset(); }

    void tabEntersOnTheCheckedKindAndLeavesAfterIt_data()
    {
        QTest::addColumn<int>("checked");
        QTest::addColumn<int>("focusedFirst");
        QTest::newRow("first checked, never focused") << 0 << -1;
        QTest::newRow("last checked from code") << 2 << -1;
        QTest::newRow("first checked, another focused") << 0 << 1;
        QTest::newRow("middle checked, last focused") << 1 << 2;
    }

    // A kind that takes the focus without being checked (Qt then makes it
    // the Tab stop) hands the stop back to the checked one.
    void tabEntersOnTheCheckedKindAndLeavesAfterIt()
    {
        QFETCH(int, checked);
        QFETCH(int, focusedFirst);
        kinds[checked]->setChecked(true);
        if (focusedFirst >= 0) {
            kinds[focusedFirst]->setFocus(Qt::TabFocusReason);
            QCOMPARE(Focus(), kinds[focusedFirst]);
        }
        before->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QCOMPARE(Focus(), kinds[checked]);
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QCOMPARE(Focus(), after);
        QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Focus(), kinds[checked]);
        QVERIFY(kinds[checked]->isChecked());
    }

    void arrowKeysStepInTheFormsOrderAndWrap_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("Right") << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("Down") << 1 << int(Qt::Key_Down) << 2;
        QTest::newRow("Right from the last") << 2 << int(Qt::Key_Right) << 0;
        QTest::newRow("Left from the first") << 0 << int(Qt::Key_Left) << 2;
        QTest::newRow("Up from the first") << 0 << int(Qt::Key_Up) << 2;
        QTest::newRow("Up") << 2 << int(Qt::Key_Up) << 1;
    }

    // The kind reached is checked, focused and the Tab stop.
    void arrowKeysStepInTheFormsOrderAndWrap()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        kinds[from]->setChecked(true);
        kinds[from]->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Focus(), Qt::Key(key));
        QCOMPARE(Focus(), kinds[to]);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(kinds[i]->isChecked(), i == to);
        QTest::keyClick(Focus(), Qt::Key_Tab);
        QTest::keyClick(Focus(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Focus(), kinds[to]);
    }
};

QUINTARO_TEST_MAIN(KindButtonTest)
#include "kind_button_test.moc"
