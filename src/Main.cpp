#include "Main.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QTextCursor>
#include <QTextOption>

#include <array>
#include <iterator>
#include <vector>

#include "baixa.h"
#include "field_rules.h"
#include "fields.h"
#include "mac.h"
#include "PageEdits.h"
#include "PageKinds.h"
#include "PastedLineFilter.h"
#include "QtText.h"
#include "ui_Main.h"

using namespace quintaro;

struct TServicePage {
    TServiceTab tab;
    TPageKinds kinds;
    TPageEdits edits;
    QPlainTextEdit* box;
    QPushButton* baixa;
    QPushButton* limpar;
};

struct TServicePages {
    std::array<TServicePage, kServiceTabCount> byTab;  // indexed by TServiceTab
};

namespace {

// Breaking lines at word boundaries costs Qt time in proportion to the whole
// unbroken run for every wrapped line, which freezes the window for a minute
// on a pasted run of a million characters. Past this length, lines are broken
// anywhere instead.
constexpr qsizetype kLongestRunWrappedAtWords = 2000;

bool HasLongUnbrokenRun(const std::vector<Text>& lines)
{
    for (const Text& line : lines) {
        qsizetype run = 0;
        for (char16_t c : line) {
            run = QChar::isSpace(c) ? 0 : run + 1;
            if (run > kLongestRunWrappedAtWords)
                return true;
        }
    }
    return false;
}

// Indexed by TServiceTab.
constexpr const char* kPageNames[] = {"FTTH", "PAC", "RÁDIO"};
static_assert(std::size(kPageNames) == kServiceTabCount, "one name per TServiceTab");

void ApplyKind(const TServicePage& page, TServiceKind kind)
{
    const std::vector<TFieldRule> rules = ApplyServiceKind(page.tab, kind);
    for (const TFieldRule& rule : rules)
        page.edits[rule.Field]->setEnabled(rule.State.Enabled);
    for (const TFieldRule& rule : rules) {
        if (rule.State.Clear)
            page.edits[rule.Field]->clear();
    }
}

void ComposeClosingText(const TServicePage& page)
{
    TServiceKind kind = skInstMud;
    for (const TPageKind& k : page.kinds) {
        if (k.button->isChecked())
            kind = k.kind;
    }
    TBaixaFields fields;
    for (TBaixaField field : TabFields(page.tab))
        FieldText(fields, field) = Text(TextView(page.edits[field]->text()));

    const std::vector<Text> lines = ComposeBaixa(page.tab, kind, fields);
    page.box->setWordWrapMode(HasLongUnbrokenRun(lines) ? QTextOption::WrapAnywhere
                                                        : QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Every line ends in a line break, the last one too, so a copy of the
    // whole box pastes as whole lines. Set in one go: one layout pass.
    QString text;
    for (const Text& line : lines)
        text += ToQString(line) + QLatin1Char('\n');
    page.box->setPlainText(text);
    // A text taller than the box shows its heading, not its end: the box has
    // no scroll bar to hint at what is out of view.
    page.box->moveCursor(QTextCursor::Start);
}

}  // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfrmMain>()), pages(std::make_unique<TServicePages>())
{
    ui->setupUi(this);
    Ui::TfrmMain& f = *ui;
    std::array<TServicePage, kServiceTabCount>& byTab = pages->byTab;

    byTab[tabFTTH] = {
        tabFTTH,
        {{skInstMud, f.rdbInstMud}, {skManu, f.rdbManu}},
        EditsOn(f.pgFTTH, tabFTTH),
        f.memBaixa,
        f.btnBaixa,
        f.btnLimparCampos,
    };
    byTab[tabPAC] = {
        tabPAC,
        {{skInstMud, f.rdbInstMud2}, {skManu, f.rdbManu2}, {skCanc, f.rdbCanc2}},
        EditsOn(f.pgPAC, tabPAC),
        f.memBaixa2,
        f.btnBaixa2,
        f.btnLimparCampos2,
    };
    byTab[tabRADIO] = {
        tabRADIO,
        {{skInstMud, f.rdbInstMud3}, {skManu, f.rdbManu3}, {skCanc, f.rdbCanc3}},
        EditsOn(f.pgRADIO, tabRADIO),
        f.memBaixa3,
        f.btnBaixa3,
        f.edtLimparCampos3,
    };

    for (const TServicePage& page : byTab) {
        // A form that lost an edit would otherwise fail at the first click
        // on a null pointer.
        if (const QString missing = FieldWithoutEdit(page.tab, page.edits); !missing.isEmpty())
            qFatal("The form has no edit for the field %s of the %s page", qUtf8Printable(missing),
                   kPageNames[page.tab]);
        if (!KindsAreTheTabs(page.tab, page.kinds))
            qFatal("The %s page's kind buttons are not the kinds its tab offers", kPageNames[page.tab]);
        Connect(page);
    }
    pastedLineFilter = new TPastedLineFilter(this);
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        edit->setValidator(pastedLineFilter);
    connect(f.btnTrocar, &QPushButton::clicked, this, &TfrmMain::btnTrocarClick);
}

TfrmMain::~TfrmMain() = default;

// Connected after setupUi, so the buttons checked by the form do not fire.
void TfrmMain::Connect(const TServicePage& page)
{
    for (const TPageKind& kind : page.kinds) {
        connect(kind.button, &QRadioButton::toggled, this, [&page, kind = kind.kind](bool on) {
            if (on)
                ApplyKind(page, kind);
        });
    }
    connect(page.baixa, &QPushButton::clicked, this, [&page] { ComposeClosingText(page); });
    connect(page.limpar, &QPushButton::clicked, this, [this, &page] { ConfirmAndClear(page); });
}

void TfrmMain::ConfirmAndClear(const TServicePage& page)
{
    QMessageBox question(QMessageBox::Question, QString(), QStringLiteral("Limpar todos os campos?"),
                         QMessageBox::Yes | QMessageBox::Cancel, this);
    question.setDefaultButton(QMessageBox::Yes);
    question.setEscapeButton(QMessageBox::Cancel);
    if (question.exec() != QMessageBox::Yes)
        return;

    for (TBaixaField field : ClearFields(page.tab))
        page.edits[field]->clear();
    page.box->clear();
}

void TfrmMain::btnTrocarClick()
{
    ui->edtMAC2->setText(ToQString(ConvertMAC(TextView(ui->edtMAC1->text()))));
}
