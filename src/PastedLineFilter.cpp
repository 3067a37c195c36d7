#include "PastedLineFilter.h"

#include <QString>

#include "paste.h"
#include "QtText.h"

QValidator::State TPastedLineFilter::validate(QString& input, int& pos) const
{
    // Whatever lay before the insertion holds no line break, so the rule
    // applied to everything up to the cursor changes only the insertion, and
    // a line break ending it is the insertion's last.
    const QStringView before = QStringView(input).left(pos);
    const QString kept = ToQString(quintaro::PastedLine(TextView(before)));
    if (kept != before) {
        input = kept + input.mid(pos);
        pos = int(kept.size());
    }
    return Acceptable;
}
