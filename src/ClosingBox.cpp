#include "ClosingBox.h"

#include <QChar>
#include <QMimeData>
#include <QString>
#include <QTextCursor>

QMimeData* TClosingBox::createMimeDataFromSelection() const
{
    // The selection as typed: the box's lines end in paragraph separators,
    // and a document's plain text would also turn no-break spaces into
    // blanks.
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}
