#include "QtTranslations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QString>
#include <QTranslator>

bool InstallQtTranslations(const QLocale& locale)
{
    // Qt's translations for Hebrew, Arabic and Persian switch the application
    // to right to left. Every text and position of the program is Portuguese
    // and fixed, so it stays left to right; only Qt's own captions (the
    // confirmation box's buttons) come in the system's language.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    // One language at a time: a language given later replaces the one
    // before, or leaves Qt's English where it has no translation.
    static QPointer<QTranslator> installed;
    delete installed;
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool loaded = translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder);
    // Qt ships Brazilian Portuguese only; it serves every Portuguese system
    // better than English does.
    if (!loaded && locale.language() == QLocale::Portuguese)
        loaded = translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                                  QStringLiteral("_"), folder);
    if (!loaded || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    installed = translator;
    return true;
}
