// Start-up: one window, the event loop until it closes.
#include "Application.h"
#include "Main.h"

int main(int argc, char* argv[])
{
    QuintaroApplication app(argc, argv);

    TfrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
