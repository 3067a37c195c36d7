// The title a window carries on the platform: what the task bar, the window
// manager and the title bar show, which Qt may have added the application's
// name to. Empty on platforms that show no titles (offscreen).
#pragma once

#include <QGuiApplication>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>

#include <iterator>
#endif

inline bool PlatformShowsTitles()
{
#ifdef Q_OS_WIN
    return true;
#else
    return QGuiApplication::platformName() == QLatin1String("xcb");
#endif
}

#ifndef Q_OS_WIN
// One property of an X11 window as xprop prints it: `NAME = "value", ...`.
inline QString XProperty(QWidget* window, const QString& property)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("-notype"), property});
    if (!xprop.waitForFinished(10'000))
        return QStringLiteral("(xprop did not answer)");
    const QString answer = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype equals = answer.indexOf(QLatin1String(" = "));
    return equals < 0 ? QStringLiteral("(no %1: %2)").arg(property, answer) : answer.mid(equals + 3);
}
#endif

inline QString PlatformTitle(QWidget* window)
{
#ifdef Q_OS_WIN
    wchar_t title[256] = {};
    GetWindowTextW(reinterpret_cast<HWND>(window->winId()), title, int(std::size(title)));
    return QString::fromWCharArray(title);
#else
    if (!PlatformShowsTitles())
        return {};
    // The X server holds it in _NET_WM_NAME, as UTF-8, quoted.
    QString title = XProperty(window, QStringLiteral("_NET_WM_NAME"));
    if (title.startsWith(QLatin1Char('"')) && title.endsWith(QLatin1Char('"')))
        title = title.mid(1, title.size() - 2);
    return title;
#endif
}
