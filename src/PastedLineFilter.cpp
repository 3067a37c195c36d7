#include "PastedLineFilter.h"

#include <QString>

#include "paste.h"

QValidator::State TPastedLineFilter::validate(QString& input, int& pos) const
{
    // Whatever lay before the insertion holds no line break, so the rule
    // applied to everything up to the cursor changes only the insertion, and
    // a line break ending it is the insertion's last.
    const QString before = input.left(pos);
    const QString kept = QString::fromStdU16String(quintaro::PastedLine(before.toStdU16String()));
    if (kept != before) {
        input = kept + input.mid(pos);
        pos = int(kept.size());
    }
    return Acceptable;
}
