// What a page holds, one line per edit, kind button and closing box, for
// comparing a page before and after an action.
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

inline QStringList PageSnapshot(const QWidget* page)
{
    QStringList lines;
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        const QString state = w->isEnabled() ? QStringLiteral(" on ") : QStringLiteral(" off ");
        if (auto* edit = qobject_cast<const QLineEdit*>(w))
            lines << w->objectName() + state + edit->text();
        else if (auto* radio = qobject_cast<const QRadioButton*>(w))
            lines << w->objectName() + (radio->isChecked() ? QStringLiteral(" checked") : QString());
        else if (auto* box = qobject_cast<const QPlainTextEdit*>(w))
            lines << w->objectName() + QLatin1Char(' ') + box->toPlainText();
    }
    return lines;
}
