#include "PinnedQtPaths.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <windows.h>

#include <string>

// Q_INIT_RESOURCE declares a function of its own: outside any namespace.
// The resource lives in a static library, which the linker would otherwise
// leave out of a program that names none of its symbols.
static void LoadBuiltInQtConf()
{
    Q_INIT_RESOURCE(qtconf);
}

namespace {

// The program file's folder, as Windows started it; before the application
// object exists, Qt cannot tell it.
QString ProgramFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return QFileInfo(QDir::fromNativeSeparators(QString::fromStdWString(path))).absolutePath();
}

// QT_QPA_PLATFORM naming the windows platform, with or without its
// options ("windows:darkmode=2"), which are the user's or IT's to set.
bool NamesOwnPlatform(const QString& platform)
{
    return platform.section(QLatin1Char(':'), 0, 0).compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0;
}

}  // namespace

namespace detail {

PinnedQtPaths::PinnedQtPaths()
{
    LoadBuiltInQtConf();
    qunsetenv("QT_PLUGIN_PATH");
    qunsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!NamesOwnPlatform(qEnvironmentVariable("QT_QPA_PLATFORM")))
        qunsetenv("QT_QPA_PLATFORM");
    QCoreApplication::setLibraryPaths({ProgramFolder()});
}

void RepinQtPaths()
{
    QCoreApplication::setLibraryPaths({QCoreApplication::applicationDirPath()});
}

}  // namespace detail

#else

namespace detail {

PinnedQtPaths::PinnedQtPaths() = default;

void RepinQtPaths() {}

}  // namespace detail

#endif
