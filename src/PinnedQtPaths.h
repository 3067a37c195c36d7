// Where Qt looks for its plug-ins, fixed before the application object
// exists.
#pragma once

namespace detail {

// On Windows, Qt would take plug-ins (DLLs that it loads into the program)
// from folders that the environment names (QT_PLUGIN_PATH,
// QT_QPA_PLATFORM_PLUGIN_PATH), that a qt.conf beside the program names, or
// that a folder above it names by looking like a Qt install (lib\, plugins\).
// Another product's installer, or another user who can write there, would
// then run its code in Quintaro; and QT_QPA_PLATFORM, set machine-wide by
// another tool, would name a platform plug-in that is not shipped, and Qt
// would stop at start. There the plug-ins come from the program's own folder
// alone, the platform is its own (windows, the options given to it kept),
// and Qt's other folders follow from it (the qt.conf built into the
// program). On Linux the program uses the system's Qt, whose folders only
// the administrator can change, and QT_PLUGIN_PATH is the user's own setting
// for the user's own session (a theme, an input method): it stays in force
// there.
struct PinnedQtPaths {
    PinnedQtPaths();
};

// After the application object is made: the same folder alone again, as
// making it adds folders of its own to the list.
void RepinQtPaths();

}  // namespace detail
