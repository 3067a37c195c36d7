// Finds a control of the window by its name. A control renamed or missing
// stops the test program there and names it, rather than crashing it later
// on a null pointer.
#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>

template <typename T = QWidget>
T* FindControl(const QObject* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    if (!found)
        qFatal("no control %s of class %s", qPrintable(name), T::staticMetaObject.className());
    return found;
}
