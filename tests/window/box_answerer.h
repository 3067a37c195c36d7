// Answers the modal message box that an action opens, from inside the box's
// own event loop, and records what the box showed for the test to check
// afterwards. Nothing is checked in here: a failed check inside the callback
// would return before the box is answered and leave exec() waiting for ever.
// A box that the answer leaves open is rejected, so exec() always returns.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <functional>
#include <utility>

#include "platform_title.h"

struct SeenBox {
    bool opened = false;
    bool leftOpen = false;  // the answer did not close it
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool iconDrawn = false;  // the style had a picture for it
    QString title;           // as the platform shows it (PlatformTitle)
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    QMap<QMessageBox::StandardButton, QString> captions;
    Qt::LayoutDirection layoutDirection = Qt::LayoutDirectionAuto;
};

class BoxAnswerer {
public:
    explicit BoxAnswerer(std::function<void(QMessageBox*)> answer) : answer(std::move(answer))
    {
        // Polls, so a box opened late (a slow platform) is still found.
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [this] { AnswerIfOpen(); });
        poll.start();
    }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    const SeenBox& Seen() const { return seen; }

private:
    void AnswerIfOpen()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        seen.opened = true;
        seen.icon = box->icon();
        seen.iconDrawn = !box->iconPixmap().isNull();
        seen.title = PlatformTitle(box);
        seen.text = box->text();
        seen.buttons = box->standardButtons();
        seen.defaultButton = box->standardButton(box->defaultButton());
        seen.escapeButton = box->standardButton(box->escapeButton());
        for (QAbstractButton* button : box->buttons())
            seen.captions.insert(box->standardButton(button), button->text());
        seen.layoutDirection = box->layoutDirection();
        answer(box);
        if (box->isVisible()) {
            seen.leftOpen = true;
            box->reject();
        }
    }

    std::function<void(QMessageBox*)> answer;
    QTimer poll;
    SeenBox seen;
};
