// Start-up: one window, the event loop until it closes.
#include <QIcon>
#include <QString>

#include "Application.h"
#include "Main.h"

int main(int argc, char* argv[])
{
    QuintaroApplication app(argc, argv);

    QIcon icon;
    for (int size : {16, 24, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/quintaro-%1.png").arg(size));
    QApplication::setWindowIcon(icon);

    TfrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
