// The main window: three service-order pages and the MAC page.
#pragma once

#include <QMetaObject>
#include <QWidget>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "baixa.h"
#include "fields.h"
#include "PastedLineFilter.h"

class QEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class TfrmMain;
}

class TfrmMain : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void rdbInstMudClick();
    void rdbManuClick();
    void rdbInstMud2Click();
    void rdbManu2Click();
    void rdbCanc2Click();
    void rdbInstMud3Click();
    void rdbManu3Click();
    void rdbCanc3Click();
    void btnBaixaClick();
    void btnBaixa2Click();
    void btnBaixa3Click();
    void btnLimparCamposClick();
    void btnLimparCampos2Click();
    void edtLimparCampos3Click();
    void btnTrocarClick();

private:
    using Handler = void (TfrmMain::*)();

    struct KindButton {
        quintaro::TServiceKind kind;
        QRadioButton* button;
        Handler selected;
    };

    // What tells one service-order page from another: everything else is
    // shared by the three.
    struct ServicePage {
        quintaro::TServiceTab tab;
        std::vector<KindButton> kinds;
        std::array<QLineEdit*, quintaro::kBaixaFieldCount> edits;  // null where the tab lacks the field
        QPlainTextEdit* box;
        QPushButton* baixa;
        Handler baixaClicked;
        QPushButton* limpar;
        Handler limparClicked;
    };

    void Connect(const ServicePage& page);
    void MakeSelectedKindTheTabStop(const ServicePage& page);
    bool StepKind(const ServicePage& page, std::size_t from, int key);
    void ApplyKind(const ServicePage& page, quintaro::TServiceKind kind);
    void ComposeClosingText(const ServicePage& page);
    void ConfirmAndClear(const ServicePage& page);

    std::unique_ptr<Ui::TfrmMain> ui;
    std::array<ServicePage, 3> pages;  // indexed by TServiceTab
    TPastedLineFilter pastedLineFilter;  // shared by every field
    QMetaObject::Connection kindFocusWatch;  // on the application, so cut before the pages go
};
