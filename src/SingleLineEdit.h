// A field of one line: what is pasted or dropped into it goes in as one
// line, in one undoable step.
#pragma once

#include <QLineEdit>

class QContextMenuEvent;
class QDropEvent;
class QKeyEvent;
class QString;

// QLineEdit would insert the text as given and leave the line breaks to the
// validator, whose change to the text clears the edit's undo history: a
// cell pasted from a spreadsheet, which ends in a line break, would take
// Ctrl+Z away. Here the text is made one line first. Other ways in (the X11
// selection's middle click) still meet the validator.
class TSingleLineEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void PasteClipboard();
    void InsertAsOneLine(const QString& text);
    void StartUndoStep();
};
