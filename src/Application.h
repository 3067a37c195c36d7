// The application object, set up as the program runs it.
#pragma once

#include <QApplication>

#include <string>

#include "PinnedQtPaths.h"

namespace detail {

// What Qt is shown of the command line: the program's name alone. Kept in a
// base so that it outlives the QApplication, which holds on to it.
struct ProgramNameOnly {
    explicit ProgramNameOnly(const char* program);

    std::string name;
    int argc = 1;
    char* argv[2] = {nullptr, nullptr};
};

}  // namespace detail

// The program takes no command line. Qt acts on options among the arguments
// it is given (-stylesheet reads a file, -reverse mirrors the form, -style,
// -platform, -qwindowgeometry), so it is given none; the environment
// variables it reads stay in force, as they are how a desktop sets scaling
// and themes. Also names the application, loads Qt's translations for the
// system's language, installs the form's appearance and gives every window
// the program's icon: all that start-up does before the window, so that the
// tests, which run in this same object, see what a user sees. On Windows,
// Qt takes its plug-ins from the program's folder alone (PinnedQtPaths.h),
// set before QApplication loads the first of them.
class QuintaroApplication : private detail::ProgramNameOnly, private detail::PinnedQtPaths, public QApplication {
public:
    QuintaroApplication(int argc, char* argv[]);
};
