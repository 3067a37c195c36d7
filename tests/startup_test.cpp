// The program takes no command line: Qt's own options, given to the
// application the way the program is started, change nothing. Each check
// fails when its option reaches Qt.
#include <QApplication>
#include <QGuiApplication>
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
#include "Main.h"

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
const char* const kArguments[] = {
    "-reverse", "-stylesheet", "/nonexistent", "-style", kForeignStyle, "-platform", "minimal",
    "-qwindowgeometry", "300x200+10+10", "-qwindowtitle", "Outro", "outro-argumento",
};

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
    void platformIsNotChosenByTheCommandLine()
    {
        QVERIFY(QGuiApplication::platformName() != QLatin1String("minimal"));
    }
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
};

int main(int argc, char* argv[])
{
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
