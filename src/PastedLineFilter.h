// Keeps a single-line field to one line whatever is pasted or dropped into it.
#pragma once

#include <QValidator>

class QString;

// A line edit hands every change to its validator, with the cursor just
// after what was inserted; this one puts that insertion through the form
// logic's rule for pasted text. Typing cannot insert a line break, so typed
// text passes unchanged, and nothing is ever refused.
class TPastedLineFilter : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};
