// A screen reader announces every field by the label written above it.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

#include "Main.h"
#include "find_control.h"
#include "page_controls.h"
#include "quintaro_test_main.h"

class AccessibilityTest : public QObject {
    Q_OBJECT

    // The caption of the label set straight above `field` in the form.
    static QString CaptionAbove(const QWidget* field)
    {
        // Stays null until a label qualifies, so the first match is taken whatever its height.
        const QLabel* nearest = nullptr;
        for (const QLabel* label :
             field->parentWidget()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A label counts only if its left edge is exactly the field's and it starts higher up;
            // of those, the lowest wins. For a field at y = 100 with labels at 20, 80 and 130 in
            // its column, 80 is chosen. Moving a label sideways by one pixel makes the search miss
            // it.
            if (label->x() == field->x() && label->y() < field->y() && (!nearest || label->y() > nearest->y()))
                nearest = label;
        }
        return nearest ? nearest->text() : QString();
    }

private slots:

    // Compares each accessible name with the form's own layout, so a new field is covered without
    // naming it here, though the expected count has to grow with it.
    void everyFieldIsNamedByItsLabel()
    {
        TfrmMain window;
        window.show();
        QList<QWidget*> fields;
        // The search goes through all levels below the window, so fields on pages that are not in
        // front are found as well.
        for (QLineEdit* edit : window.findChildren<QLineEdit*>())
            fields << edit;
        for (QPlainTextEdit* box : window.findChildren<QPlainTextEdit*>())
            fields << box;
        // The service pages' edits and closing boxes, and the MAC page's two edits.
        QCOMPARE(fields.size(), ServicePageEditCount() + 2 + qsizetype(kPageControls.size()));

        for (QWidget* field : fields) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
            QVERIFY(accessible);
            const QString expected = CaptionAbove(field);
            // Without this check a field with no label and no accessible name would pass, as two
            // empty texts are equal.
            QVERIFY2(!expected.isEmpty(), qPrintable(field->objectName()));
            QCOMPARE(accessible->text(QAccessible::Name), expected);
        }
    }

    // A top-level window to a screen reader (AT-SPI's frame), and each page
    // named after its tab.
    void windowAndPages()
    {
        TfrmMain window;
        window.show();
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(&window);
        QVERIFY(frame);
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Quintaro"));
        auto* tabs = FindControl<QTabWidget>(&window, QStringLiteral("PageControl"));
        QCOMPARE(tabs->count(), 4);
        // The names are compared with the tab captions, not with fixed texts, so renaming a tab
        // needs no change here as long as the page's name follows.
        for (int i = 0; i < tabs->count(); ++i) {
            QAccessibleInterface* page = QAccessible::queryAccessibleInterface(tabs->widget(i));
            QVERIFY(page);
            QCOMPARE(page->text(QAccessible::Name), tabs->tabText(i));
        }
    }

    // The first test only asks that name and label agree; this one fixes the wording itself, so
    // changing both together still fails.
    void closingBoxAndMacResultAreNamed()
    {
        TfrmMain window;
        window.show();
        for (const char* name : {"memBaixa", "memBaixa2", "memBaixa3"}) {
            auto* box = window.findChild<QPlainTextEdit*>(QString::fromUtf8(name));
            QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), QStringLiteral("Conclusão:"));
        }
        auto* result = window.findChild<QLineEdit*>(QStringLiteral("edtMAC2"));
        QCOMPARE(QAccessible::queryAccessibleInterface(result)->text(QAccessible::Name), QStringLiteral("MAC CAD:"));
    }
};

QUINTARO_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
