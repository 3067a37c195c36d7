// The main window: three service-order pages and the MAC page.
#pragma once

#include <QWidget>

#include <memory>

class TPastedLineFilter;
// The service-order pages' controls, Main.cpp's: what tells one page from
// another, everything else being shared by the three.
struct TServicePage;
struct TServicePages;

namespace Ui {
class TfrmMain;
}

class TfrmMain : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

private:
    void Connect(const TServicePage& page);
    void ConfirmAndClear(const TServicePage& page);
    void btnTrocarClick();

    std::unique_ptr<Ui::TfrmMain> ui;
    std::unique_ptr<TServicePages> pages;
    TPastedLineFilter* pastedLineFilter;  // shared by every field; a child, so it goes after them
};
