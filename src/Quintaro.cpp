// Start-up: one window, the event loop until it closes.
#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QString>

#include "Appearance.h"
#include "Main.h"
#include "QtTranslations.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quintaro"));
    // Matches the installed desktop entry, so the desktop shows its icon and name.
    QApplication::setDesktopFileName(QStringLiteral("org.quintaro.Quintaro"));
    InstallQtTranslations(QLocale::system());

    QIcon icon;
    for (int size : {16, 24, 32, 48, 256})
        icon.addFile(QStringLiteral(":/icons/quintaro-%1.png").arg(size));
    QApplication::setWindowIcon(icon);

    InstallAppearance();

    TfrmMain frmMain;
    frmMain.show();
    return QApplication::exec();
}
