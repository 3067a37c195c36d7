// Baixa and Limpar Campos: the closing text in its box, and emptying a page
// after the confirmation; closing the window asks nothing.
#include <QClipboard>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include "quintaro_test_main.h"
#include "window_fixture.h"

// Checks what Baixa writes into a page's closing box, what Limpar Campos removes after its
// confirmation, and that both leave the other pages alone. Most tests follow one path: show a
// page, put text in its edits, press its button, then compare the box, the edits and the other
// pages with what was expected or recorded before. Tests that run over several tabs take their
// control names from kPageControls; the others write them out. Where a confirmation will come up,
// its BoxAnswerer has to exist before the click that raises it, and what it saw is checked
// afterwards.
class ClosingTextTest : public QObject, WindowFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row too, so every row starts on a new window
    // with no text, kind or scroll position left from the row before.
    void init() { OpenWindow(); }
    void cleanup() { window.reset(); }

    void baixaReadsEveryEditIntoItsField_data();
    void baixaReadsEveryEditIntoItsField();
    void baixaTwiceShowsTheTextOnce();
    void kindChangeKeepsTheClosingText();
    void limparAnsweredOtherThanYesChangesNothing_data();
    void limparAnsweredOtherThanYesChangesNothing();
    void limparAnsweredYesEmptiesThePageOnly_data();
    void limparAnsweredYesEmptiesThePageOnly();
    void closingBoxCanBeCopiedButNotTyped();
    void veryLongPastedTextIsKeptWhole();
    void longLinesWrapAtTheBoxWidth();
    void textTallerThanTheBoxShowsItsFirstLine_data();
    void textTallerThanTheBoxShowsItsFirstLine();
    void closesWithoutAsking();
};

// The edits hold their own control names when Baixa is pressed, so a value that lands on the wrong
// line shows which edit it came from. Signs, units and the leading degrees belong to the closing
// text and not to the edit: edtLuzPoste has to come out as "-edtLuzPoste dBm".
void ClosingTextTest::baixaReadsEveryEditIntoItsField_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("text");
    QTest::newRow("FTTH") << int(quintaro::tabFTTH)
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
    // The number in a label is not the one in the control's name: on this page "Download 1" reads
    // edtDown3 and "Download 2" reads edtDown4. There are no Luz lines here.
    QTest::newRow("PAC") << int(quintaro::tabPAC)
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
    // Sinal and CCQ stand where the other two pages have PAC and Porta.
    QTest::newRow("RÁDIO") << int(quintaro::tabRADIO)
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

void ClosingTextTest::baixaReadsEveryEditIntoItsField()
{
    QFETCH(int, tab);
    QFETCH(QString, text);
    // The tab's number is the index into kPageControls, so that array has to keep the order of the
    // tab enum.
    const QString page = QString::fromUtf8(kPageControls[tab].page);
    ShowPage(page);
    FillWithNames(page);
    // Recorded after the filling and before the click, so that any difference found later comes
    // from Baixa.
    const QStringList others = OtherPages(page);
    Click(QString::fromUtf8(kPageControls[tab].baixa));
    QCOMPARE(Find(page)->findChild<QPlainTextEdit*>()->toPlainText(), text);
    // The break at the end leaves an empty block behind it, hence one block more than breaks: 17
    // breaks and 18 blocks for FTTH. The count is needed because toPlainText also gives a line
    // separator inside a block as a line break, so the text alone would not show that the lines
    // are separate blocks.
    QCOMPARE(Find(page)->findChild<QPlainTextEdit*>()->blockCount(), text.count(QLatin1Char('\n')) + 1);
    QCOMPARE(OtherPages(page), others);
}

void ClosingTextTest::baixaTwiceShowsTheTextOnce()
{
    ShowPage(QStringLiteral("pgPAC"));
    // A cancellation gives four lines only, and an edit left empty still gets its line, with the
    // blank after the colon kept.
    Click(QStringLiteral("rdbCanc2"));
    Find<QLineEdit>(QStringLiteral("edtTecnico2"))->setText(QStringLiteral("Ana"));
    Click(QStringLiteral("btnBaixa2"));
    Click(QStringLiteral("btnBaixa2"));
    QCOMPARE(Find<QPlainTextEdit>(QStringLiteral("memBaixa2"))->toPlainText(),
             QStringLiteral("*****Cancelamento*****\nResponsável: Ana\nPAC: \nPorta: \n"));
}

// The box keeps what the last Baixa composed. Choosing another kind does not touch it; the new
// heading appears with the next Baixa.
void ClosingTextTest::kindChangeKeepsTheClosingText()
{
    ShowPage(QStringLiteral("pgFTTH"));
    Click(QStringLiteral("btnBaixa"));
    auto* box = Find<QPlainTextEdit>(QStringLiteral("memBaixa"));
    const QString composed = box->toPlainText();
    // Without a text in the box, the comparison after the change of kind would hold for an empty
    // box as well.
    QVERIFY(composed.startsWith(QStringLiteral("*****Instalação/Mudança*****\n")));
    Click(QStringLiteral("rdbManu"));
    QCOMPARE(box->toPlainText(), composed);
    Click(QStringLiteral("btnBaixa"));
    QVERIFY(box->toPlainText().startsWith(QStringLiteral("*****Manutenção*****\n")));
}

void ClosingTextTest::limparAnsweredOtherThanYesChangesNothing_data()
{
    // The number is decoded by the switch in the test function. A new row needs a case there, or
    // the box would get no answer.
    QTest::addColumn<int>("answer");
    QTest::newRow("Cancel clicked") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("box closed") << 2;
}

void ClosingTextTest::limparAnsweredOtherThanYesChangesNothing()
{
    QFETCH(int, answer);
    ShowPage(QStringLiteral("pgRADIO"));
    FillWithNames(QStringLiteral("pgRADIO"));
    Click(QStringLiteral("btnBaixa3"));
    // Taken after Baixa, so that the page has a closing text to lose as well as filled edits.
    const QStringList before = Snapshot(QStringLiteral("pgRADIO"));

    const BoxAnswerer answerer([answer](QMessageBox* box) {
        switch (answer) {
        case 0: box->button(QMessageBox::Cancel)->click(); break;
        // QMessageBox ignores Escape and closing alike unless it has an escape button; a Cancel
        // button serves as one when no other is set.
        case 1: QTest::keyClick(box, Qt::Key_Escape); break;
        case 2: box->close(); break;
        }
    });
    // In spite of its prefix this is the RÁDIO page's push button, the counterpart of
    // btnLimparCampos.
    Click(QStringLiteral("edtLimparCampos3"));
    VerifyConfirmation(answerer.Seen());
    // A failed check inside a helper only returns from the helper, so the test has to look for the
    // failure and stop by itself.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(Snapshot(QStringLiteral("pgRADIO")), before);
}

void ClosingTextTest::limparAnsweredYesEmptiesThePageOnly_data()
{
    using namespace quintaro;
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("baixa");
    QTest::addColumn<QString>("limpar");
    QTest::addColumn<bool>("byEnter");
    // Each page and each kind comes up once. The cancellation cannot go to FTTH, which has no
    // button for it.
    const struct {
        const char* name;
        TServiceTab tab;
        TServiceKind kind;
        bool byEnter;
    } rows[] = {{"FTTH maintenance, Yes clicked", tabFTTH, skManu, false},
                {"PAC cancellation, Enter", tabPAC, skCanc, true},
                {"RÁDIO install, Yes clicked", tabRADIO, skInstMud, false}};
    // The enums are turned into control names here, so the test function deals in names alone.
    for (const auto& row : rows) {
        const PageControls& controls = kPageControls[row.tab];
        QTest::newRow(row.name) << QString::fromUtf8(controls.page) << controls.Kind(row.kind)
                                << QString::fromUtf8(controls.baixa) << QString::fromUtf8(controls.limpar)
                                << row.byEnter;
    }
}

// Yes empties every edit and the closing box of the page; the kind and the
// enabled states stay, and no other page changes.
void ClosingTextTest::limparAnsweredYesEmptiesThePageOnly()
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
    // Gives the MAC page something to lose: an empty page would look the same after being emptied
    // by mistake. It has to happen before the other pages are recorded in the next line.
    FillWithNames(QStringLiteral("pgMAC"));
    const QStringList others = OtherPages(page);
    // Compared by position with the list made after the click; this works because findChildren
    // returns the edits in the same order as long as none is added or removed.
    QList<bool> enabled;
    for (QLineEdit* edit : Find(page)->findChildren<QLineEdit*>())
        enabled << edit->isEnabled();

    const BoxAnswerer answerer([byEnter](QMessageBox* box) {
        // Enter presses the box's default button, so this row passes only if that button is Yes.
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
    QVERIFY(Find<QRadioButton>(kind)->isChecked());
    QCOMPARE(OtherPages(page), others);
}

void ClosingTextTest::closingBoxCanBeCopiedButNotTyped()
{
    ShowPage(QStringLiteral("pgPAC"));
    Click(QStringLiteral("rdbCanc2"));
    Click(QStringLiteral("btnBaixa2"));
    auto* box = Find<QPlainTextEdit>(QStringLiteral("memBaixa2"));
    const QString composed = box->toPlainText();
    // Every line ends in a line break, the last one included.
    QCOMPARE(composed, QStringLiteral("*****Cancelamento*****\nResponsável: \nPAC: \nPorta: \n"));

    // Typing, deleting in both directions and pasting must all leave the text as it was.
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("xyz"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->toPlainText(), composed);

    // With the clipboard emptied first, the text compared below can only come from this copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), composed);
#ifdef Q_OS_WIN
    // What other programs paste: Windows' own text, with CR LF after every line.
    QCOMPARE(NativeClipboardText(), QStringLiteral("*****Cancelamento*****\r\nResponsável: \r\nPAC: \r\nPorta: \r\n"));
#endif
}

// The edits have no length limit: a million characters pasted stay whole,
// show whole in the closing text and convert whole.
void ClosingTextTest::veryLongPastedTextIsKeptWhole()
{
    // That makes 999,995 characters. The two dashes of the end mark also give the MAC conversion
    // something to replace, the second one at the very last character.
    const QString big = QString(999'990, QLatin1Char('7')) + QStringLiteral("-fim-");
    QApplication::clipboard()->setText(big);

    ShowPage(QStringLiteral("pgFTTH"));
    auto* obs = Find<QLineEdit>(QStringLiteral("edtObs"));
    obs->setFocus();
    QTest::keyClick(obs, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(obs->text(), big);
    Click(QStringLiteral("btnBaixa"));
    QVERIFY(Find<QPlainTextEdit>(QStringLiteral("memBaixa"))
                ->toPlainText()
                .endsWith(QStringLiteral("\nObservações: ") + big + u'\n'));

    // The clipboard still holds the long text from the start of the test, so it is pasted here
    // without being set again.
    ShowPage(QStringLiteral("pgMAC"));
    auto* anm = Find<QLineEdit>(QStringLiteral("edtMAC1"));
    anm->setFocus();
    QTest::keyClick(anm, Qt::Key_V, Qt::ControlModifier);
    Click(QStringLiteral("btnTrocar"));
    // replace changes the string it is called on, so it works on a copy of big; the expected text
    // ends in ":fim:".
    QCOMPARE(Find<QLineEdit>(QStringLiteral("edtMAC2"))->text(),
             QString(big).replace(QLatin1Char('-'), QLatin1Char(':')));
}

// A long line wraps at word boundaries, a word too long for the box breaks
// anywhere, and nothing runs past the box's right edge.
void ClosingTextTest::longLinesWrapAtTheBoxWidth()
{
    ShowPage(QStringLiteral("pgFTTH"));
    auto* box = Find<QPlainTextEdit>(QStringLiteral("memBaixa"));
    auto* obs = Find<QLineEdit>(QStringLiteral("edtObs"));
    // The order matters: the longest run comes last, and the check of the wrap mode after the loop
    // depends on it.
    const QString runs[] = {
        QStringLiteral("cliente pediu para passar o cabo pelo forro da cozinha e fixar o roteador na parede"),
        QString(300, QLatin1Char('x')),   // broken anywhere, words kept elsewhere
        QString(5000, QLatin1Char('y')),  // long enough to break every line anywhere
    };
    for (const QString& run : runs) {
        obs->setText(run);
        Click(QStringLiteral("btnBaixa"));
        // Lets pending layout work finish before the lines are measured.
        QApplication::processEvents();
        const QTextBlock last = box->document()->lastBlock().previous();  // before the final line break
        QCOMPARE(last.text(), QStringLiteral("Observações: ") + run);
        QTextLayout* layout = last.layout();
        // Makes sure that the text really wrapped; a single line could pass the width check
        // without showing anything about wrapping.
        QVERIFY(layout->lineCount() > 1);
        for (int i = 0; i < layout->lineCount(); ++i)
            QVERIFY(layout->lineAt(i).naturalTextWidth() <= box->viewport()->width());
    }
    QCOMPARE(box->wordWrapMode(), QTextOption::WrapAnywhere);
    // Going back to a short text after the run of 5000 shows that the mode is chosen again at each
    // Baixa and does not stick.
    obs->setText(runs[0]);
    Click(QStringLiteral("btnBaixa"));
    QCOMPARE(box->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void ClosingTextTest::textTallerThanTheBoxShowsItsFirstLine_data()
{
    // Each page has a closing box of its own, and the heights differ: 473 pixels on FTTH, 398 on
    // the other two.
    QTest::addColumn<int>("tab");
    QTest::newRow("FTTH") << int(quintaro::tabFTTH);
    QTest::newRow("PAC") << int(quintaro::tabPAC);
    QTest::newRow("RÁDIO") << int(quintaro::tabRADIO);
}

// Remarks of 400 words run far past the box's bottom; the heading stays at
// its top, after a Baixa that followed one scrolled down too.
void ClosingTextTest::textTallerThanTheBoxShowsItsFirstLine()
{
    QFETCH(int, tab);
    const PageControls& controls = kPageControls[tab];
    ShowPage(QString::fromUtf8(controls.page));
    auto* box = Find<QPlainTextEdit>(QString::fromUtf8(controls.box));
    // The words palavra0 to palavra399 with the blanks between them make 4289 characters, all in
    // one edit and so in one block of the closing text.
    QStringList words;
    for (int i = 0; i < 400; ++i)
        words << QStringLiteral("palavra%1").arg(i);
    Find<QLineEdit>(controls.Edit(quintaro::bfObs))->setText(words.join(u' '));
    // The second round starts with the box scrolled to its end by the last line of the first, so
    // Baixa itself has to bring the heading back.
    for (int time = 0; time < 2; ++time) {
        Click(QString::fromUtf8(controls.baixa));
        QApplication::processEvents();
        // The bar is not drawn, but its range still tells whether the text is taller than the box.
        QVERIFY(box->verticalScrollBar()->maximum() > 0);  // more than the box shows
        // The position counts from the top left of the viewport, so this is the block shown first.
        const QTextCursor top = box->cursorForPosition(QPoint(1, 1));
        QCOMPARE(top.blockNumber(), 0);
        QCOMPARE(top.block().text(), QStringLiteral("*****Instalação/Mudança*****"));
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    }
}

void ClosingTextTest::closesWithoutAsking()
{
    // Gives the window unsaved text, the case in which a question could be expected.
    FillWithNames(QStringLiteral("pgFTTH"));
    QVERIFY(window->close());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!window->isVisible());
}

// The class with Q_OBJECT is defined in a .cpp file, so the .moc file has to be included after it,
// or its meta-object code would be missing at link time.
QUINTARO_TEST_MAIN(ClosingTextTest)
#include "closing_text_test.moc"
