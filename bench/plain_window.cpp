// The yardstick for start-up: a plain Qt window built from the same form,
// with nothing of the program's own but the classes the form names (no
// handlers, style or translations).
#include <QApplication>
#include <QWidget>

#include "ui_Main.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    Ui::TfrmMain form;
    form.setupUi(&window);
    window.show();
    return QApplication::exec();
}
