// What selecting a kind of order does to the fields of its page.
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

#include <vector>

#include "quintaro_test_main.h"
#include "window_fixture.h"

// Drives the kind radio buttons of the FTTH, PAC and RÁDIO pages and checks which edits go
// disabled and empty. The data slot turns tabs, kinds and fields into control names through
// kPageControls, and the test slot then works on those names alone. Each row gets a window of its
// own, because Qt Test calls init and cleanup around every row. A last slot selects a kind by
// setChecked, where no click takes place.
class KindRulesTest : public QObject, WindowFixture {
    Q_OBJECT

private slots:
    void init() { OpenWindow(); }
    void cleanup() { window.reset(); }

    void kindRules_data();
    void kindRules();
    void kindRuleRunsWhenSelectedFromCode();
};

void KindRulesTest::kindRules_data()
{
    using namespace quintaro;
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QStringList>("disabled");
    // Each listed field must exist on the tab it is used with: Edit gives an empty name otherwise,
    // which matches no named edit, so the row would not test that field.
    const std::vector<TBaixaField> coordinates = {bfLatitude, bfLongitude};
    const std::vector<TBaixaField> cancelled = {bfMatUtil, bfLatitude, bfLongitude, bfDown1,
                                                bfUp1,     bfDown2,    bfUp2,       bfMedia};
    const struct {
        const char* name;
        TServiceTab tab;
        TServiceKind kind;
        // Held by reference, so the two lists above must outlive rows.
        const std::vector<TBaixaField>& disabled;
    } rows[] = {
        {"FTTH maintenance", tabFTTH, skManu, coordinates},  {"PAC maintenance", tabPAC, skManu, coordinates},
        {"PAC cancellation", tabPAC, skCanc, cancelled},     {"RÁDIO maintenance", tabRADIO, skManu, coordinates},
        {"RÁDIO cancellation", tabRADIO, skCanc, cancelled},
    };
    for (const auto& row : rows) {
        const PageControls& controls = kPageControls[row.tab];
        QStringList disabled;
        for (TBaixaField field : row.disabled)
            disabled << controls.Edit(field);
        // The values go in the order of the addColumn calls. The way back is the skInstMud button
        // on every page, such as rdbInstMud2 on pgPAC.
        QTest::newRow(row.name) << QString::fromUtf8(controls.page) << controls.Kind(row.kind)
                                << controls.Kind(skInstMud) << disabled;
    }
}

// Selecting a kind disables and empties the fields it has no use for, and
// nothing else: other fields keep their text, the closing box keeps its
// text, other pages are untouched. Going back enables all again, empty.
void KindRulesTest::kindRules()
{
    QFETCH(QString, page);
    QFETCH(QString, kind);
    QFETCH(QString, back);
    QFETCH(QStringList, disabled);

    ShowPage(page);
    // Each edit then holds its own object name, so a text that was lost or moved to another edit
    // shows up in the comparisons.
    FillWithNames(page);
    auto* box = Find(page)->findChild<QPlainTextEdit*>();
    box->appendPlainText(QStringLiteral("composta antes"));
    // Taken after the filling and before the first click, so that only the clicks can make a
    // difference.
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
        // Going back does not restore text: a field the kind had emptied is enabled but still
        // empty.
        QCOMPARE(edit->text(), disabled.contains(edit->objectName()) ? QString() : edit->objectName());
    }
    QCOMPARE(box->toPlainText(), QStringLiteral("composta antes"));
    QCOMPARE(OtherPages(page), others);
}

void KindRulesTest::kindRuleRunsWhenSelectedFromCode()
{
    FillWithNames(QStringLiteral("pgRADIO"));
    // setChecked emits toggled but not clicked, so the rule has to follow the button's state and
    // not the mouse.
    Find<QRadioButton>(QStringLiteral("rdbCanc3"))->setChecked(true);
    QVERIFY(!Find(QStringLiteral("edtDown5"))->isEnabled());
    QVERIFY(Find<QLineEdit>(QStringLiteral("edtDown5"))->text().isEmpty());
    // Signal and CCQ stay editable on a cancellation.
    QVERIFY(Find(QStringLiteral("edtSinal"))->isEnabled());
    QCOMPARE(Find<QLineEdit>(QStringLiteral("edtCCQ"))->text(), QStringLiteral("edtCCQ"));
}

QUINTARO_TEST_MAIN(KindRulesTest)
#include "kind_rules_test.moc"
