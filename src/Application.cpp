#include "Application.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <QLocale>
#include <QString>

#include "Appearance.h"
#include "ApplicationIcon.h"
#include "QtTranslations.h"

namespace detail {

ProgramNameOnly::ProgramNameOnly(const char* program) : name(program ? program : "quintaro")
{
    argv[0] = name.data();
}

}  // namespace detail

namespace {

// Qt presents a plain widget to assistive technology as a pane ("filler"),
// even as a top-level window; a screen reader expects a window ("frame").
QAccessibleInterface* MainWindowAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String("TfrmMain") || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

}  // namespace

QuintaroApplication::QuintaroApplication(int argc, char* argv[])
    : ProgramNameOnly(argc > 0 ? argv[0] : nullptr), QApplication(ProgramNameOnly::argc, ProgramNameOnly::argv)
{
    detail::RepinQtPaths();
    // The name that screen readers announce, that the platform adds to window
    // titles (the confirmation box has no title of its own) and that X11
    // gives as the window class; by default it would be the file's name.
    setApplicationName(QStringLiteral("Quintaro"));
    // Matches the installed desktop entry, so the desktop shows its icon and name.
    setDesktopFileName(QStringLiteral(QUINTARO_APP_ID));
    InstallQtTranslations(QLocale::system());
    InstallAppearance();
    setWindowIcon(ApplicationIcon());
    QAccessible::installFactory(MainWindowAccessible);
}
