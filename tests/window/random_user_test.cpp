// A seeded random user works the real window for thousands of actions; after
// each one the window must still hold what the user gave it.
//
// QUINTARO_SEED and QUINTARO_ACTIONS override the seed and the number of
// actions; a failure prints both and the actions that led to it.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <array>
#include <random>
#include <vector>

#include "baixa.h"
#include "fields.h"
#include "mac.h"
#include "quintaro_test_main.h"
#include "window_fixture.h"

using namespace quintaro;

namespace {

// Texts a technician might type or paste, odd ones included.
// clang-format off
const QString kPieces[] = {
    QStringLiteral("João"),  QStringLiteral(" "),     QStringLiteral("-19,5"), QStringLiteral("A4-2B-8C"),
    QStringLiteral("ção"),   QStringLiteral("📡"),    QStringLiteral("Ω"),     QStringLiteral("--"),
    QStringLiteral("12"),    QStringLiteral("\t"),    QStringLiteral("測試"),  QStringLiteral("ab:cd"),
};
// clang-format on

}  // namespace

// Plays random actions on one window and compares it with a small model after each. randomUser
// takes snapshots of the service pages, Act performs one action and updates the model, and Check
// compares window, snapshots and model. The model is expectedBox and expectedMac, which must be
// updated along with every action that changes a closing box or the MAC result. All choices draw
// from the one generator, so adding or reordering a draw changes the whole run for a given seed.
class RandomUserTest : public QObject, WindowFixture {
    Q_OBJECT

    std::mt19937 rng;
    QStringList log;
    // The last composition of each service page, by tab index. The empty start matches a new
    // window, whose boxes hold nothing.
    std::array<QString, 3> expectedBox;
    QString expectedMac;

    // Gives 0 to n - 1, so n must be at least 1. The standard leaves the distribution's algorithm
    // open, so a seed may give another run with another standard library.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // Long runs only come pasted: nobody types ten thousand characters.
    QString RandomText(bool pasted = false)
    {
        QString text;
        // Zero to three pieces, so the text may be empty.
        const int pieces = Pick(4);
        for (int i = 0; i < pieces; ++i)
            text += kPieces[Pick(std::size(kPieces))];
        // The draw happens only for pasted text; one paste in twenty gains 5000 to 9999 digits.
        if (pasted && Pick(20) == 0)
            text += QString(5000 + Pick(5000), QLatin1Char('9'));
        return text;
    }

    // Types as a keyboard would: one key event per character, surrogate
    // pairs whole.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // "📡" takes two UTF-16 units: length is 2, one event carries both, and i moves on by
            // one here and by one in the loop header.
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString key = text.mid(i, length);
            i += length - 1;
            // Key_unknown leaves the text alone to say what was typed, so a tab character is not
            // taken for the Tab key, which would move the focus.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
            QApplication::sendEvent(edit, &press);
            QApplication::sendEvent(edit, &release);
        }
    }

    QLineEdit* RandomEnabledEdit(QWidget* page)
    {
        QList<QLineEdit*> enabled;
        for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
            if (edit->isEnabled() && !edit->isReadOnly())
                enabled << edit;
        }
        // The empty case must be caught before Pick, which cannot draw from nothing. Callers skip
        // their action on null.
        return enabled.isEmpty() ? nullptr : enabled[Pick(enabled.size())];
    }

    // Builds the expected closing text by calling the logic directly on what the widgets hold now,
    // so a mistake in how the window passes its fields or kind shows as a difference.
    QString Compose(const PageControls& controls)
    {
        TServiceKind kind = skInstMud;
        for (const auto& [k, radio] : controls.kinds) {
            if (Find<QRadioButton>(radio)->isChecked())
                kind = k;
        }
        TBaixaFields fields;
        for (TBaixaField field : TabFields(controls.tab))
            FieldText(fields, field) = Find<QLineEdit>(controls.Edit(field))->text().toStdU16String();
        QString text;
        // Every line ends in a newline, the last one too, as the box must hold it.
        for (const Text& line : ComposeBaixa(controls.tab, kind, fields))
            text += QString::fromStdU16String(line) + u'\n';
        return text;
    }

    // One random action on the current page, or a page switch; returns the
    // index of the page it may change (-1: none of the service pages).
    int Act()
    {
        auto* tabs = Find<QTabWidget>("PageControl");
        const int current = tabs->currentIndex();
        QWidget* page = tabs->currentWidget();
        const int action = Pick(10);
        if (action == 0) {
            // May be the page already shown, which must be harmless too.
            const int to = Pick(4);
            log << QStringLiteral("switch to page %1").arg(to);
            tabs->setCurrentIndex(to);
            // A switch may change no service page, so Check compares all three.
            return -1;
        }
        if (current == 3) {  // the MAC page
            // Action 0 is used up above, so 1 to 4 type and 5 to 9 convert.
            if (action < 5) {
                auto* anm = Find<QLineEdit>("edtMAC1");
                const QString text = RandomText();
                log << QStringLiteral("type into edtMAC1: %1").arg(text.left(40));
                Type(anm, text);
            } else {
                log << QStringLiteral("Trocar");
                // Read back from the edit, which may hold text from earlier actions besides what
                // was typed last.
                expectedMac =
                    QString::fromStdU16String(ConvertMAC(Find<QLineEdit>("edtMAC1")->text().toStdU16String()));
                QTest::mouseClick(Find("btnTrocar"), Qt::LeftButton);
            }
            return -1;
        }
        // Relies on the tab widget showing the pages in TServiceTab order, with the MAC page after
        // them.
        const PageControls& controls = kPageControls[current];
        switch (action) {
        case 1:
        case 2:
            if (QLineEdit* edit = RandomEnabledEdit(page)) {
                const QString text = RandomText();
                log << QStringLiteral("type into %1: %2").arg(edit->objectName(), text.left(40));
                Type(edit, text);
            }
            break;
        case 3:
            if (QLineEdit* edit = RandomEnabledEdit(page)) {
                const QString text = RandomText(true);
                log << QStringLiteral("paste into %1: %2 (%3 chars)")
                           .arg(edit->objectName(), text.left(40))
                           .arg(text.size());
                QApplication::clipboard()->setText(text);
                edit->setFocus();
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            }
            break;
        case 4: {
            const auto& [kind, radio] = controls.kinds[Pick(controls.kinds.size())];
            log << QStringLiteral("select %1").arg(QString::fromUtf8(radio));
            QTest::mouseClick(Find(radio), Qt::LeftButton, {}, QPoint(6, 8));
            break;
        }
        case 5: {
            const auto& [kind, radio] = controls.kinds[Pick(controls.kinds.size())];
            const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
            const Qt::Key key = keys[Pick(4)];
            log << QStringLiteral("arrow key %1 on %2").arg(QKeySequence(key).toString(), QString::fromUtf8(radio));
            Find(radio)->setFocus(Qt::OtherFocusReason);
            // An arrow key may select a neighbour of this button; the model needs no note of it,
            // since Compose reads the checked button from the window.
            QTest::keyClick(Find(radio), key);
            break;
        }
        case 6:
        case 7:
            log << QStringLiteral("Baixa");
            // Composed before the click, so that nothing the click does to the page can slip into
            // the expectation.
            expectedBox[current] = Compose(controls);
            QTest::mouseClick(Find(controls.baixa), Qt::LeftButton);
            break;
        default: {
            const int answer = Pick(4);
            log << QStringLiteral("Limpar, answered %1").arg(QStringList{"Yes", "Cancel", "Escape", "close"}[answer]);
            // Set up before the click below, since that click is what opens the box.
            const BoxAnswerer answerer([answer](QMessageBox* box) {
                switch (answer) {
                case 0: box->button(QMessageBox::Yes)->click(); break;
                case 1: box->button(QMessageBox::Cancel)->click(); break;
                case 2: QTest::keyClick(box, Qt::Key_Escape); break;
                default: box->close(); break;
                }
            });
            // Only Yes empties the box; after Cancel, Escape or closing, the earlier composition
            // must still stand.
            if (answer == 0)
                expectedBox[current].clear();
            QTest::mouseClick(Find(controls.limpar), Qt::LeftButton);
            break;
        }
        }
        return current;
    }

    // What is wrong with the window now, or nothing.
    QString Check(int changed, const std::array<QStringList, 4>& before)
    {
        if (QApplication::activeModalWidget())
            return QStringLiteral("a dialog was left open");
        // Covers every page, the changed one included, so the kind rules are tested after typing,
        // pasting and Limpar as well.
        for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
            if (!edit->isEnabled() && !edit->text().isEmpty())
                return edit->objectName() + QStringLiteral(" is disabled but holds text");
        }
        for (int i = 0; i < 4; ++i) {
            // With changed at -1 no service page is exempt. The MAC page is not compared by
            // snapshot; its result is checked against expectedMac below.
            if (i != changed && i != 3 &&
                Snapshot(QString::fromUtf8(i < 3 ? kPageControls[i].page : "pgMAC")) != before[i])
                return QStringLiteral("page %1 changed").arg(i);
        }
        for (int i = 0; i < 3; ++i) {
            if (Find<QPlainTextEdit>(kPageControls[i].box)->toPlainText() != expectedBox[i])
                return QStringLiteral("the closing box of page %1 is not its last composition").arg(i);
        }
        if (Find<QLineEdit>("edtMAC2")->text() != expectedMac)
            return QStringLiteral("the MAC result is not the last conversion");
        return {};
    }

private slots:

    void randomUser()
    {
        // A value that does not parse as a number counts as 0, here and for the number of actions.
        const unsigned seed =
            qEnvironmentVariableIsSet("QUINTARO_SEED") ? qEnvironmentVariable("QUINTARO_SEED").toUInt() : 20261215u;
        const int actions =
            qEnvironmentVariableIsSet("QUINTARO_ACTIONS") ? qEnvironmentVariableIntValue("QUINTARO_ACTIONS") : 10000;
        rng.seed(seed);
        OpenWindow();

        for (int i = 0; i < actions; ++i) {
            // Taken anew for each action, so a difference belongs to that action alone.
            std::array<QStringList, 4> before;
            for (int p = 0; p < 3; ++p)
                before[p] = Snapshot(QString::fromUtf8(kPageControls[p].page));
            const int changed = Act();
            const QString fault = Check(changed, before);
            if (!fault.isEmpty()) {
                qWarning().noquote() << "seed" << seed << "- after action" << i + 1 << "of" << actions << ":" << fault;
                qWarning().noquote() << "actions:\n" + log.join(u'\n');
                // QFAIL returns from the slot, so the seed and the log have to be printed before
                // it.
                QFAIL(qPrintable(fault));
            }
        }
        window.reset();
    }
};

QUINTARO_TEST_MAIN(RandomUserTest)
#include "random_user_test.moc"
