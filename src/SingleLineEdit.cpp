#include "SingleLineEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QString>

#include "paste.h"
#include "QtText.h"

void TSingleLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
        PasteClipboard();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// QLineEdit's own menu, its Paste taken over. The action has no name of its
// own: it is known by its caption, as QLineEdit translates it, before the
// shortcut that may follow a tab.
void TSingleLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    if (!menu)
        return;
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == paste) {
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this, &TSingleLineEdit::PasteClipboard);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The drop as QLineEdit makes it (where it lands, a move out of the edit
// itself), with the text made one line.
void TSingleLineEdit::dropEvent(QDropEvent* event)
{
    const QMimeData* dropped = event->mimeData();
    if (!dropped || !dropped->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    QMimeData line;
    line.setText(ToQString(quintaro::PastedLine(TextView(dropped->text()))));
    StartUndoStep();
    QDropEvent asLine(event->position(), event->possibleActions(), &line, event->buttons(), event->modifiers(),
                      event->type());
    asLine.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&asLine);
    event->setDropAction(asLine.dropAction());
    event->setAccepted(asLine.isAccepted());
}

void TSingleLineEdit::PasteClipboard()
{
    if (!isReadOnly())
        InsertAsOneLine(QApplication::clipboard()->text());
}

// insert() replaces the selection and is undone in one step.
void TSingleLineEdit::InsertAsOneLine(const QString& text)
{
    StartUndoStep();
    insert(ToQString(quintaro::PastedLine(TextView(text))));
}

// What is inserted next would otherwise be undone at once with what was
// typed just before it: Qt's own paste starts a step of the undo history
// first, and from outside only moving the cursor starts one, so the cursor
// steps away and back, the selection kept.
void TSingleLineEdit::StartUndoStep()
{
    if (text().isEmpty())
        return;
    const int cursor = cursorPosition();
    const int anchor = hasSelectedText() ? (selectionStart() == cursor ? selectionEnd() : selectionStart()) : cursor;
    setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
    setSelection(anchor, cursor - anchor);
}
