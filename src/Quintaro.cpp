// Start-up: one window, the event loop until it closes.
#include <QApplication>
#include <QIcon>
#include <QString>

#include "Appearance.h"
#include "Main.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quintaro"));

    QIcon icon;
    for (int size : {16, 24, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/quintaro-%1.png").arg(size));
    QApplication::setWindowIcon(icon);

    InstallAppearance();

    TfrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
