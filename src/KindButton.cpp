#include "KindButton.h"

#include <QFocusEvent>
#include <QKeyEvent>

// Only the checked kind is a Tab stop, so that Tab and Shift+Tab enter the
// row on it and Space there never selects another kind by accident (and
// empties its fields).
TKindButton::TKindButton(QWidget* parent) : QRadioButton(parent)
{
    TakeTabStopIfChecked();
    connect(this, &QAbstractButton::toggled, this, &TKindButton::TakeTabStopIfChecked);
}

// Qt makes a radio button that takes the focus its group's Tab stop; the
// stop goes back to the checked kind.
void TKindButton::focusInEvent(QFocusEvent* event)
{
    QRadioButton::focusInEvent(event);
    for (TKindButton* kind : Row())
        kind->TakeTabStopIfChecked();
}

// The arrow keys step through the row in the form's order, wrapping at
// either end, and select the kind they reach. Qt would move by position: in
// a row, Up and Down would do nothing and Right would stop at the last kind.
void TKindButton::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: step = -1; break;
    case Qt::Key_Right:
    case Qt::Key_Down: step = 1; break;
    default: QRadioButton::keyPressEvent(event); return;
    }
    const QList<TKindButton*> row = Row();
    const qsizetype count = row.size();
    TKindButton* to = row[(row.indexOf(this) + step + count) % count];
    to->setChecked(true);
    to->setFocus(Qt::OtherFocusReason);
    event->accept();
}

// The kinds beside this one, this one included, in the form's order.
QList<TKindButton*> TKindButton::Row() const
{
    return parentWidget()->findChildren<TKindButton*>(Qt::FindDirectChildrenOnly);
}

void TKindButton::TakeTabStopIfChecked()
{
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(isChecked() ? Qt::FocusPolicy(policy | Qt::TabFocus) : Qt::FocusPolicy(policy & ~Qt::TabFocus));
}
