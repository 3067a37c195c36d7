// The confirmation box speaks the system's language where Qt is translated.
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

#include "QtTranslations.h"
#include "quintaro_test_main.h"
#include "window_fixture.h"

class TranslationTest : public QObject {
    Q_OBJECT

    // The confirmation box as a new window opens it, answered Cancel.
    static SeenBox Confirmation(Qt::LayoutDirection* windowDirection = nullptr)
    {
        TfrmMain window;
        window.show();
        if (windowDirection)
            *windowDirection = window.layoutDirection();
        return CancelledConfirmation(window);
    }

    // The captions of the confirmation box's Yes and Cancel buttons.
    static QStringList ConfirmationButtons()
    {
        const SeenBox seen = Confirmation();
        if (!seen.opened)
            return {QStringLiteral("(no box)")};
        return {seen.captions.value(QMessageBox::Yes), seen.captions.value(QMessageBox::Cancel)};
    }

private slots:

    // Even after another language was installed.
    void missingTranslationLeavesEnglish()
    {
        QVERIFY(InstallQtTranslations(QLocale(QStringLiteral("pt_BR"))));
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

    void rightToLeftLanguagesKeepTheFormLeftToRight_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("Hebrew") << "he_IL";
        QTest::newRow("Arabic") << "ar_EG";
        QTest::newRow("Persian") << "fa_IR";
    }

    // Qt's translations for these languages would mirror the application;
    // the form and the box stay as drawn, only the box's buttons are
    // translated.
    void rightToLeftLanguagesKeepTheFormLeftToRight()
    {
        QFETCH(QString, locale);
        QVERIFY(InstallQtTranslations(QLocale(locale)));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        Qt::LayoutDirection windowDirection = Qt::LayoutDirectionAuto;
        const SeenBox seen = Confirmation(&windowDirection);
        QVERIFY(seen.opened);
        QCOMPARE(windowDirection, Qt::LeftToRight);
        QCOMPARE(seen.layoutDirection, Qt::LeftToRight);
        for (const QString& otherLanguage : {QStringLiteral("&Yes"), QStringLiteral("&Sim")})
            QVERIFY2(seen.captions.value(QMessageBox::Yes) != otherLanguage,
                     qPrintable(seen.captions.value(QMessageBox::Yes)));
        QVERIFY(!seen.captions.value(QMessageBox::Yes).isEmpty());
    }
};

QUINTARO_TEST_MAIN(TranslationTest)
#include "translation_test.moc"
