// The window at work: what each click, key and answer does to its pages.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "box_answerer.h"
#include "find_control.h"
#include "Main.h"
#include "page_snapshot.h"
#include "quintaro_test_main.h"

namespace {

// Object names of the four pages. OtherPages walks this list, so a page left out of it would drop
// out of the "no other page changed" comparisons.
const char* const kPages[] = {"pgFTTH", "pgPAC", "pgRADIO", "pgMAC"};

// A service page's kind buttons in the form's order, and the controls that
// reach them.
struct KindGroup {
    // Object name of the page, passed to ShowPage and used in the row names.
    const char* page;
    // Order matters. The first entry is the installation kind, which a fresh window has selected;
    // kindRowKeys uses the last as its contrasting choice and works out arrow key steps from the
    // positions.
    QStringList kinds;
    // The Tab stop right after the kind row, so Shift+Tab from here must come back to the row.
    const char* firstEdit;
    // Stands for the fields that a kind's rule disables: it is enabled on the first kind and
    // disabled on the others.
    const char* latitude;
    // The control whose click opens the confirmation box.
    const char* limpar;
};

// The index into this table is the "group" column of kindRowKeys. pgMAC is absent because it has
// no kinds. FTTH has two kinds, so Left and Right both reach the other one there, while the other
// two pages tell the directions apart.
const KindGroup kKindGroups[] = {
    {"pgFTTH", {"rdbInstMud", "rdbManu"}, "edtTecnico", "edtLatitude", "btnLimparCampos"},
    {"pgPAC", {"rdbInstMud2", "rdbManu2", "rdbCanc2"}, "edtTecnico2", "edtLatitude2", "btnLimparCampos2"},
    {"pgRADIO", {"rdbInstMud3", "rdbManu3", "rdbCanc3"}, "edtTecnico3", "edtLatitude3", "edtLimparCampos3"},
};

// How the user got to the kind now selected.
enum class KindState { fresh, mouseClick, mousePressReleasedElsewhere, arrowKeys, code, limpar, pageSwitch };

}  // namespace

// Registers the enum with Qt's meta-type system, which the test data columns rely on. It stands
// outside the namespace because the macro specialises a Qt template, which has to happen at global
// scope.
Q_DECLARE_METATYPE(KindState)

#ifdef Q_OS_WIN
// The clipboard's CF_UNICODETEXT, as Windows hands it to any program.
static QString NativeClipboardText()
{
    // Opening fails while another program holds the clipboard. The bracketed text then makes the
    // comparison fail with a readable cause instead of an empty string.
    if (!OpenClipboard(nullptr))
        return QStringLiteral("(clipboard busy)");
    // Stays as the result when the clipboard has no Unicode text or its memory can't be locked.
    QString text = QStringLiteral("(no text)");
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        // The handle belongs to the clipboard, so it is locked, copied up to the terminating null
        // and unlocked, but not freed. The copy has to be made before the clipboard is closed.
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = QString::fromWCharArray(chars);
            GlobalUnlock(data);
        }
    }
    // Reached on every path after a successful open. While the clipboard is left open, other
    // windows can't open it.
    CloseClipboard();
    return text;
}
#endif

// Drives a real TfrmMain through simulated mouse and keyboard input and compares what its controls
// hold afterwards. QTest calls init before each function, or before each row where a _data
// function supplies rows, and cleanup after it, so no row sees another's text or selection. The
// helpers reach controls by object name and go through the `window` member. Simulated keys go to
// the focused widget, so the window has to be active and the right page shown first.
class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmMain> window;

    // The default type is enough for focus, clicks and the enabled state. Callers name a type when
    // they need its text or checked state.
    template <typename T = QWidget>
    T* Find(const QString& name)
    {
        return FindControl<T>(window.get(), name);
    }

    QTabWidget* Tabs() { return Find<QTabWidget>(QStringLiteral("PageControl")); }

    void ShowPage(const QString& page)
    {
        Tabs()->setCurrentWidget(Find(page));
        // Delivers the events the switch queued, so that a click or focus change right after it
        // meets the page as shown.
        QApplication::processEvents();
    }

    QStringList Snapshot(const QString& page) { return PageSnapshot(Find(page)); }

    // Joins the snapshots of the pages not named, in the order of kPages. For "pgPAC" that is
    // FTTH, RADIO, then MAC. The fixed order lets a list taken before an action be compared
    // directly with one taken after it.
    QStringList OtherPages(const QString& page)
    {
        QStringList all;
        for (const char* other : kPages) {
            if (page != QLatin1String(other))
                all << Snapshot(QString::fromUtf8(other));
        }
        return all;
    }

    // Every edit of the page holds its own name.
    void FillWithNames(const QString& page)
    {
        // The search covers nested children, and setText also works on disabled and read-only
        // edits. As the names differ, a value that ends up in the wrong field can be told from the
        // right one.
        for (QLineEdit* edit : Find(page)->findChildren<QLineEdit*>())
            edit->setText(edit->objectName());
    }

    void Click(const QString& name)
    {
        QWidget* w = Find(name);
        // Aims eight pixels from the left edge at half height. A radio button reacts only over its
        // indicator and caption, so the centre of a wide one could miss.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
    }

    // What every confirmation must have shown, checked once it was answered.
    static void VerifyConfirmation(const SeenBox& seen)
    {
        // The macros here return from this helper alone, not from the test that called it. Callers
        // therefore ask QTest::currentTestFailed() before they go on.
        QVERIFY2(seen.opened, "no confirmation box was opened");
        QVERIFY2(!seen.leftOpen, "the answer did not close the box");
        QCOMPARE(seen.icon, QMessageBox::Question);
        QVERIFY(seen.iconDrawn);
        QCOMPARE(seen.text, QStringLiteral("Limpar todos os campos?"));
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::Cancel);
        QCOMPARE(seen.defaultButton, QMessageBox::Yes);
        // Escape and closing the box both count as this button, which is why they must act like
        // Cancel.
        QCOMPARE(seen.escapeButton, QMessageBox::Cancel);
    }

    // The page control takes the focus through its tab bar.
    static QString FocusName()
    {
        QWidget* w = QApplication::focusWidget();
        // There is no focus widget while no window of the application is active.
        if (!w)
            return QStringLiteral("(none)");
        // A QTabWidget hands its focus to an inner tab bar with this Qt-given name. Reporting the
        // parent's name instead lets the expected lists say "PageControl". The cast gives null for
        // a widget without a parent, so a focused top-level window falls through to its own name.
        if (qobject_cast<QTabWidget*>(w->parentWidget()) && w->objectName() == QStringLiteral("qt_tabwidget_tabbar"))
            return w->parentWidget()->objectName();
        return w->objectName();
    }

    // Returns one name more than the presses, because the starting point is listed too: two
    // presses give three names.
    QStringList TabWalk(const QString& page, int presses)
    {
        ShowPage(page);
        Tabs()->setFocus(Qt::TabFocusReason);
        QStringList visited = {FocusName()};
        for (int i = 0; i < presses; ++i) {
            // The focus widget is looked up again for each press, since the press before has moved
            // the focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << FocusName();
        }
        return visited;
    }

private slots:
    void init()
    {
        window = std::make_unique<TfrmMain>();
        window->show();
        // Activation is requested explicitly because a platform such as offscreen doesn't grant it
        // by itself.
        QApplication::setActiveWindow(window.get());
        // The tests pass QApplication::focusWidget() to keyClick, and it is null without an active
        // window. A failure here makes QTest skip the test function.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // Destroys the window before the next init builds another, so two forms don't compete for
    // activation.
    void cleanup() { window.reset(); }

    // QTest pairs a function with its rows by name: tabWalk_data runs first and tabWalk then runs
    // once per row. Renaming one of a pair without the other leaves the test without its data.
    void tabWalk_data();
    void tabWalk();
    void arrowKeysSelectTheNextKindAndTabStopsOnIt();
    void kindRowKeys_data();
    void kindRowKeys();
    void kindRules_data();
    void kindRules();
    void kindRuleRunsWhenSelectedFromCode();
    void baixaReadsEveryEditIntoItsField_data();
    void baixaReadsEveryEditIntoItsField();
    void baixaTwiceShowsTheTextOnce();
    void kindChangeKeepsTheClosingText();
    void limparAnsweredOtherThanYesChangesNothing_data();
    void limparAnsweredOtherThanYesChangesNothing();
    void limparAnsweredYesEmptiesThePageOnly_data();
    void limparAnsweredYesEmptiesThePageOnly();
    void enterPressesOnlyTheFocusedButtonAndEscapeNone();
    void closingBoxCanBeCopiedButNotTyped();
    void trocar_data();
    void trocar();
    void veryLongPastedTextIsKeptWhole();
    void longLinesWrapAtTheBoxWidth();
    void closesWithoutAsking();
};

void WindowTest::tabWalk_data()
{
    // Each row is a full circle: it begins and ends at PageControl, so an extra or missing stop
    // shifts the list. The service pages list their first kind, the one a fresh window has
    // selected.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("FTTH") << "pgFTTH"
                          << QStringList{"PageControl", "rdbInstMud", "edtTecnico", "edtMatRet", "edtMatUtil",
                                         "edtPAC", "edtPorta", "edtLuzPoste", "edtLuzInterna", "edtLuzSistema",
                                         "edtLatitude", "edtLongitude", "edtDown1", "edtUp1", "edtDown2",
                                         "edtUp2", "edtMedia", "edtObs", "btnBaixa", "btnLimparCampos",
                                         "memBaixa", "PageControl"};
    QTest::newRow("PAC") << "pgPAC"
                         << QStringList{"PageControl", "rdbInstMud2", "edtTecnico2", "edtMatRet2", "edtMatUtil2",
                                        "edtPAC2", "edtPorta2", "edtLatitude2", "edtLongitude2", "edtDown3",
                                        "edtUp3", "edtDown4", "edtUp4", "edtMedia2", "edtObs2", "btnBaixa2",
                                        "btnLimparCampos2", "memBaixa2", "PageControl"};
    QTest::newRow("RÁDIO") << "pgRADIO"
                           << QStringList{"PageControl", "rdbInstMud3", "edtTecnico3", "edtMatRet3",
                                          "edtMatUtil3", "edtSinal", "edtCCQ", "edtLatitude3",
                                          "edtLongitude3", "edtDown5", "edtUp5", "edtDown6", "edtUp6",
                                          "edtMedia3", "edtObs3", "btnBaixa3", "edtLimparCampos3",
                                          "memBaixa3", "PageControl"};
    // edtMAC2 is a stop although it can't be typed in, because its result is meant to be selected
    // and copied.
    QTest::newRow("MAC") << "pgMAC" << QStringList{"PageControl", "edtMAC1", "edtMAC2", "btnTrocar", "PageControl"};
}

// Tab visits the page's controls in the form's order; of a page's kinds only
// the selected one is a stop.
void WindowTest::tabWalk()
{
    QFETCH(QString, page);
    QFETCH(QStringList, order);
    // The first name costs no press, so the walk needs one press fewer than there are names. The
    // MAC row has five names and takes four presses.
    QCOMPARE(TabWalk(page, order.size() - 1), order);
}

void WindowTest::arrowKeysSelectTheNextKindAndTabStopsOnIt()
{
    ShowPage(QStringLiteral("pgPAC"));
    FillWithNames(QStringLiteral("pgPAC"));
    // Starts on the kind a fresh window has selected, so the two Right presses below step through
    // the second and third kinds.
    Find(QStringLiteral("rdbInstMud2"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QVERIFY(Find<QRadioButton>(QStringLiteral("rdbManu2"))->isChecked());
    // Proves that the arrow key ran the kind's rule as well as moving the mark: maintenance has no
    // use for the coordinates.
    QVERIFY(!Find(QStringLiteral("edtLatitude2"))->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QVERIFY(Find<QRadioButton>(QStringLiteral("rdbCanc2"))->isChecked());
    // Cancellation also disables the material used, which maintenance leaves enabled, so this
    // tells the two rules apart.
    QVERIFY(!Find(QStringLiteral("edtMatUtil2"))->isEnabled());

    // The walk starts over from the tab bar. Two presses must give the selected third kind and
    // then the first edit, with the other two kinds skipped.
    const QStringList walk = TabWalk(QStringLiteral("pgPAC"), 2);
    QCOMPARE(walk, (QStringList{"PageControl", "rdbCanc2", "edtTecnico2"}));
}

void WindowTest::kindRowKeys_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<KindState>("state");
    QTest::addColumn<int>("key");
    // Each state is prepared by the switch in kindRowKeys. They differ in where they leave the
    // focus and whether focus and selection agree, which is what could mislead the Tab order.
    const std::pair<KindState, const char*> states[] = {
        {KindState::fresh, "fresh window"},
        {KindState::mouseClick, "clicked"},
        {KindState::mousePressReleasedElsewhere, "pressed, released elsewhere"},
        {KindState::arrowKeys, "arrow keys"},
        {KindState::code, "from code"},
        {KindState::limpar, "after Limpar"},
        {KindState::pageSwitch, "after a page switch"},
    };
    // The two Tab keys take one branch of kindRowKeys and the four arrows the other.
    const std::pair<int, const char*> keys[] = {
        {Qt::Key_Tab, "Tab"},   {Qt::Key_Backtab, "Shift+Tab"}, {Qt::Key_Left, "Left"},
        {Qt::Key_Up, "Up"},     {Qt::Key_Right, "Right"},       {Qt::Key_Down, "Down"},
    };
    // Crosses 3 groups, 7 states and 6 keys into 126 rows, each with a fresh window. The row name
    // carries all three, for example "pgPAC, clicked, Left".
    for (int group = 0; group < int(std::size(kKindGroups)); ++group) {
        for (const auto& [state, name] : states) {
            for (const auto& [key, keyName] : keys)
                QTest::addRow("%s, %s, %s", kKindGroups[group].page, name, keyName) << group << state << key;
        }
    }
}

// Tab from the page control and Shift+Tab from the first edit land on the
// selected kind, whatever had the focus in the group before, and the next
// Tab leaves the row. The arrow keys step from the focused kind to the one
// before (Left, Up) or after (Right, Down), wrapping at the ends, select it
// and run its rule once.
void WindowTest::kindRowKeys()
{
    QFETCH(int, group);
    QFETCH(KindState, state);
    QFETCH(int, key);
    const KindGroup& g = kKindGroups[group];
    const QString page = QString::fromUtf8(g.page);
    const QString firstEdit = QString::fromUtf8(g.firstEdit);
    const QString first = g.kinds.first();
    const QString last = g.kinds.last();

    ShowPage(page);
    // Holds the kind that should be checked once the state is prepared. A case that changes the
    // selection updates it, and the check after the switch confirms it.
    QString selected = first;
    switch (state) {
    case KindState::fresh:
        break;
    case KindState::mouseClick:
        Click(last);
        selected = last;
        break;
    case KindState::mousePressReleasedElsewhere: {
        // The press gives the last kind the focus, but releasing 40 pixels past its right edge
        // cancels the click. Focus is then on the last kind while the first stays checked, so
        // `selected` is left alone.
        QWidget* kind = Find(last);
        QTest::mousePress(kind, Qt::LeftButton, {}, QPoint(8, kind->height() / 2));
        QTest::mouseRelease(kind, Qt::LeftButton, {}, QPoint(kind->width() + 40, kind->height() / 2));
        QCOMPARE(FocusName(), last);
        break;
    }
    case KindState::arrowKeys:
        Find(first)->setFocus(Qt::TabFocusReason);
        // One press fewer than there are kinds goes from the first to the last: two on PAC, one on
        // FTTH.
        for (int i = 1; i < g.kinds.size(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        selected = last;
        break;
    case KindState::code:
        // Puts the focus outside the row first, so that checking the kind from code changes the
        // selection without the focus being there.
        Click(firstEdit);
        Find<QRadioButton>(last)->setChecked(true);
        selected = last;
        break;
    case KindState::limpar: {
        Find<QRadioButton>(last)->setChecked(true);
        // The answerer has to exist before the click, because the box opens and is answered while
        // the click is still being handled.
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
        // Moves the focus onto the other page, so that coming back has to bring it to the kind row
        // again.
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
            // Shift+Tab is tried from the control just after the row and Tab from the one just
            // before it, so both enter by a single press.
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
        // Going backward leaves to the tab bar, which FocusName reports as "PageControl"; going
        // forward leaves to the first edit.
        QCOMPARE(FocusName(), backward ? QStringLiteral("PageControl") : firstEdit);
        QVERIFY(Find<QRadioButton>(selected)->isChecked());
        return;
    }

    // An arrow key moves from the kind that has the focus, selected or not.
    if (!g.kinds.contains(FocusName())) {
        // Some states leave the focus outside the row. Entering by Tab gives the arrow key a kind
        // to start from without changing the selection.
        Tabs()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const qsizetype from = g.kinds.indexOf(FocusName());
    QVERIFY(from >= 0);
    const qsizetype step = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
    // Adding the size before the remainder keeps the index from going negative. With three kinds,
    // Left from 0 gives (0 - 1 + 3) % 3 = 2 and Right from 2 gives (2 + 1 + 3) % 3 = 0.
    const QString to = g.kinds[(from + step + g.kinds.size()) % g.kinds.size()];

    // Refills the edits the preparation may have emptied, disabled ones included, so that whatever
    // is empty after the key was emptied by it.
    FillWithNames(page);
    // The spies are created after the preparation, so they record just what the arrow key causes.
    // They sit behind pointers because a QSignalSpy can't be copied or moved into the vector.
    std::vector<std::unique_ptr<QSignalSpy>> toggles;
    for (const QString& kind : g.kinds)
        toggles.push_back(std::make_unique<QSignalSpy>(Find<QRadioButton>(kind), &QRadioButton::toggled));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));

    QCOMPARE(FocusName(), to);
    for (const QString& kind : g.kinds)
        QCOMPARE(Find<QRadioButton>(kind)->isChecked(), kind == to);
    // One change of kind emits toggled twice, false from the old button and true from the new.
    // Counting the true ones gives the number of selections.
    int selections = 0;
    for (const auto& spy : toggles) {
        for (const QList<QVariant>& signal : *spy)
            selections += signal.value(0).toBool() ? 1 : 0;
    }
    // After the press released elsewhere, an arrow can land on the kind that is already checked.
    // On PAC the focus is at 2 and the selection at 0, so Right reaches 0 and selects nothing new,
    // while Left reaches 1 and selects once.
    QCOMPARE(selections, to == selected ? 0 : 1);
    // The rule of the kind reached is in force: coordinates only on an installation.
    auto* latitude = Find<QLineEdit>(QString::fromUtf8(g.latitude));
    QCOMPARE(latitude->isEnabled(), to == first);
    // Without a new selection no rule ran, so there is nothing to compare. Otherwise the
    // coordinate is emptied, except on an installation, which enables the field and keeps the text
    // filled in above.
    if (to != selected)
        QCOMPARE(latitude->text().isEmpty(), to != first);

    // Tab leaves the row from the kind now selected, and Shift+Tab comes back to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusName(), firstEdit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), to);
}

void WindowTest::kindRules_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QStringList>("disabled");
    // Five PAC edits stay usable on a cancellation: edtTecnico2, edtMatRet2, edtPAC2, edtPorta2
    // and edtObs2.
    const QStringList cancelledPAC = {"edtMatUtil2", "edtLatitude2", "edtLongitude2", "edtDown3",
                                      "edtUp3",      "edtDown4",     "edtUp4",        "edtMedia2"};
    const QStringList cancelledRADIO = {"edtMatUtil3", "edtLatitude3", "edtLongitude3", "edtDown5",
                                        "edtUp5",      "edtDown6",     "edtUp6",        "edtMedia3"};
    QTest::newRow("FTTH maintenance") << "pgFTTH" << "rdbManu" << "rdbInstMud"
                                      << QStringList{"edtLatitude", "edtLongitude"};
    QTest::newRow("PAC maintenance") << "pgPAC" << "rdbManu2" << "rdbInstMud2"
                                     << QStringList{"edtLatitude2", "edtLongitude2"};
    QTest::newRow("PAC cancellation") << "pgPAC" << "rdbCanc2" << "rdbInstMud2" << cancelledPAC;
    QTest::newRow("RÁDIO maintenance") << "pgRADIO" << "rdbManu3" << "rdbInstMud3"
                                       << QStringList{"edtLatitude3", "edtLongitude3"};
    QTest::newRow("RÁDIO cancellation") << "pgRADIO" << "rdbCanc3" << "rdbInstMud3" << cancelledRADIO;
}

// Selecting a kind disables and empties the fields it has no use for, and
// nothing else: other fields keep their text, the closing box keeps its
// text, other pages are untouched. Going back enables all again, empty.
void WindowTest::kindRules()
{
    QFETCH(QString, page);
    QFETCH(QString, kind);
    QFETCH(QString, back);
    QFETCH(QStringList, disabled);

    ShowPage(page);
    FillWithNames(page);
    auto* box = Find(page)->findChild<QPlainTextEdit*>();
    // A marker in the closing box, so that clearing it or composing anew on a change of kind would
    // show.
    box->appendPlainText(QStringLiteral("composta antes"));
    // Taken before the first click, because the comparison at the end covers both changes of kind.
    const QStringList others = OtherPages(page);

    Click(kind);
    for (QLineEdit* edit : Find(page)->findChildren<QLineEdit*>()) {
        const bool off = disabled.contains(edit->objectName());
        QCOMPARE(edit->isEnabled(), !off);
        QCOMPARE(edit->text(), off ? QString() : edit->objectName());
    }
    QCOMPARE(box->toPlainText(), QStringLiteral("composta antes"));

    Click(kind);  // selecting it again changes nothing
    Click(back);
    for (QLineEdit* edit : Find(page)->findChildren<QLineEdit*>()) {
        QVERIFY(edit->isEnabled());
        QCOMPARE(edit->text(), disabled.contains(edit->objectName()) ? QString() : edit->objectName());
    }
    QCOMPARE(box->toPlainText(), QStringLiteral("composta antes"));
    QCOMPARE(OtherPages(page), others);
}

void WindowTest::kindRuleRunsWhenSelectedFromCode()
{
    FillWithNames(QStringLiteral("pgRADIO"));
    // setChecked emits toggled but not clicked, so this passes only if the rule follows the
    // selection itself and not the mouse. The page needn't be the current one for it.
    Find<QRadioButton>(QStringLiteral("rdbCanc3"))->setChecked(true);
    QVERIFY(!Find(QStringLiteral("edtDown5"))->isEnabled());
    QVERIFY(Find<QLineEdit>(QStringLiteral("edtDown5"))->text().isEmpty());
    // Signal and CCQ stay editable on a cancellation.
    QVERIFY(Find(QStringLiteral("edtSinal"))->isEnabled());
    // The text is compared too, because a field could stay enabled and still be emptied.
    QCOMPARE(Find<QLineEdit>(QStringLiteral("edtCCQ"))->text(), QStringLiteral("edtCCQ"));
}

void WindowTest::baixaReadsEveryEditIntoItsField_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    // Every value is the name of its edit, so a line shows which edit it was read from. The rest
    // is fixed wording: edtLuzPoste becomes "-edtLuzPoste dBm" and edtLatitude becomes
    // "-22.edtLatitude". The coordinates come after the speeds here, unlike in the Tab order.
    QTest::newRow("FTTH") << "pgFTTH" << "btnBaixa"
                          << "*****Instalação/Mudança*****\n"
                             "Responsável: edtTecnico\n"
                             "Material Retirado: edtMatRet\n"
                             "Material Utilizado: edtMatUtil\n"
                             "PAC: edtPAC\n"
                             "Porta: edtPorta\n"
                             "Luz Poste: -edtLuzPoste dBm\n"
                             "Luz Interna: -edtLuzInterna dBm\n"
                             "Luz Sistema: -edtLuzSistema dBm\n"
                             "Download 1: edtDown1 Mb\n"
                             "Upload 1: edtUp1 Mb\n"
                             "Download 2: edtDown2 Mb\n"
                             "Upload 2: edtUp2 Mb\n"
                             "Média: edtMedia MS\n"
                             "Latitude: -22.edtLatitude\n"
                             "Longitude: -47.edtLongitude\n"
                             "Observações: edtObs\n";
    QTest::newRow("PAC") << "pgPAC" << "btnBaixa2"
                         << "*****Instalação/Mudança*****\n"
                            "Responsável: edtTecnico2\n"
                            "Material Retirado: edtMatRet2\n"
                            "Material Utilizado: edtMatUtil2\n"
                            "PAC: edtPAC2\n"
                            "Porta: edtPorta2\n"
                            "Download 1: edtDown3 Mb\n"
                            "Upload 1: edtUp3 Mb\n"
                            "Download 2: edtDown4 Mb\n"
                            "Upload 2: edtUp4 Mb\n"
                            "Média: edtMedia2 MS\n"
                            "Latitude: -22.edtLatitude2\n"
                            "Longitude: -47.edtLongitude2\n"
                            "Observações: edtObs2\n";
    QTest::newRow("RÁDIO") << "pgRADIO" << "btnBaixa3"
                           << "*****Instalação/Mudança*****\n"
                              "Responsável: edtTecnico3\n"
                              "Material Retirado: edtMatRet3\n"
                              "Material Utilizado: edtMatUtil3\n"
                              "Sinal: edtSinal dBm\n"
                              "CCQ: edtCCQ %\n"
                              "Download 1: edtDown5 Mb\n"
                              "Upload 1: edtUp5 Mb\n"
                              "Download 2: edtDown6 Mb\n"
                              "Upload 2: edtUp6 Mb\n"
                              "Média: edtMedia3 MS\n"
                              "Latitude: -22.edtLatitude3\n"
                              "Longitude: -47.edtLongitude3\n"
                              "Observações: edtObs3\n";
}

void WindowTest::baixaReadsEveryEditIntoItsField()
{
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(QString, text);
    ShowPage(page);
    FillWithNames(page);
    const QStringList others = OtherPages(page);
    Click(button);
    QCOMPARE(Find(page)->findChild<QPlainTextEdit*>()->toPlainText(), text);
    // toPlainText also gives a line feed for a soft break inside a paragraph, so the blocks are
    // counted as well. The FTTH text has 17 line feeds, which makes 18 blocks with the empty one
    // after the last.
    QCOMPARE(Find(page)->findChild<QPlainTextEdit*>()->blockCount(), text.count(QLatin1Char('\n')) + 1);
    QCOMPARE(OtherPages(page), others);
}

void WindowTest::baixaTwiceShowsTheTextOnce()
{
    ShowPage(QStringLiteral("pgPAC"));
    Click(QStringLiteral("rdbCanc2"));
    Find<QLineEdit>(QStringLiteral("edtTecnico2"))->setText(QStringLiteral("Ana"));
    Click(QStringLiteral("btnBaixa2"));
    // The second press must replace the text and not append to it. The expected text also shows
    // that empty PAC and Porta keep their labels, while the empty edtMatRet2 and edtObs2 add no
    // line.
    Click(QStringLiteral("btnBaixa2"));
    QCOMPARE(Find<QPlainTextEdit>(QStringLiteral("memBaixa2"))->toPlainText(),
             QStringLiteral("*****Cancelamento*****\nResponsável: Ana\nPAC: \nPorta: \n"));
}

void WindowTest::kindChangeKeepsTheClosingText()
{
    ShowPage(QStringLiteral("pgFTTH"));
    Click(QStringLiteral("btnBaixa"));
    auto* box = Find<QPlainTextEdit>(QStringLiteral("memBaixa"));
    const QString composed = box->toPlainText();
    QVERIFY(composed.startsWith(QStringLiteral("*****Instalação/Mudança*****\n")));
    Click(QStringLiteral("rdbManu"));
    // The closing text is a finished result: it keeps the old heading until the next press of
    // btnBaixa composes it for the new kind.
    QCOMPARE(box->toPlainText(), composed);
    Click(QStringLiteral("btnBaixa"));
    QVERIFY(box->toPlainText().startsWith(QStringLiteral("*****Manutenção*****\n")));
}

void WindowTest::limparAnsweredOtherThanYesChangesNothing_data()
{
    // The number picks the case in the answering function of the test below.
    QTest::addColumn<int>("answer");
    QTest::newRow("Cancel clicked") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("box closed") << 2;
}

void WindowTest::limparAnsweredOtherThanYesChangesNothing()
{
    QFETCH(int, answer);
    ShowPage(QStringLiteral("pgRADIO"));
    FillWithNames(QStringLiteral("pgRADIO"));
    Click(QStringLiteral("btnBaixa3"));
    // Taken with the edits filled and a closing text composed, so an unwanted emptying has
    // something to remove.
    const QStringList before = Snapshot(QStringLiteral("pgRADIO"));

    // Runs while the box is open, inside the click further down. The three cases are the ways to
    // leave the box without choosing Yes.
    const BoxAnswerer answerer([answer](QMessageBox* box) {
        switch (answer) {
        case 0: box->button(QMessageBox::Cancel)->click(); break;
        case 1: QTest::keyClick(box, Qt::Key_Escape); break;
        case 2: box->close(); break;
        }
    });
    Click(QStringLiteral("edtLimparCampos3"));
    VerifyConfirmation(answerer.Seen());
    // A failed check inside VerifyConfirmation ends that helper alone, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(Snapshot(QStringLiteral("pgRADIO")), before);
}

void WindowTest::limparAnsweredYesEmptiesThePageOnly_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("baixa");
    QTest::addColumn<QString>("limpar");
    QTest::addColumn<bool>("byEnter");
    // The maintenance and cancellation rows have disabled edits and the install row has none, so
    // both situations are covered. The Enter row relies on Yes being the default button.
    QTest::newRow("FTTH maintenance, Yes clicked") << "pgFTTH" << "rdbManu" << "btnBaixa" << "btnLimparCampos" << false;
    QTest::newRow("PAC cancellation, Enter") << "pgPAC" << "rdbCanc2" << "btnBaixa2" << "btnLimparCampos2" << true;
    QTest::newRow("RÁDIO install, Yes clicked") << "pgRADIO" << "rdbInstMud3" << "btnBaixa3" << "edtLimparCampos3" << false;
}

// Yes empties every edit and the closing box of the page; the kind and the
// enabled states stay, and no other page changes.
void WindowTest::limparAnsweredYesEmptiesThePageOnly()
{
    QFETCH(QString, page);
    QFETCH(QString, kind);
    QFETCH(QString, baixa);
    QFETCH(QString, limpar);
    QFETCH(bool, byEnter);

    ShowPage(page);
    Find<QRadioButton>(kind)->setChecked(true);
    FillWithNames(page);  // disabled edits too: emptying covers every field
    Click(baixa);
    // Filled before the snapshot, so that emptying the MAC page by mistake would be noticed.
    FillWithNames(QStringLiteral("pgMAC"));
    const QStringList others = OtherPages(page);
    // Holds the states in the order findChildren returns the edits. The list built after the
    // answer uses the same order, so the two match position by position.
    QList<bool> enabled;
    for (QLineEdit* edit : Find(page)->findChildren<QLineEdit*>())
        enabled << edit->isEnabled();

    // Return goes to the box itself and not to a button, so it is the box's default button that
    // answers.
    const BoxAnswerer answerer([byEnter](QMessageBox* box) {
        if (byEnter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            box->button(QMessageBox::Yes)->click();
    });
    Click(limpar);
    VerifyConfirmation(answerer.Seen());
    if (QTest::currentTestFailed())
        return;

    QList<bool> enabledAfter;
    for (QLineEdit* edit : Find(page)->findChildren<QLineEdit*>()) {
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        enabledAfter << edit->isEnabled();
    }
    QCOMPARE(enabledAfter, enabled);
    QVERIFY(Find(page)->findChild<QPlainTextEdit*>()->toPlainText().isEmpty());
    // Emptying must not fall back to the first kind, which would also enable the disabled edits
    // again.
    QVERIFY(Find<QRadioButton>(kind)->isChecked());
    QCOMPARE(OtherPages(page), others);
}

void WindowTest::enterPressesOnlyTheFocusedButtonAndEscapeNone()
{
    ShowPage(QStringLiteral("pgFTTH"));
    auto* box = Find<QPlainTextEdit>(QStringLiteral("memBaixa"));
    auto* edit = Find<QLineEdit>(QStringLiteral("edtTecnico"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("Rui"));
    // Return and Escape in an edit must not reach any button: nothing is composed, and the typed
    // text stays.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(box->toPlainText().isEmpty());
    QCOMPARE(edit->text(), QStringLiteral("Rui"));

    Find(QStringLiteral("btnBaixa"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(box->toPlainText().contains(QStringLiteral("Responsável: Rui")));

    // Emptied so that the text found next can only come from the Space press and not from Return.
    box->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(box->toPlainText().contains(QStringLiteral("Responsável: Rui")));

    ShowPage(QStringLiteral("pgMAC"));
    Find<QLineEdit>(QStringLiteral("edtMAC1"))->setText(QStringLiteral("aa-bb"));
    Find(QStringLiteral("btnTrocar"))->setFocus();
    // Key_Enter is the keypad's key, while Key_Return above is the main one. Both must press the
    // focused button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(Find<QLineEdit>(QStringLiteral("edtMAC2"))->text(), QStringLiteral("aa:bb"));
}

void WindowTest::closingBoxCanBeCopiedButNotTyped()
{
    ShowPage(QStringLiteral("pgPAC"));
    Click(QStringLiteral("rdbCanc2"));
    Click(QStringLiteral("btnBaixa2"));
    auto* box = Find<QPlainTextEdit>(QStringLiteral("memBaixa2"));
    const QString composed = box->toPlainText();
    // Every line ends in a line break, the last one included.
    QCOMPARE(composed, QStringLiteral("*****Cancelamento*****\nResponsável: \nPAC: \nPorta: \n"));

    box->setFocus();
    // Typing, both deleting keys and pasting are tried in turn, and a single comparison afterwards
    // covers them all.
    QTest::keyClicks(box, QStringLiteral("xyz"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->toPlainText(), composed);

    // Removes earlier clipboard content, so a copy that does nothing can't pass by chance.
    QApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), composed);
#ifdef Q_OS_WIN
    // What other programs paste: Windows' own text, with CR LF after every line.
    QCOMPARE(NativeClipboardText(),
             QStringLiteral("*****Cancelamento*****\r\nResponsável: \r\nPAC: \r\nPorta: \r\n"));
#endif
}

void WindowTest::trocar_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("converted");
    // Only the separators change: the mix of upper and lower case letters comes through as typed.
    QTest::newRow("dashes") << "A4-2B-8c-D0-e1-FF" << "A4:2B:8c:D0:e1:FF";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("colons already") << "a4:2b:8c:d0:e1:ff" << "a4:2b:8c:d0:e1:ff";
    QTest::newRow("blanks kept") << " a4-2b " << " a4:2b ";
}

void WindowTest::trocar()
{
    QFETCH(QString, typed);
    QFETCH(QString, converted);
    ShowPage(QStringLiteral("pgMAC"));
    FillWithNames(QStringLiteral("pgFTTH"));
    const QStringList others = OtherPages(QStringLiteral("pgMAC"));
    auto* anm = Find<QLineEdit>(QStringLiteral("edtMAC1"));
    auto* cad = Find<QLineEdit>(QStringLiteral("edtMAC2"));
    // The old result must be replaced even when nothing was typed, as in the "empty" row, where
    // edtMAC2 has to end up empty.
    cad->setText(QStringLiteral("left over"));
    anm->setText(typed);
    Click(QStringLiteral("btnTrocar"));
    QCOMPARE(cad->text(), converted);
    QCOMPARE(anm->text(), typed);
    QCOMPARE(OtherPages(QStringLiteral("pgMAC")), others);

    // The result can be selected and copied, not typed over.
    cad->setFocus();
    // The keys have to be ignored, while selecting and copying below still work.
    QTest::keyClicks(cad, QStringLiteral("zz"));
    QCOMPARE(cad->text(), converted);
    // With no text there is no selection to copy, and the clipboard would keep whatever it held
    // before.
    if (!converted.isEmpty()) {
        QTest::keyClick(cad, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cad, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), converted);
    }
}

// The edits have no length limit: a million characters pasted stay whole,
// show whole in the closing text and convert whole.
void WindowTest::veryLongPastedTextIsKeptWhole()
{
    // 999,990 digits and five more characters, far beyond the 32,767 a QLineEdit accepts by
    // default. The ending shows whether the tail was cut, and its two dashes give the conversion
    // something to change.
    const QString big = QString(999'990, QLatin1Char('7')) + QStringLiteral("-fim-");
    QApplication::clipboard()->setText(big);

    ShowPage(QStringLiteral("pgFTTH"));
    auto* obs = Find<QLineEdit>(QStringLiteral("edtObs"));
    obs->setFocus();
    // Pasted with the keyboard, the way such a text would arrive, and not set from code.
    QTest::keyClick(obs, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(obs->text(), big);
    Click(QStringLiteral("btnBaixa"));
    QVERIFY(Find<QPlainTextEdit>(QStringLiteral("memBaixa"))->toPlainText().endsWith(QStringLiteral("\nObservações: ") + big + u'\n'));

    ShowPage(QStringLiteral("pgMAC"));
    auto* anm = Find<QLineEdit>(QStringLiteral("edtMAC1"));
    anm->setFocus();
    QTest::keyClick(anm, Qt::Key_V, Qt::ControlModifier);
    Click(QStringLiteral("btnTrocar"));
    // The expected value is made from a copy, because replace changes the string it is called on.
    // It ends in ":fim:".
    QCOMPARE(Find<QLineEdit>(QStringLiteral("edtMAC2"))->text(), QString(big).replace(QLatin1Char('-'), QLatin1Char(':')));
}

// A long line wraps at word boundaries, a word too long for the box breaks
// anywhere, and nothing runs past the box's right edge.
void WindowTest::longLinesWrapAtTheBoxWidth()
{
    ShowPage(QStringLiteral("pgFTTH"));
    auto* box = Find<QPlainTextEdit>(QStringLiteral("memBaixa"));
    auto* obs = Find<QLineEdit>(QStringLiteral("edtObs"));
    // The order matters: the longest run comes last, so the wrap mode checked after the loop is
    // the one it caused.
    const QString runs[] = {
        QStringLiteral("cliente pediu para passar o cabo pelo forro da cozinha e fixar o roteador na parede"),
        QString(300, QLatin1Char('x')),        // broken anywhere, words kept elsewhere
        QString(5000, QLatin1Char('y')),       // long enough to break every line anywhere
    };
    for (const QString& run : runs) {
        obs->setText(run);
        Click(QStringLiteral("btnBaixa"));
        // Lets the box finish its layout for the new text before the lines are measured.
        QApplication::processEvents();
        // The text ends in a line break, which leaves an empty last block. The observations line
        // is the block before it.
        const QTextBlock last = box->document()->lastBlock().previous();  // before the final line break
        QCOMPARE(last.text(), QStringLiteral("Observações: ") + run);
        QTextLayout* layout = last.layout();
        // Guards the width check below: a text that fits on one line would prove nothing about
        // wrapping.
        QVERIFY(layout->lineCount() > 1);
        // Compares the width the text really takes with the viewport, which leaves out the frame
        // and any scroll bar.
        for (int i = 0; i < layout->lineCount(); ++i)
            QVERIFY(layout->lineAt(i).naturalTextWidth() <= box->viewport()->width());
    }
    // The 5000-character run has switched the whole box to breaking anywhere. Composing the short
    // sentence again must bring word wrapping back, so the mode follows the current text and isn't
    // left over from an earlier one.
    QCOMPARE(box->wordWrapMode(), QTextOption::WrapAnywhere);
    obs->setText(runs[0]);
    Click(QStringLiteral("btnBaixa"));
    QCOMPARE(box->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void WindowTest::closesWithoutAsking()
{
    // Text in the fields gives the form something it could ask about before closing.
    FillWithNames(QStringLiteral("pgFTTH"));
    // close() returns false when the window refuses to close.
    QVERIFY(window->close());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!window->isVisible());
}

QUINTARO_TEST_MAIN(WindowTest)
#include "window_test.moc"
