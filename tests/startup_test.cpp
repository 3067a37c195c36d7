// The program takes no command line: Qt's own options, given to the
// application the way the program is started, change nothing.
#include <QApplication>
#include <QGuiApplication>
#include <QProxyStyle>
#include <QStyle>
#include <QtTest>

#include <iterator>
#include <string>
#include <vector>

#include "Application.h"
#include "Main.h"

namespace {

// A style the program would not pick on this platform.
#ifdef Q_OS_WIN
const char* const kForeignStyle = "fusion";
#else
const char* const kForeignStyle = "windows";
#endif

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

private slots:
    void qtOptionsAreIgnored()
    {
        QVERIFY(QGuiApplication::platformName() != QLatin1String("minimal"));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QVERIFY(qApp->styleSheet().isEmpty());
        QVERIFY(BaseStyleName() != QLatin1String(kForeignStyle));

        TfrmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(window.windowTitle(), QStringLiteral("Quintaro"));
        QCOMPARE(window.size(), QSize(751, 602));
        QCOMPARE(window.findChild<QWidget*>(QStringLiteral("memBaixa"))->geometry(), QRect(367, 40, 350, 473));
        QCOMPARE(window.font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(QCoreApplication::arguments().size(), 1);
    }
};

int main(int argc, char* argv[])
{
    // What a user or a shortcut might pass: each of these changes the window
    // when Qt reads it.
    const char* const options[] = {
        "-reverse", "-stylesheet", "/nonexistent", "-style", kForeignStyle, "-platform", "minimal",
        "-qwindowgeometry", "300x200+10+10", "-qwindowtitle", "Outro", "-font", "Courier",
    };
    std::vector<std::string> storage = {argv[0]};
    storage.insert(storage.end(), std::begin(options), std::end(options));
    std::vector<char*> given;
    for (std::string& arg : storage)
        given.push_back(arg.data());
    given.push_back(nullptr);

    QuintaroApplication app(int(given.size()) - 1, given.data());
    StartupTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "startup_test.moc"
