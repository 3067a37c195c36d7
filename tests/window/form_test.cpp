// The window as the form lays it out: every control's kind, place, size and
// caption, the properties the controls start with, and captions that fit.
#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>
#include <QtTest>

#include <climits>
#include <span>
#include <string_view>
#include <utility>

#include "PageEdits.h"
#include "PageKinds.h"
#include "PastedLineFilter.h"
#include "QtText.h"
#include "form.h"
#include "page_controls.h"
#include "quintaro_test_main.h"
#include "window_fixture.h"

namespace {

// Holds the built window against two tables and against the field descriptions of the logic:
// place, size, caption, labels, starting state, fonts, and whether every caption has room.
// kServicePages gives one data row per control, looked up by name, while kFieldLabels finds each
// label by its parent and position. Other tests walk kPageControls and the fields of each tab, and
// compare form and logic in both directions. A single window serves the whole run, so a test that
// changes the current tab or the window's size has to put it back.
struct Control {
    const char* name;
    // The exact class name from the meta-object, not a base class: a plain QLineEdit where
    // TSingleLineEdit is listed fails.
    const char* kind;
    const char* parent;
    // Relative to the parent named before it, which may be a group box: edtLuzPoste at (6, 34) in
    // GroupBox1, itself at (3, 187), lies at (9, 221) on the page.
    QRect geometry;
    const char* caption;  // text, title or nothing
};

// The MAC page's controls are listed here as well. The name is both the data row's tag and the key
// by which the control is found, so it has to be unique in the window.
const Control kServicePages[] = {
    // FTTH
    {"rdbInstMud", "TKindButton", "pgFTTH", {3, 3, 120, 17}, "Instalação/Mudança"},
    {"rdbManu", "TKindButton", "pgFTTH", {145, 3, 100, 17}, "Manutenção"},
    {"edtTecnico", "TSingleLineEdit", "pgFTTH", {3, 40, 350, 21}, ""},
    {"edtMatRet", "TSingleLineEdit", "pgFTTH", {3, 80, 350, 21}, ""},
    {"edtMatUtil", "TSingleLineEdit", "pgFTTH", {3, 120, 350, 21}, ""},
    {"edtPAC", "TSingleLineEdit", "pgFTTH", {3, 160, 75, 21}, ""},
    {"edtPorta", "TSingleLineEdit", "pgFTTH", {99, 160, 75, 21}, ""},
    {"GroupBox1", "QGroupBox", "pgFTTH", {3, 187, 350, 67}, "Luz"},
    {"edtLuzPoste", "TSingleLineEdit", "GroupBox1", {6, 34, 75, 21}, ""},
    {"edtLuzInterna", "TSingleLineEdit", "GroupBox1", {99, 34, 75, 21}, ""},
    {"edtLuzSistema", "TSingleLineEdit", "GroupBox1", {195, 34, 75, 21}, ""},
    {"GroupBox2", "QGroupBox", "pgFTTH", {3, 260, 350, 70}, "Coordenadas"},
    {"edtLatitude", "TSingleLineEdit", "GroupBox2", {7, 34, 150, 21}, ""},
    {"edtLongitude", "TSingleLineEdit", "GroupBox2", {192, 34, 150, 21}, ""},
    {"GroupBox3", "QGroupBox", "pgFTTH", {3, 336, 350, 133}, "Teste de Velocidade"},
    {"edtDown1", "TSingleLineEdit", "GroupBox3", {7, 26, 150, 21}, ""},
    {"edtUp1", "TSingleLineEdit", "GroupBox3", {192, 26, 150, 21}, ""},
    {"edtDown2", "TSingleLineEdit", "GroupBox3", {7, 66, 150, 21}, ""},
    {"edtUp2", "TSingleLineEdit", "GroupBox3", {192, 66, 150, 21}, ""},
    {"edtMedia", "TSingleLineEdit", "GroupBox3", {7, 106, 150, 21}, ""},
    {"edtObs", "TSingleLineEdit", "pgFTTH", {3, 490, 350, 21}, ""},
    {"btnBaixa", "QPushButton", "pgFTTH", {63, 517, 98, 25}, "Baixa"},
    {"btnLimparCampos", "QPushButton", "pgFTTH", {195, 517, 98, 25}, "Limpar Campos"},
    {"memBaixa", "TClosingBox", "pgFTTH", {367, 40, 350, 473}, ""},
    // PAC
    {"rdbInstMud2", "TKindButton", "pgPAC", {3, 3, 120, 17}, "Instalação/Mudança"},
    {"rdbManu2", "TKindButton", "pgPAC", {145, 3, 100, 17}, "Manutenção"},
    {"rdbCanc2", "TKindButton", "pgPAC", {259, 3, 100, 17}, "Cancelamento"},
    {"edtTecnico2", "TSingleLineEdit", "pgPAC", {3, 40, 350, 21}, ""},
    {"edtMatRet2", "TSingleLineEdit", "pgPAC", {3, 80, 350, 21}, ""},
    {"edtMatUtil2", "TSingleLineEdit", "pgPAC", {3, 120, 350, 21}, ""},
    {"edtPAC2", "TSingleLineEdit", "pgPAC", {3, 160, 75, 21}, ""},
    {"edtPorta2", "TSingleLineEdit", "pgPAC", {99, 160, 75, 21}, ""},
    {"GroupBox4", "QGroupBox", "pgPAC", {3, 187, 350, 70}, "Coordenadas"},
    {"edtLatitude2", "TSingleLineEdit", "GroupBox4", {7, 34, 150, 21}, ""},
    {"edtLongitude2", "TSingleLineEdit", "GroupBox4", {192, 34, 150, 21}, ""},
    {"GroupBox6", "QGroupBox", "pgPAC", {3, 263, 350, 133}, "Teste de Velocidade"},
    {"edtDown3", "TSingleLineEdit", "GroupBox6", {7, 26, 150, 21}, ""},
    {"edtUp3", "TSingleLineEdit", "GroupBox6", {192, 26, 150, 21}, ""},
    {"edtDown4", "TSingleLineEdit", "GroupBox6", {7, 66, 150, 21}, ""},
    {"edtUp4", "TSingleLineEdit", "GroupBox6", {192, 66, 150, 21}, ""},
    {"edtMedia2", "TSingleLineEdit", "GroupBox6", {7, 106, 150, 21}, ""},
    {"edtObs2", "TSingleLineEdit", "pgPAC", {3, 417, 350, 21}, ""},
    {"btnBaixa2", "QPushButton", "pgPAC", {63, 444, 98, 25}, "Baixa"},
    {"btnLimparCampos2", "QPushButton", "pgPAC", {195, 444, 98, 25}, "Limpar Campos"},
    {"memBaixa2", "TClosingBox", "pgPAC", {367, 40, 350, 398}, ""},
    // RÁDIO
    {"rdbInstMud3", "TKindButton", "pgRADIO", {3, 3, 120, 17}, "Instalação/Mudança"},
    {"rdbManu3", "TKindButton", "pgRADIO", {145, 3, 100, 17}, "Manutenção"},
    {"rdbCanc3", "TKindButton", "pgRADIO", {259, 3, 100, 17}, "Cancelamento"},
    {"edtTecnico3", "TSingleLineEdit", "pgRADIO", {3, 40, 350, 21}, ""},
    {"edtMatRet3", "TSingleLineEdit", "pgRADIO", {3, 80, 350, 21}, ""},
    {"edtMatUtil3", "TSingleLineEdit", "pgRADIO", {3, 120, 350, 21}, ""},
    {"edtSinal", "TSingleLineEdit", "pgRADIO", {3, 160, 75, 21}, ""},
    {"edtCCQ", "TSingleLineEdit", "pgRADIO", {99, 160, 75, 21}, ""},
    {"GroupBox7", "QGroupBox", "pgRADIO", {3, 187, 350, 70}, "Coordenadas"},
    {"edtLatitude3", "TSingleLineEdit", "GroupBox7", {7, 34, 150, 21}, ""},
    {"edtLongitude3", "TSingleLineEdit", "GroupBox7", {192, 34, 150, 21}, ""},
    {"GroupBox9", "QGroupBox", "pgRADIO", {3, 263, 350, 133}, "Teste de Velocidade"},
    {"edtDown5", "TSingleLineEdit", "GroupBox9", {7, 26, 150, 21}, ""},
    {"edtUp5", "TSingleLineEdit", "GroupBox9", {192, 26, 150, 21}, ""},
    {"edtDown6", "TSingleLineEdit", "GroupBox9", {7, 66, 150, 21}, ""},
    {"edtUp6", "TSingleLineEdit", "GroupBox9", {192, 66, 150, 21}, ""},
    {"edtMedia3", "TSingleLineEdit", "GroupBox9", {7, 106, 150, 21}, ""},
    {"edtObs3", "TSingleLineEdit", "pgRADIO", {3, 417, 350, 21}, ""},
    {"btnBaixa3", "QPushButton", "pgRADIO", {63, 444, 98, 25}, "Baixa"},
    {"edtLimparCampos3", "QPushButton", "pgRADIO", {195, 444, 98, 25}, "Limpar Campos"},
    {"memBaixa3", "TClosingBox", "pgRADIO", {367, 40, 350, 398}, ""},
    // MAC
    {"Label26", "QLabel", "pgMAC", {256, 208, -1, -1}, "MAC ANM:"},
    {"edtMAC1", "TSingleLineEdit", "pgMAC", {256, 227, 217, 27}, ""},
    {"Label27", "QLabel", "pgMAC", {256, 272, -1, -1}, "MAC CAD:"},
    {"edtMAC2", "TSingleLineEdit", "pgMAC", {256, 291, 217, 27}, ""},
    {"btnTrocar", "QPushButton", "pgMAC", {320, 332, 75, 25}, "Trocar"},
};

// A label and the control it names; a field's label says what the logic
// gives as the field's label, any other label its `caption`.
struct Label {
    // The label is sought among the direct children of this widget only, so the label of a grouped
    // field needs the group box here and not the page.
    const char* parent;
    QPoint position;
    const char* buddy;
    // Left null for a field's label, whose text then comes from FieldLabelOf. It has to be given
    // where the buddy is no field, as with the closing boxes.
    const char* caption = nullptr;
};

// Positions are matched exactly, so a single pixel counts: in GroupBox3 the label of edtDown2 is
// at y 52 and that of edtUp2 at y 53.
const Label kFieldLabels[] = {
    {"pgFTTH", {3, 26}, "edtTecnico"},
    {"pgFTTH", {3, 67}, "edtMatRet"},
    {"pgFTTH", {3, 107}, "edtMatUtil"},
    {"pgFTTH", {3, 147}, "edtPAC"},
    {"pgFTTH", {99, 147}, "edtPorta"},
    {"GroupBox1", {6, 20}, "edtLuzPoste"},
    {"GroupBox1", {99, 20}, "edtLuzInterna"},
    {"GroupBox1", {195, 20}, "edtLuzSistema"},
    {"GroupBox2", {7, 20}, "edtLatitude"},
    {"GroupBox2", {192, 20}, "edtLongitude"},
    {"GroupBox3", {7, 12}, "edtDown1"},
    {"GroupBox3", {192, 12}, "edtUp1"},
    {"GroupBox3", {7, 52}, "edtDown2"},
    {"GroupBox3", {192, 53}, "edtUp2"},
    {"GroupBox3", {7, 93}, "edtMedia"},
    {"pgFTTH", {3, 475}, "edtObs"},
    {"pgFTTH", {367, 26}, "memBaixa", "Conclusão:"},

    {"pgPAC", {3, 26}, "edtTecnico2"},
    {"pgPAC", {3, 67}, "edtMatRet2"},
    {"pgPAC", {3, 107}, "edtMatUtil2"},
    {"pgPAC", {3, 147}, "edtPAC2"},
    {"pgPAC", {99, 147}, "edtPorta2"},
    {"GroupBox4", {7, 20}, "edtLatitude2"},
    {"GroupBox4", {192, 20}, "edtLongitude2"},
    {"GroupBox6", {7, 12}, "edtDown3"},
    {"GroupBox6", {192, 12}, "edtUp3"},
    {"GroupBox6", {7, 52}, "edtDown4"},
    {"GroupBox6", {192, 53}, "edtUp4"},
    {"GroupBox6", {7, 93}, "edtMedia2"},
    {"pgPAC", {3, 402}, "edtObs2"},
    {"pgPAC", {367, 26}, "memBaixa2", "Conclusão:"},

    {"pgRADIO", {3, 26}, "edtTecnico3"},
    {"pgRADIO", {3, 67}, "edtMatRet3"},
    {"pgRADIO", {3, 107}, "edtMatUtil3"},
    {"pgRADIO", {3, 147}, "edtSinal"},
    {"pgRADIO", {99, 147}, "edtCCQ"},
    {"GroupBox7", {7, 20}, "edtLatitude3"},
    {"GroupBox7", {192, 20}, "edtLongitude3"},
    {"GroupBox9", {7, 12}, "edtDown5"},
    {"GroupBox9", {192, 12}, "edtUp5"},
    {"GroupBox9", {7, 52}, "edtDown6"},
    {"GroupBox9", {192, 53}, "edtUp6"},
    {"GroupBox9", {7, 93}, "edtMedia3"},
    {"pgRADIO", {3, 402}, "edtObs3"},
    {"pgRADIO", {367, 26}, "memBaixa3", "Conclusão:"},
};

// Radio and push buttons both go through QAbstractButton. Edits and closing boxes have no caption
// and give an empty string, which is what their table rows contain.
QString CaptionOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    return {};
}

}  // namespace

// Qt Test runs the slots in the order declared here. No test types into the window or presses one
// of its buttons, and the tests of empty edits, checked kinds and empty closing boxes rely on
// that, since they share the window with the rest.
class FormTest : public QObject, WindowFixture {
    Q_OBJECT

    // Where a caption does not fit, the names of the controls that cut it.
    QStringList ClippedCaptions();

private slots:
    void initTestCase() { OpenWindow(); }
    void cleanupTestCase() { window.reset(); }

    void windowFrame();
    void facesStandingInForTahoma();
    void pages();
    void controls_data();
    void controls();
    void fieldLabels();
    void formHasTheFieldsTheLogicDescribes();
    void editsStartEmptyEnabledAndUnlimited();
    void aPageWithoutAnEditOfItsFieldsIsNamed();
    void kindButtonsOtherThanTheTabsKindsAreCaught();
    void closingBoxesAreReadOnlyWrappingAndWithoutScrollBars();
    void buttonsAnswerEnterOnlyWhenFocused();
    void macPageFonts();
    void everyOtherControlUsesTheWindowFont();
    void captionsFit();
    void groupBoxTitlesSitOnTheFrameLine();
};

// On Linux, the faces named in Tahoma's place are those that ctest runs this
// test under, one at a time (tests/window/with_font.sh); in such a run, that face is
// the one drawn.
void FormTest::facesStandingInForTahoma()
{
#ifndef QUINTARO_TESTED_FACES
    QSKIP("Windows has Tahoma itself: no face stands in for it");
#else
    // Qt keeps the names in lower case.
    QCOMPARE(QFont::substitutes(QStringLiteral("Tahoma")),
             QStringLiteral(QUINTARO_TESTED_FACES).toLower().split(QLatin1Char(',')));
    // Under the system's own fonts, either face may be the one drawn.
    const QString expected = qEnvironmentVariable("QUINTARO_EXPECTED_FACE");
    // QFontInfo names the face that is really used, whereas the font's own family stays "Tahoma"
    // even when another face is drawn. Without the variable there is no single face to expect, and
    // the check is left out.
    if (!expected.isEmpty())
        QCOMPARE(QFontInfo(window->font()).family().toLower(), expected.toLower());
#endif
}

// The window refuses to start on a form that lacks an edit for a field the
// logic gives its page: the check names the field.
void FormTest::aPageWithoutAnEditOfItsFieldsIsNamed()
{
    for (const PageControls& page : kPageControls) {
        const TPageEdits edits = EditsOn(Find(page.page), page.tab);
        // With every edit present there is no field to name, and the result is an empty string.
        QCOMPARE(FieldWithoutEdit(page.tab, edits), QString());
        for (quintaro::TBaixaField field : quintaro::TabFields(page.tab)) {
            // A new copy for each field keeps exactly one edit missing at a time, so the name
            // returned can only be that field's.
            TPageEdits lacking = edits;
            lacking[field] = nullptr;
            QCOMPARE(FieldWithoutEdit(page.tab, lacking), ToQString(quintaro::FieldName(field)));
        }
    }
}

// The form's buttons are the kinds the logic says each tab offers; a button
// too many (a cancellation on FTTH), one too few or two swapped are caught.
void FormTest::kindButtonsOtherThanTheTabsKindsAreCaught()
{
    for (const PageControls& page : kPageControls) {
        TPageKinds kinds;
        for (const auto& [kind, name] : page.kinds)
            kinds.push_back({kind, Find<QRadioButton>(QString::fromUtf8(name))});
        QVERIFY(KindsAreTheTabs(page.tab, kinds));

        TPageKinds extra = kinds;
        // On FTTH this adds a kind the tab does not have; on PAC and RÁDIO, which already offer a
        // cancellation, it adds the same kind a second time. Both have to be refused.
        extra.push_back({quintaro::skCanc, kinds.front().button});
        QVERIFY(!KindsAreTheTabs(page.tab, extra));
        // Drops the last kind, which leaves one on FTTH and two on each of the other pages.
        TPageKinds lacking(kinds.begin(), kinds.end() - 1);
        QVERIFY(!KindsAreTheTabs(page.tab, lacking));
        TPageKinds swapped = kinds;
        // Only the kinds change places, the buttons stay. The list still contains the right kinds,
        // so the check has to look at their order as well. Every page needs at least two kinds for
        // this.
        std::swap(swapped[0].kind, swapped[1].kind);
        QVERIFY(!KindsAreTheTabs(page.tab, swapped));
    }
}

void FormTest::windowFrame()
{
    QCOMPARE(window->windowTitle(), QStringLiteral("Quintaro"));
    // The size without the frame and the title bar, as QWidget::size gives it.
    QCOMPARE(window->size(), QSize(751, 602));
    QCOMPARE(window->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(window->font().pointSize(), 8);
    QVERIFY(!window->font().bold() && !window->font().italic());
    // Sizeable, with system menu, minimize and maximize buttons: in the
    // widget's flags and in those the platform's window was given.
    QVERIFY(window->minimumSize().width() < 751 && window->maximumSize().width() > 751);
    // A fixed size would make minimum and maximum equal to the current size; room on both sides of
    // it shows that the window can be made smaller and larger.
    QVERIFY(window->minimumSize().height() < 602 && window->maximumSize().height() > 602);
    QCOMPARE(window->windowType(), Qt::Window);
    const Qt::WindowFlags frame =
        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint;
    const Qt::WindowFlags neither = Qt::MSWindowsFixedSizeDialogHint | Qt::FramelessWindowHint;
    // The platform's window exists only once the widget has been created natively, and the loop
    // below reads its flags.
    QVERIFY(window->windowHandle());
    for (const Qt::WindowFlags flags : {window->windowFlags(), window->windowHandle()->flags()}) {
        // All four flags have to be there, so the masked value is compared with the whole mask and
        // not just tested for being non-zero.
        QCOMPARE(flags & frame, frame);
        QCOMPARE(flags & neither, Qt::WindowFlags());
    }
    // With no layout on the window, the page control stays where the form puts it; the resizing in
    // pages() shows the effect.
    QVERIFY(window->layout() == nullptr);
    // Under a desktop scale the same logical layout is drawn with more
    // pixels. ctest names the scale it sets apart from Qt's own variable,
    // which can be lost on the way (Wine drops QT_* variables): a run at
    // another scale fails.
    if (qEnvironmentVariableIsSet("QUINTARO_EXPECTED_SCALE"))
        QCOMPARE(window->devicePixelRatioF(), qEnvironmentVariable("QUINTARO_EXPECTED_SCALE").toDouble());
}

void FormTest::pages()
{
    auto* tabs = Find<QTabWidget>("PageControl");
    QCOMPARE(tabs->parentWidget(), window.get());
    // In a window of 751 by 602 this leaves 8 pixels at the left, top and bottom, and 6 at the
    // right (751 - 8 - 737).
    QCOMPARE(tabs->geometry(), QRect(8, 8, 737, 586));
    QCOMPARE(tabs->count(), 4);
    const char* names[] = {"pgFTTH", "pgPAC", "pgRADIO", "pgMAC"};
    const char* captions[] = {"FTTH", "PAC", "RÁDIO", "MAC"};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(tabs->widget(i)->objectName(), QString::fromUtf8(names[i]));
        QCOMPARE(tabs->tabText(i), QString::fromUtf8(captions[i]));
        QVERIFY(tabs->tabIcon(i).isNull());
    }
    // The first tab is current when the window opens. The tests that go through the tabs return to
    // it at their end, so this holds whichever of them ran before.
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("pgFTTH"));
    // The page control is the window's only child widget.
    QCOMPARE(window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);

    // Nothing follows the window's size.
    window->resize(1000, 800);
    // Page control and closing box keep their geometry in the larger window; the box stands for
    // the controls inside the pages.
    QCOMPARE(tabs->geometry(), QRect(8, 8, 737, 586));
    QCOMPARE(Find("memBaixa")->geometry(), QRect(367, 40, 350, 473));
    // The other tests use the same window and get it back at the form's size.
    window->resize(751, 602);
}

void FormTest::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    for (const Control& c : kServicePages) {
        QTest::newRow(c.name) << QString::fromUtf8(c.kind) << QString::fromUtf8(c.parent) << c.geometry
                              << QString::fromUtf8(c.caption);
    }
}

void FormTest::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    // The row's tag is the control's name, which is why the name is not a column of its own.
    QWidget* w = Find(QTest::currentDataTag());
    QCOMPARE(QString::fromUtf8(w->metaObject()->className()), kind);
    QCOMPARE(w->parentWidget()->objectName(), parent);
    QCOMPARE(w->pos(), geometry.topLeft());
    // The two MAC labels are listed with -1 by -1, which leaves their size out of the comparison;
    // place and caption are still checked.
    if (geometry.width() > 0)
        QCOMPARE(w->size(), geometry.size());
    QCOMPARE(CaptionOf(w), caption);
}

// The field whose control on any tab is named `control`, as a label's text.
QString FieldLabelOf(const QString& control)
{
    // Tries every field on every tab, because the same field has a different control on each page:
    // edtPAC2 is found as the PAC field on the PAC tab and gives the same label as edtPAC.
    for (int field = 0; field < quintaro::kBaixaFieldCount; ++field) {
        for (int tab = 0; tab < quintaro::kServiceTabCount; ++tab) {
            const auto each = quintaro::TBaixaField(field);
            if (ToQString(quintaro::ControlName(each, quintaro::TServiceTab(tab))) == control)
                return ToQString(quintaro::FieldLabel(each));
        }
    }
    // An empty text for a control that belongs to no field. A table entry that names such a
    // control without a caption then fails when its text is compared.
    return {};
}

void FormTest::fieldLabels()
{
    for (const Label& expected : kFieldLabels) {
        const QString where = QStringLiteral("%1 at %2,%3")
                                  .arg(QString::fromUtf8(expected.parent))
                                  .arg(expected.position.x())
                                  .arg(expected.position.y());
        QWidget* parent = Find(expected.parent);
        const QLabel* found = nullptr;
        // Restricted to direct children because positions count from the parent: a search through
        // the whole page could mix a label of a group box with one placed at the same coordinates
        // elsewhere.
        for (const QLabel* label : parent->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->pos() == expected.position)
                found = label;
        }
        QVERIFY2(found, qPrintable(where));
        // Has to come before the next comparison, which follows the buddy pointer.
        QVERIFY2(found->buddy(), qPrintable(where));
        const QString buddy = QString::fromUtf8(expected.buddy);
        QCOMPARE(found->buddy()->objectName(), buddy);
        // The caption of the table wins where there is one; otherwise the text expected is the one
        // the logic gives the field, so the table does not repeat it.
        QCOMPARE(found->text(), expected.caption ? QString::fromUtf8(expected.caption) : FieldLabelOf(buddy));
        QVERIFY2(found->objectName().startsWith(QStringLiteral("Label")), qPrintable(where));
    }
}

// The form holds, on each page, an edit for every field the logic gives the
// page's tab and no other, each in the group the logic puts it in, named by
// a label that says the logic's caption. A field missing from the form or
// from the logic's description fails here with its name.
void FormTest::formHasTheFieldsTheLogicDescribes()
{
    for (const PageControls& page : kPageControls) {
        QWidget* pageWidget = Find(page.page);
        QStringList described;
        for (quintaro::TBaixaField field : quintaro::TabFields(page.tab)) {
            const QString what =
                QStringLiteral("%1, field %2").arg(QString::fromUtf8(page.page), ToQString(quintaro::FieldName(field)));
            const QString name = page.Edit(field);
            // An empty name means that no control is listed for this field on this page; looking
            // it up would otherwise match any edit, since findChild takes an empty name as a name
            // to be ignored only when it is null.
            QVERIFY2(!name.isEmpty(), qPrintable(what + QStringLiteral(": no control named")));
            described << name;
            // Searches the group boxes too, as findChild goes through all levels. Unlike
            // FindControl, it gives null for a missing edit, so the test can fail with the field's
            // name instead of ending the program.
            auto* edit = pageWidget->findChild<QLineEdit*>(name);
            QVERIFY2(edit, qPrintable(what + QStringLiteral(": no edit ") + name + QStringLiteral(" on the form")));

            const quintaro::TFieldFacts& facts = quintaro::FieldFacts(field);
            // The group box of a field depends on the tab: the coordinates sit in GroupBox2 on
            // FTTH, GroupBox4 on PAC and GroupBox7 on RÁDIO. For a field without a group this name
            // is not used, and the parent has to be the page itself.
            const QString group = ToQString(quintaro::GroupFacts(facts.Group).Controls[page.tab]);
            QCOMPARE(edit->parentWidget()->objectName(),
                     facts.Group == quintaro::fgNone ? QString::fromUtf8(page.page) : group);
            if (auto* box = qobject_cast<QGroupBox*>(edit->parentWidget()))
                QCOMPARE(box->title(), ToQString(quintaro::GroupFacts(facts.Group).Legend));

            // Collects every label that names this edit. Comparing with a list of one catches a
            // missing label, a wrong text and a second label alike.
            QStringList labels;
            for (const QLabel* label : pageWidget->findChildren<QLabel*>()) {
                if (label->buddy() == edit)
                    labels << label->text();
            }
            QVERIFY2(labels == QStringList{ToQString(quintaro::FieldLabel(field))},
                     qPrintable(what + QStringLiteral(": labelled ") + labels.join(QStringLiteral(", "))));
        }
        // The other direction: an edit on the form that no field describes makes the two lists
        // differ. Both are sorted, because the form's order of children need not be the logic's
        // order of fields.
        QStringList onForm;
        for (const QLineEdit* edit : pageWidget->findChildren<QLineEdit*>())
            onForm << edit->objectName();
        onForm.sort();
        described.sort();
        QCOMPARE(onForm, described);
    }
}

void FormTest::editsStartEmptyEnabledAndUnlimited()
{
    const auto edits = window->findChildren<QLineEdit*>();
    // The table above lists 16 edits on FTTH and 13 each on PAC and RÁDIO, 42 in all, so 44 with
    // the MAC page. An edit placed anywhere else in the window would change the count.
    QCOMPARE(edits.size(), ServicePageEditCount() + 2);  // and the MAC page's two
    for (const QLineEdit* edit : edits) {
        QVERIFY2(edit->text().isEmpty(), qPrintable(edit->objectName()));
        QVERIFY2(edit->isEnabled(), qPrintable(edit->objectName()));
        // A QLineEdit starts with a limit of 32767 characters, so the limit has to be lifted
        // explicitly for long pasted texts to fit.
        QCOMPARE(edit->maxLength(), INT_MAX);
        QCOMPARE(edit->echoMode(), QLineEdit::Normal);
        // No mask, and no validator but the one that turns pasted line breaks
        // into blanks (clipboard_test).
        QVERIFY(edit->inputMask().isEmpty());
        // An edit without a validator fails here as well, since the cast of a null pointer is
        // null.
        QVERIFY2(qobject_cast<const TPastedLineFilter*>(edit->validator()), qPrintable(edit->objectName()));
        // The result edit of the MAC page is the only one that may not be typed into.
        QCOMPARE(edit->isReadOnly(), edit->objectName() == QStringLiteral("edtMAC2"));
    }
    for (const char* name : {"rdbInstMud", "rdbInstMud2", "rdbInstMud3"})
        QVERIFY(Find<QRadioButton>(name)->isChecked());
    // There is no rdbCanc on FTTH, hence five buttons here against three above.
    for (const char* name : {"rdbManu", "rdbManu2", "rdbCanc2", "rdbManu3", "rdbCanc3"})
        QVERIFY(!Find<QRadioButton>(name)->isChecked());
}

void FormTest::closingBoxesAreReadOnlyWrappingAndWithoutScrollBars()
{
    for (const char* name : {"memBaixa", "memBaixa2", "memBaixa3"}) {
        auto* box = Find<QPlainTextEdit>(name);
        QVERIFY(box->isReadOnly());
        QVERIFY(box->toPlainText().isEmpty());
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        // Only the drawing of the bars is switched off; a text taller than the box can still be
        // scrolled.
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Selectable by keyboard too, so the text can be copied without a mouse.
        QVERIFY(box->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        QVERIFY(box->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        QVERIFY(!box->textInteractionFlags().testFlag(Qt::TextEditable));
        // Tab has to lead on to the next control and not be taken by the box.
        QVERIFY(box->tabChangesFocus());
    }
}

void FormTest::buttonsAnswerEnterOnlyWhenFocused()
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        // Outside a dialog, autoDefault starts switched off, and a focused QPushButton then
        // answers the space bar but not Enter.
        QVERIFY2(button->autoDefault(), qPrintable(button->objectName()));
        // A default button would be meant to take Enter without having the focus.
        QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
    }
}

void FormTest::macPageFonts()
{
    for (const char* name : {"Label26", "Label27", "edtMAC1", "edtMAC2"}) {
        QWidget* w = Find(name);
        // Fonts from a style or style sheet may be applied only when a widget is polished, which
        // for a page not shown yet has not happened.
        w->ensurePolished();
        QCOMPARE(w->font().family(), QStringLiteral("Tahoma"));
        // These sizes are set in pixels, unlike the window font's 8 points; pixelSize gives -1 for
        // a font whose size was set in points.
        QCOMPARE(w->font().pixelSize(), QString::fromUtf8(name).startsWith(QStringLiteral("Label")) ? 13 : 16);
        QVERIFY(!w->font().bold() && !w->font().italic());
    }
}

void FormTest::everyOtherControlUsesTheWindowFont()
{
    // The four controls of macPageFonts, which have a font of their own.
    const QStringList own = {"Label26", "Label27", "edtMAC1", "edtMAC2"};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Names starting with "qt_" belong to widgets that Qt creates inside its own, such as the
        // stack of pages in a QTabWidget; the form does not set their fonts.
        if (own.contains(w->objectName()) || w->objectName().startsWith(QStringLiteral("qt_")))
            continue;
        w->ensurePolished();
        QVERIFY2(w->font().family() == QStringLiteral("Tahoma") && w->font().pointSize() == 8,
                 qPrintable(w->objectName() + QStringLiteral(": ") + w->font().toString()));
    }
}

// Compares the space each text needs in the current font with the space the style leaves for it.
// It collects names instead of failing at the first one, so one run reports every control that is
// too small.
QStringList FormTest::ClippedCaptions()
{
    QStringList clipped;
    auto* tabs = Find<QTabWidget>("PageControl");
    for (int i = 0; i < tabs->count(); ++i) {
        // The page is shown and its events handled before measuring, so that polishing and layout
        // are done.
        tabs->setCurrentIndex(i);
        QApplication::processEvents();

        for (QLabel* label : tabs->widget(i)->findChildren<QLabel*>()) {
            const QSize need = label->sizeHint();
            if (need.width() > label->width() || need.height() > label->height())
                clipped << label->objectName();
        }
        for (QRadioButton* radio : tabs->widget(i)->findChildren<QRadioButton*>()) {
            QStyleOptionButton opt;
            opt.initFrom(radio);
            opt.text = radio->text();
            // The style knows how much of the button the round indicator and its gap take; the
            // caption has only the rest.
            const QRect room = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, radio);
            // With TextShowMnemonic an ampersand that marks a shortcut key is not counted as a
            // character.
            const QSize need = radio->fontMetrics().size(Qt::TextShowMnemonic, radio->text());
            if (need.width() > room.width() || need.height() > radio->height())
                clipped << radio->objectName();
        }
        for (QPushButton* button : tabs->widget(i)->findChildren<QPushButton*>()) {
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = button->text();
            // Set because the form's buttons have autoDefault on; a style may keep room for a
            // default frame, and the space has to be worked out for the button as it is drawn.
            opt.features = QStyleOptionButton::AutoDefaultButton;
            const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
            const QSize need = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
            if (need.width() > room.width() || need.height() > room.height())
                clipped << button->objectName();
        }
        for (QGroupBox* group : tabs->widget(i)->findChildren<QGroupBox*>()) {
            QStyleOptionGroupBox opt;
            opt.initFrom(group);
            opt.text = group->title();
            opt.textAlignment = group->alignment();
            opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect room =
                group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
            const int need = group->fontMetrics().horizontalAdvance(group->title());
            // The second half catches a title that has the width it asks for but runs out of the
            // box. QRect::right is the last column inside, so in a box 350 wide 349 still fits and
            // 350 does not.
            if (need > room.width() || room.right() >= group->width())
                clipped << group->objectName();
        }
        // An edit 21 pixels high has room for a font up to 17 high.
        for (QLineEdit* edit : tabs->widget(i)->findChildren<QLineEdit*>()) {
            // Two pixels of frame above and below the text.
            if (edit->fontMetrics().height() + 4 > edit->height())
                clipped << edit->objectName();
        }
    }
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        // A tab can be wide enough for its caption and still lie beyond the right edge of the page
        // control, so both are checked.
        if (bar->fontMetrics().horizontalAdvance(bar->tabText(i)) > bar->tabRect(i).width() ||
            bar->tabRect(i).right() >= tabs->width())
            clipped << tabs->widget(i)->objectName() + QStringLiteral(" tab");
    }
    // Back to the tab the window opened with, for the tests that share it.
    tabs->setCurrentIndex(0);
    return clipped;
}

void FormTest::captionsFit()
{
    // Which captions fit depends on the face drawn, so the log names it next to any failure.
    qInfo() << "window font resolves to" << QFontInfo(window->font()).family();
    const QStringList clipped = ClippedCaptions();
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
}

// The form puts the first labels of a group box just below its title, so
// the frame's top line has to run through the middle of the title, as on
// Windows, and not below it, through the labels. Read off the drawn pixels
// to the right of the title.
void FormTest::groupBoxTitlesSitOnTheFrameLine()
{
    auto* tabs = Find<QTabWidget>("PageControl");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QApplication::processEvents();
        for (QGroupBox* group : tabs->widget(i)->findChildren<QGroupBox*>()) {
            // The image is in device pixels, while the geometry of widgets and style is in logical
            // ones; ratio converts between the two.
            const QImage image = group->grab().toImage();
            const qreal ratio = image.devicePixelRatio();
            // A column 20 logical pixels in from the right edge, past the title: 330 for a box 350
            // wide at a ratio of 1, and 495 at 1.5.
            const int x = int((group->width() - 20) * ratio);
            // The top row of that column serves as the background colour that the rows below are
            // compared with.
            const QColor background = image.pixelColor(x, 0);
            int line = -1;
            // Goes down the column and stops at the first row that stands out from the background;
            // line stays -1 if none does.
            for (int y = 0; y < image.height() && line < 0; ++y) {
                const QColor c = image.pixelColor(x, y);
                // The differences of the three channels are added: a grey 10 steps away gives 30
                // and is passed over, 11 steps give 33 and count as the line. This keeps faint
                // shading from being taken for the frame.
                if (qAbs(c.red() - background.red()) + qAbs(c.green() - background.green()) +
                        qAbs(c.blue() - background.blue()) >
                    30)
                    line = int(y / ratio);
            }
            QStyleOptionGroupBox opt;
            opt.initFrom(group);
            opt.text = group->title();
            opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect title =
                group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
            // Starts at the box's full height, so a box without labels would set no limit of its
            // own. The labels' y counts from the top of the group box, like the frame line and the
            // title.
            int firstLabel = group->height();
            for (QLabel* label : group->findChildren<QLabel*>())
                firstLabel = qMin(firstLabel, label->y());
            const QString what =
                group->objectName() + QStringLiteral(": frame line at %1, title %2 to %3, first label at %4")
                                          .arg(line)
                                          .arg(title.top())
                                          .arg(title.bottom())
                                          .arg(firstLabel);
            // The line has to be found, may lie at most one pixel below the middle of the title,
            // and has to be above the first label. In GroupBox3, whose first labels are at y 12,
            // it can be at 11 at the lowest.
            QVERIFY2(line >= 0 && line <= title.center().y() + 1 && line < firstLabel, qPrintable(what));
        }
    }
    // Leaves the shared window on its first tab again.
    tabs->setCurrentIndex(0);
}

QUINTARO_TEST_MAIN(FormTest)
#include "form_test.moc"
