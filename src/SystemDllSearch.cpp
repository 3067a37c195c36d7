/*
 * On Windows, constructing the object narrows DLL search process-wide, even after its destruction.
 */
#include "SystemDllSearch.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace detail {

SystemDllSearch::SystemDllSearch()
{
#ifdef Q_OS_WIN
    SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
#endif
}

}  // namespace detail
