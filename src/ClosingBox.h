// The read-only box that shows a page's closing text.
#pragma once

#include <QPlainTextEdit>

class QMimeData;

// Its text is plain, and so is what a copy or a drag takes from it: a rich
// editor that pastes it (a web form's, a mail) would otherwise take the HTML
// that Qt offers too and turn every line into a spaced paragraph.
class TClosingBox : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

    // What a copy and a drag of the selection carry (public for the tests).
    QMimeData* createMimeDataFromSelection() const override;
};
