// The window from the keyboard: Tab order, the kinds' arrow keys, Enter and
// Escape.
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include <iterator>
#include <utility>
#include <vector>

#include "quintaro_test_main.h"
#include "window_fixture.h"

class KeyboardTest : public QObject, WindowFixture {
    Q_OBJECT

private slots:
    void init() { OpenWindow(); }
    void cleanup() { window.reset(); }

    void tabWalk_data();
    void tabWalk();
    void arrowKeysSelectTheNextKindAndTabStopsOnIt();
    void kindRowKeys_data();
    void kindRowKeys();
    void enterPressesOnlyTheFocusedButtonAndEscapeNone();
};

void KeyboardTest::tabWalk_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("order");
    // The kind selected, the fields in the tab's order, the buttons, the box.
    for (const PageControls& controls : kPageControls) {
        QStringList order{QStringLiteral("PageControl"), QString::fromUtf8(controls.kinds.front().second)};
        for (quintaro::TBaixaField field : quintaro::TabFields(controls.tab))
            order << controls.Edit(field);
        order << QString::fromUtf8(controls.baixa) << QString::fromUtf8(controls.limpar)
              << QString::fromUtf8(controls.box) << QStringLiteral("PageControl");
        QTest::newRow(controls.page) << QString::fromUtf8(controls.page) << order;
    }
    QTest::newRow("MAC") << "pgMAC" << QStringList{"PageControl", "edtMAC1", "edtMAC2", "btnTrocar", "PageControl"};
}

// Tab visits the page's controls in the form's order; of a page's kinds only
// the selected one is a stop.
void KeyboardTest::tabWalk()
{
    QFETCH(QString, page);
    QFETCH(QStringList, order);
    QCOMPARE(TabWalk(page, order.size() - 1), order);
}

void KeyboardTest::arrowKeysSelectTheNextKindAndTabStopsOnIt()
{
    ShowPage(QStringLiteral("pgPAC"));
    FillWithNames(QStringLiteral("pgPAC"));
    Find(QStringLiteral("rdbInstMud2"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QVERIFY(Find<QRadioButton>(QStringLiteral("rdbManu2"))->isChecked());
    QVERIFY(!Find(QStringLiteral("edtLatitude2"))->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QVERIFY(Find<QRadioButton>(QStringLiteral("rdbCanc2"))->isChecked());
    QVERIFY(!Find(QStringLiteral("edtMatUtil2"))->isEnabled());

    const QStringList walk = TabWalk(QStringLiteral("pgPAC"), 2);
    QCOMPARE(walk, (QStringList{"PageControl", "rdbCanc2", "edtTecnico2"}));
}

void KeyboardTest::kindRowKeys_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<KindState>("state");
    QTest::addColumn<int>("key");
    const std::pair<KindState, const char*> states[] = {
        {KindState::fresh, "fresh window"},
        {KindState::mouseClick, "clicked"},
        {KindState::mousePressReleasedElsewhere, "pressed, released elsewhere"},
        {KindState::arrowKeys, "arrow keys"},
        {KindState::code, "from code"},
        {KindState::limpar, "after Limpar"},
        {KindState::pageSwitch, "after a page switch"},
    };
    const std::pair<int, const char*> keys[] = {
        {Qt::Key_Tab, "Tab"}, {Qt::Key_Backtab, "Shift+Tab"}, {Qt::Key_Left, "Left"},
        {Qt::Key_Up, "Up"},   {Qt::Key_Right, "Right"},       {Qt::Key_Down, "Down"},
    };
    // QUINTARO_KIND_ROWS=short, where a window costs seconds (under Wine):
    // the PAC page's row of three kinds, and one key of each pair that the
    // window handles alike (Up as Left, Right as Down). What the platform
    // adds, focus and keys, is the same on every row; how two kinds wrap
    // (FTTH) and the RÁDIO row, the PAC row's twin, run natively.
    const bool shortRun = qEnvironmentVariable("QUINTARO_KIND_ROWS") == QLatin1String("short");
    for (int group = 0; group < int(kPageControls.size()); ++group) {
        if (shortRun && group != 1)
            continue;
        for (const auto& [state, name] : states) {
            for (const auto& [key, keyName] : keys) {
                if (shortRun && (key == Qt::Key_Up || key == Qt::Key_Right))
                    continue;
                QTest::addRow("%s, %s, %s", kPageControls[group].page, name, keyName) << group << state << key;
            }
        }
    }
}

// Tab from the page control and Shift+Tab from the first edit land on the
// selected kind, whatever had the focus in the group before, and the next
// Tab leaves the row. The arrow keys step from the focused kind to the one
// before (Left, Up) or after (Right, Down), wrapping at the ends, select it
// and run its rule once.
void KeyboardTest::kindRowKeys()
{
    QFETCH(int, group);
    QFETCH(KindState, state);
    QFETCH(int, key);
    const PageControls& g = kPageControls[group];
    const QString page = QString::fromUtf8(g.page);
    const QString firstEdit = g.Edit(quintaro::bfTecnico);
    const QStringList kinds = g.KindNames();
    const QString first = kinds.first();
    const QString last = kinds.last();

    ShowPage(page);
    QString selected = first;
    switch (state) {
    case KindState::fresh: break;
    case KindState::mouseClick:
        Click(last);
        selected = last;
        break;
    case KindState::mousePressReleasedElsewhere: {
        QWidget* kind = Find(last);
        QTest::mousePress(kind, Qt::LeftButton, {}, QPoint(8, kind->height() / 2));
        QTest::mouseRelease(kind, Qt::LeftButton, {}, QPoint(kind->width() + 40, kind->height() / 2));
        QCOMPARE(FocusName(), last);
        break;
    }
    case KindState::arrowKeys:
        Find(first)->setFocus(Qt::TabFocusReason);
        for (int i = 1; i < kinds.size(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        selected = last;
        break;
    case KindState::code:
        Click(firstEdit);
        Find<QRadioButton>(last)->setChecked(true);
        selected = last;
        break;
    case KindState::limpar: {
        Find<QRadioButton>(last)->setChecked(true);
        const BoxAnswerer yes([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        Click(QString::fromUtf8(g.limpar));
        QVERIFY(yes.Seen().opened);
        // The platform hands the activation back once the box is gone;
        // offscreen, that is the test's job.
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        selected = last;
        break;
    }
    case KindState::pageSwitch:
        Find<QRadioButton>(last)->setChecked(true);
        ShowPage(QStringLiteral("pgMAC"));
        Click(QStringLiteral("edtMAC1"));
        ShowPage(page);
        // The focus follows the page switch onto the page's Tab stop.
        QCOMPARE(FocusName(), last);
        selected = last;
        break;
    }
    QVERIFY(Find<QRadioButton>(selected)->isChecked());

    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        const bool backward = key == Qt::Key_Backtab;
        if (backward) {
            Click(firstEdit);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
            Tabs()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(FocusName(), selected);
        // The row is one stop: the next press leaves it.
        QTest::keyClick(QApplication::focusWidget(), backward ? Qt::Key_Backtab : Qt::Key_Tab,
                        backward ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(FocusName(), backward ? QStringLiteral("PageControl") : firstEdit);
        QVERIFY(Find<QRadioButton>(selected)->isChecked());
        return;
    }

    // An arrow key moves from the kind that has the focus, selected or not.
    if (!kinds.contains(FocusName())) {
        Tabs()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const qsizetype from = kinds.indexOf(FocusName());
    QVERIFY(from >= 0);
    const qsizetype step = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
    const QString to = kinds[(from + step + kinds.size()) % kinds.size()];

    FillWithNames(page);
    std::vector<std::unique_ptr<QSignalSpy>> toggles;
    for (const QString& kind : kinds)
        toggles.push_back(std::make_unique<QSignalSpy>(Find<QRadioButton>(kind), &QRadioButton::toggled));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    QCOMPARE(FocusName(), to);
    for (const QString& kind : kinds)
        QCOMPARE(Find<QRadioButton>(kind)->isChecked(), kind == to);
    int selections = 0;
    for (const auto& spy : toggles) {
        for (const QList<QVariant>& signal : *spy)
            selections += signal.value(0).toBool() ? 1 : 0;
    }
    QCOMPARE(selections, to == selected ? 0 : 1);
    // The rule of the kind reached is in force: coordinates only on an installation.
    auto* latitude = Find<QLineEdit>(g.Edit(quintaro::bfLatitude));
    QCOMPARE(latitude->isEnabled(), to == first);
    if (to != selected)
        QCOMPARE(latitude->text().isEmpty(), to != first);

    // Tab leaves the row from the kind now selected, and Shift+Tab comes back to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusName(), firstEdit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), to);
}

void KeyboardTest::enterPressesOnlyTheFocusedButtonAndEscapeNone()
{
    ShowPage(QStringLiteral("pgFTTH"));
    auto* box = Find<QPlainTextEdit>(QStringLiteral("memBaixa"));
    auto* edit = Find<QLineEdit>(QStringLiteral("edtTecnico"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Rui"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(box->toPlainText().isEmpty());
    QCOMPARE(edit->text(), QStringLiteral("Rui"));

    Find(QStringLiteral("btnBaixa"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(box->toPlainText().contains(QStringLiteral("Responsável: Rui")));

    box->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(box->toPlainText().contains(QStringLiteral("Responsável: Rui")));

    ShowPage(QStringLiteral("pgMAC"));
    Find<QLineEdit>(QStringLiteral("edtMAC1"))->setText(QStringLiteral("aa-bb"));
    Find(QStringLiteral("btnTrocar"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(Find<QLineEdit>(QStringLiteral("edtMAC2"))->text(), QStringLiteral("aa:bb"));
}

QUINTARO_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
