// What a paste, a drop and a copy carry between the window and other
// programs: a field keeps one line whatever is pasted into it, and the
// closing box gives plain text only.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStringList>
#include <QTextDocument>
#include <QtTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <iterator>
#include <vector>

#include "ClosingBox.h"
#include "baixa.h"
#include "quintaro_test_main.h"
#include "window_fixture.h"

namespace {

enum class Paste { ctrlV, contextMenu, drop };

#ifdef Q_OS_WIN
// Every format the clipboard offers other programs, registered ones by name.
QStringList NativeClipboardFormats()
{
    QStringList formats;
    if (!OpenClipboard(nullptr))
        return {QStringLiteral("(clipboard busy)")};
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
        wchar_t name[256] = {};
        if (GetClipboardFormatNameW(format, name, int(std::size(name))) > 0)
            formats << QString::fromWCharArray(name);
        else
            formats << QString::number(format);
    }
    CloseClipboard();
    return formats;
}
#endif

}  // namespace

Q_DECLARE_METATYPE(Paste)

class ClipboardTest : public QObject, WindowFixture {
    Q_OBJECT

    // Pastes `text` where the edit's cursor is, the way a user does.
    static void PasteInto(QLineEdit* edit, Paste how, const QString& text)
    {
        const QPoint cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        switch (how) {
        case Paste::ctrlV:
            QApplication::clipboard()->setText(text);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            break;
        case Paste::contextMenu: {
            QApplication::clipboard()->setText(text);
            // The menu pops up without a loop of its own: it is there once
            // the event has been handled.
            QContextMenuEvent open(QContextMenuEvent::Mouse, cursor, edit->mapToGlobal(cursor));
            QApplication::sendEvent(edit, &open);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY2(menu, "no context menu");
            QAction* paste = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->objectName() == QLatin1String("edit-paste") ||
                    action->text().startsWith(QLatin1String("&Paste")))
                    paste = action;
            }
            QVERIFY2(paste && paste->isEnabled(), "no Paste in the context menu");
            paste->trigger();
            menu->close();
            break;
        }
        case Paste::drop: {
            QMimeData data;
            data.setText(text);
            QDragEnterEvent enter(cursor, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &enter);
            QDragMoveEvent move(cursor, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &move);
            QDropEvent drop(QPointF(cursor), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &drop);
            QVERIFY2(drop.isAccepted(), "the edit refused the drop");
            break;
        }
        }
    }

private slots:
    void init() { OpenWindow(); }
    void cleanup() { window.reset(); }

    void pastedLineBreaksBecomeBlanks_data()
    {
        QTest::addColumn<Paste>("how");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        const struct {
            const char* name;
            Paste how;
        } ways[] = {{"Ctrl+V", Paste::ctrlV}, {"context menu", Paste::contextMenu}, {"drop", Paste::drop}};
        for (const auto& way : ways) {
            QTest::addRow("%s, CR LF and a last LF", way.name) << way.how << "linha1\r\nlinha2\n"
                                                               << "linha1 linha2";
            QTest::addRow("%s, Unicode breaks", way.name)
                << way.how << QStringLiteral("a\u2028b\u2029c\u0085d") << "a b c d";
            QTest::addRow("%s, a spreadsheet cell", way.name) << way.how << "-22.123\r\n"
                                                              << "-22.123";
            QTest::addRow("%s, Qt's frame marks", way.name) << way.how << QStringLiteral("a\uFDD0b\uFDD1c") << "a b c";
            QTest::addRow("%s, no break", way.name)
                << way.how << QStringLiteral(" x\ty\u00A0z ") << QStringLiteral(" x\ty\u00A0z ");
        }
    }

    // Into the middle of what the field holds; the closing text then keeps
    // one line per row.
    void pastedLineBreaksBecomeBlanks()
    {
        QFETCH(Paste, how);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        auto* edit = Find<QLineEdit>(QStringLiteral("edtTecnico"));
        edit->setText(QStringLiteral("AB"));
        edit->setFocus();
        edit->setCursorPosition(1);
        PasteInto(edit, how, pasted);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(edit->text(), QStringLiteral("A") + kept + QStringLiteral("B"));
        QCOMPARE(edit->cursorPosition(), 1 + kept.size());

        Find<QPushButton>(QStringLiteral("btnBaixa"))->click();
        // Raw: the plain text would show a no-break space as a blank.
        const QStringList lines =
            Find<TClosingBox>(QStringLiteral("memBaixa"))->document()->toRawText().split(QChar::ParagraphSeparator);
        quintaro::TBaixaFields typed;
        typed.Tecnico = edit->text().toStdU16String();
        const std::vector<quintaro::Text> composed =
            quintaro::ComposeBaixa(quintaro::tabFTTH, quintaro::skInstMud, typed);
        QCOMPARE(lines.size(), qsizetype(composed.size()) + 1);  // every line ends in a line break
        QVERIFY(lines.contains(QStringLiteral("Responsável: A") + kept + QStringLiteral("B")));
    }

    void pasteIsOneUndoStep_data()
    {
        QTest::addColumn<Paste>("how");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");
        QTest::addColumn<QString>("after");
        const struct {
            const char* name;
            Paste how;
        } ways[] = {{"Ctrl+V", Paste::ctrlV}, {"context menu", Paste::contextMenu}, {"drop", Paste::drop}};
        for (const auto& way : ways) {
            QTest::addRow("%s, a line break", way.name) << way.how << "x\ny" << 3 << 0 << "abcx y";
            QTest::addRow("%s, a spreadsheet cell", way.name) << way.how << "-22.123\r\n" << 3 << 0 << "abc-22.123";
            QTest::addRow("%s, no break", way.name) << way.how << "xy" << 3 << 0 << "abcxy";
        }
        QTest::addRow("Ctrl+V over a selection, a line break") << Paste::ctrlV << "x\ny" << 1 << 1 << "ax yc";
        QTest::addRow("context menu over a selection, a line break")
            << Paste::contextMenu << "x\ny" << 3 << -2 << "ax y";
    }

    // Ctrl+Z after a paste gives back what was typed before it, and
    // Ctrl+Shift+Z the paste again.
    void pasteIsOneUndoStep()
    {
        QFETCH(Paste, how);
        QFETCH(QString, pasted);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        QFETCH(QString, after);
        auto* edit = Find<QLineEdit>(QStringLiteral("edtObs"));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        edit->setSelection(selectionStart, selectionLength);
        PasteInto(edit, how, pasted);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(edit->text(), after);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("abc"));
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(edit->text(), after);
    }

    // A copy (Ctrl+C) or a drag from the box carries the text, every
    // character as typed, and nothing else: no HTML, Markdown or
    // OpenDocument for a rich editor to make paragraphs of.
    void closingBoxGivesPlainTextOnly()
    {
        const QString technician = QStringLiteral("Ana\u00A0Souza \U0001F600");
        Find<QLineEdit>(QStringLiteral("edtTecnico"))->setText(technician);
        Find<QPushButton>(QStringLiteral("btnBaixa"))->click();
        quintaro::TBaixaFields fields;
        fields.Tecnico = technician.toStdU16String();
        QString expected;
        for (const quintaro::Text& line : quintaro::ComposeBaixa(quintaro::tabFTTH, quintaro::skInstMud, fields))
            expected += QString::fromStdU16String(line) + QLatin1Char('\n');

        auto* box = Find<TClosingBox>(QStringLiteral("memBaixa"));
        box->setFocus();
        QApplication::clipboard()->clear();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->formats(), QStringList{QStringLiteral("text/plain")});
        QCOMPARE(copied->text(), expected);

        const std::unique_ptr<QMimeData> dragged(box->createMimeDataFromSelection());
        QCOMPARE(dragged->formats(), QStringList{QStringLiteral("text/plain")});
        QCOMPARE(dragged->text(), expected);

#ifdef Q_OS_WIN
        // Windows derives the 8-bit texts and the locale from the Unicode
        // one; OLE, through which Qt hands the data over, adds formats of its
        // own (Wine's OLE one of another name).
        const QStringList derived = {QString::number(CF_UNICODETEXT),
                                     QString::number(CF_TEXT),
                                     QString::number(CF_OEMTEXT),
                                     QString::number(CF_LOCALE),
                                     QStringLiteral("DataObject"),
                                     QStringLiteral("Ole Private Data"),
                                     QStringLiteral("Wine Marshalled DataObject")};
        const QStringList offered = NativeClipboardFormats();
        QVERIFY2(offered.contains(QString::number(CF_UNICODETEXT)), qPrintable(offered.join(u' ')));
        for (const QString& format : offered)
            QVERIFY2(derived.contains(format), qPrintable(QStringLiteral("clipboard format %1").arg(format)));
#endif
    }
};

QUINTARO_TEST_MAIN(ClipboardTest)
#include "clipboard_test.moc"
