// Where Windows looks for a DLL that the program, Qt or Windows itself loads
// by name once the program runs, fixed first thing at start.
#pragma once

namespace detail {

// Windows looks for a DLL loaded by name in the program's folder first, then
// in the system's. Under a name that Windows does not keep among its known
// DLLs (WTSAPI32.dll, d3d9.dll, which the platform plug-in imports), a file
// put beside the program would then run in it. From here on such a DLL comes
// from the system folder alone. What the loader resolves before the program
// runs (the program's own imports and theirs) it still looks for in the
// program's folder first: the program's own DLLs are found there, and the
// folder must be one that only its owner may write to. Qt loads its
// plug-ins by their full paths, and their imports of the program's DLLs are
// those already loaded, so nothing of the program's own is looked for by
// name. Nothing happens elsewhere than on Windows.
struct SystemDllSearch {
    SystemDllSearch();
};

}  // namespace detail
