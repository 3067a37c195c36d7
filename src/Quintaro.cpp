// Start-up: one window, the event loop until it closes.
#include "Application.h"
#include "ApplicationIcon.h"
#include "Main.h"

int main(int argc, char* argv[])
{
    QuintaroApplication app(argc, argv);

    QApplication::setWindowIcon(ApplicationIcon());

    TfrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
