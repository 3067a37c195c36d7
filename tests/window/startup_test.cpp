// The program as it starts: Qt's own options, given to the application the
// way the program is started, change nothing (each check fails when its
// option reaches Qt), and every step of start-up shows where a user or the
// desktop meets it.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QProxyStyle>
#include <QStringList>
#include <QStyle>
#include <QWindow>
#include <QtTest>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "window_fixture.h"
#include "platform_title.h"
#include "started_marker.h"

namespace {

// A style the program would not pick on this platform, and the ones it
// picks (Qt 6.7 and later choose windows11 on Windows 11).
#ifdef Q_OS_WIN
const char* const kForeignStyle = "fusion";
const QStringList kOwnStyles = {QStringLiteral("windowsvista"), QStringLiteral("windows11")};
#else
const char* const kForeignStyle = "windows";
const QStringList kOwnStyles = {QStringLiteral("fusion")};
#endif

// What a user or a shortcut might pass: each of these changes the
// application or its first window when Qt reads it, and the last is the
// program's own to ignore.
// clang-format off
const char* const kArguments[] = {
    "-reverse", "-stylesheet", "/nonexistent", "-style", kForeignStyle, "-platform", "minimal",
    "-qwindowgeometry", "300x200+10+10", "-qwindowtitle", "Outro", "outro-argumento",
};
// clang-format on

QString BaseStyleName()
{
    QStyle* style = QApplication::style();
    if (auto* proxy = qobject_cast<QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style->name().toLower();
}

}  // namespace

class StartupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TfrmMain> window;

private slots:
    void initTestCase()
    {
        window = std::make_unique<TfrmMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanupTestCase() { window.reset(); }

    void noArgumentReachesTheApplication() { QCOMPARE(QCoreApplication::arguments().size(), 1); }
    void platformIsNotChosenByTheCommandLine() { QVERIFY(QGuiApplication::platformName() != QLatin1String("minimal")); }
    void notMirrored()
    {
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(window->layoutDirection(), Qt::LeftToRight);
    }
    void noStyleSheet() { QVERIFY(qApp->styleSheet().isEmpty()); }
    // The platform's own style, under the program's group-box drawing where
    // it has one; a style sheet would also replace it.
    void ownStyle() { QVERIFY2(kOwnStyles.contains(BaseStyleName()), qPrintable(BaseStyleName())); }
    // -qwindowtitle and -qwindowgeometry act on the platform window, not on
    // the widget's own properties.
    void windowTitle() { QCOMPARE(window->windowHandle()->title(), QStringLiteral("Quintaro")); }
    void windowSize()
    {
        QCOMPARE(window->windowHandle()->geometry().size(), QSize(751, 602));
        QCOMPARE(window->size(), QSize(751, 602));
        QCOMPARE(window->findChild<QWidget*>(QStringLiteral("memBaixa"))->geometry(), QRect(367, 40, 350, 473));
    }

    // The platform adds the application's display name to window titles: the
    // confirmation box, which has no title of its own, shows it alone.
    void platformTitlesNameTheProgram()
    {
        if (!PlatformShowsTitles())
            QSKIP("this platform shows no titles (startup_test_x11 reads them from an X server)");
        QCOMPARE(PlatformTitle(window.get()), QStringLiteral("Quintaro"));
        const SeenBox seen = CancelledConfirmation(*window);
        QVERIFY(seen.opened);
        QCOMPARE(seen.title, QStringLiteral("Quintaro"));
    }
    // What a screen reader announces as the application.
    void accessibleApplicationName()
    {
        QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
        QVERIFY(application);
        QCOMPARE(application->text(QAccessible::Name), QStringLiteral("Quintaro"));
    }
    // The desktop matches the window to the installed desktop entry, for the
    // task bar's icon and name: by the entry's name, or under X11 by the
    // window class that the entry names.
    void desktopEntry()
    {
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.quintaro.Quintaro"));
#ifndef Q_OS_WIN
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        QFile entry(QStringLiteral(QUINTARO_DESKTOP_ENTRY));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString wmClass =
            QRegularExpression(QStringLiteral("^StartupWMClass=(.*)$"), QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(entry.readAll()))
                .captured(1);
        QVERIFY(!wmClass.isEmpty());
        const QString classes = XProperty(window.get(), QStringLiteral("WM_CLASS"));
        QVERIFY2(classes.endsWith(QStringLiteral(", \"%1\"").arg(wmClass)), qPrintable(classes));
#endif
    }
#ifdef Q_OS_WIN
    // Qt takes its plug-ins and translations from the program's folder, and
    // from no other (the routes that would move them are planted under Wine
    // by scripts/windows-test.sh).
    void qtFoldersAreTheProgramsOwn()
    {
        const QString folder = QCoreApplication::applicationDirPath();
        QCOMPARE(QCoreApplication::libraryPaths(), QStringList{folder});
        QCOMPARE(QLibraryInfo::path(QLibraryInfo::PluginsPath), folder);
        QCOMPARE(QLibraryInfo::path(QLibraryInfo::TranslationsPath), folder + QStringLiteral("/translations"));
    }
#endif
    // Tahoma is missing on most Linux desktops; the form's captions fit only
    // in faces of its width, which start-up names in its place.
    void tahomaHasSubstitutes()
    {
        QVERIFY2(!QFont::substitutes(QStringLiteral("Tahoma")).isEmpty(), "no face is named in Tahoma's place");
    }
    // Qt's translations come in the system's language (ctest runs this under
    // several).
    void boxSpeaksTheSystemLanguage()
    {
        const SeenBox seen = CancelledConfirmation(*window);
        QVERIFY(seen.opened);
        const QString yes = seen.captions.value(QMessageBox::Yes);
        const QLocale::Language language = QLocale::system().language();
        if (language == QLocale::Portuguese)
            QCOMPARE(yes, QStringLiteral("&Sim"));
        else if (language == QLocale::English || language == QLocale::C)
            QCOMPARE(yes, QStringLiteral("&Yes"));
        else
            QVERIFY2(yes != QStringLiteral("&Yes") && !yes.isEmpty(), qPrintable(yes));
        QCOMPARE(seen.layoutDirection, Qt::LeftToRight);
    }
};

int main(int argc, char* argv[])
{
    MarkStarted();
    std::vector<std::string> storage = {argv[0]};
    storage.insert(storage.end(), std::begin(kArguments), std::end(kArguments));
    std::vector<char*> given;
    for (std::string& arg : storage)
        given.push_back(arg.data());
    given.push_back(nullptr);

    QuintaroApplication app(int(given.size()) - 1, given.data());
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
