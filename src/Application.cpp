#include "Application.h"

#include <QLocale>
#include <QString>

#include "Appearance.h"
#include "QtTranslations.h"

namespace detail {

ProgramNameOnly::ProgramNameOnly(const char* program) : name(program ? program : "quintaro")
{
    argv[0] = name.data();
}

}  // namespace detail

QuintaroApplication::QuintaroApplication(int argc, char* argv[])
    : ProgramNameOnly(argc > 0 ? argv[0] : nullptr), QApplication(ProgramNameOnly::argc, ProgramNameOnly::argv)
{
    setApplicationDisplayName(QStringLiteral("Quintaro"));
    // Matches the installed desktop entry, so the desktop shows its icon and name.
    setDesktopFileName(QStringLiteral("org.quintaro.Quintaro"));
    InstallQtTranslations(QLocale::system());
    InstallAppearance();
}
