// A kind of order on a service-order page: the page's kind buttons, side by
// side, are one Tab stop and step with the arrow keys, as in a Windows radio
// group.
#pragma once

#include <QList>
#include <QRadioButton>

class QFocusEvent;
class QKeyEvent;

class TKindButton : public QRadioButton {
    Q_OBJECT

public:
    explicit TKindButton(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<TKindButton*> Row() const;
    void TakeTabStopIfChecked();
};
