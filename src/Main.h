// The main window: three service-order pages and the MAC page.
#pragma once

#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "baixa.h"
#include "fields.h"
#include "PageEdits.h"
#include "PageKinds.h"

class QPlainTextEdit;
class QPushButton;
class TPastedLineFilter;

namespace Ui {
class TfrmMain;
}

class TfrmMain : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

private:
    // What tells one service-order page from another: everything else is
    // shared by the three.
    struct ServicePage {
        quintaro::TServiceTab tab;
        TPageKinds kinds;
        TPageEdits edits;
        QPlainTextEdit* box;
        QPushButton* baixa;
        QPushButton* limpar;
    };

    void Connect(const ServicePage& page);
    void ApplyKind(const ServicePage& page, quintaro::TServiceKind kind);
    void ComposeClosingText(const ServicePage& page);
    void ConfirmAndClear(const ServicePage& page);
    void btnTrocarClick();

    std::unique_ptr<Ui::TfrmMain> ui;
    std::array<ServicePage, quintaro::kServiceTabCount> pages;  // indexed by TServiceTab
    TPastedLineFilter* pastedLineFilter;  // shared by every field; a child, so it goes after them
};
