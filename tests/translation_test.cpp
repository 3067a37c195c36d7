// The confirmation box speaks the system's language where Qt is translated.
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

#include "Appearance.h"
#include "Main.h"
#include "box_answerer.h"
#include "QtTranslations.h"

// Qt Test runs the slots in the order they are declared. The English check depends on that, as
// nothing here removes a translation once it is installed.
class TranslationTest : public QObject {
    Q_OBJECT

    // The captions of the confirmation box's Yes and Cancel buttons.
    static QStringList ConfirmationButtons()
    {
        TfrmMain window;
        window.show();
        // Must exist before the click below: the click does not return until the modal box is
        // closed, and only the answerer's timer closes it.
        const BoxAnswerer answerer([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
        window.findChild<QPushButton*>(QStringLiteral("btnLimparCampos"))->click();
        const SeenBox& seen = answerer.Seen();
        // Without a box the captions would be empty; this text makes the failed comparison say
        // what happened.
        if (!seen.opened)
            return {QStringLiteral("(no box)")};
        return {seen.captions.value(QMessageBox::Yes), seen.captions.value(QMessageBox::Cancel)};
    }

private slots:
    void initTestCase() { InstallAppearance(); }

    // Runs first: nothing is installed yet.
    void missingTranslationLeavesEnglish()
    {
        // Klingon stands for a language without a Qt translation, so the call has to report
        // failure and leave the captions alone.
        QVERIFY(!InstallQtTranslations(QLocale(QStringLiteral("tlh"))));
        QCOMPARE(ConfirmationButtons(), (QStringList{"&Yes", "Cancel"}));
    }

    void portugueseSystemGetsPortugueseButtons_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("Brazil") << "pt_BR";
        QTest::newRow("Portugal") << "pt_PT";
    }

    void portugueseSystemGetsPortugueseButtons()
    {
        QFETCH(QString, locale);
        QVERIFY(InstallQtTranslations(QLocale(locale)));
        QCOMPARE(ConfirmationButtons(), (QStringList{"&Sim", "Cancelar"}));
    }
};

QTEST_MAIN(TranslationTest)
#include "translation_test.moc"
