/* Runs a command line as a deployment tool runs one, for the installer's
 * tests under Wine:
 *   run-command "<command line>"
 * hands its one argument to CreateProcessW whole, as written (no shell, no
 * quoting of its own: Wine would quote each argument anew), waits for that
 * process and prints its exit code, whole (Wine hands on only its low 8
 * bits). Ends with 0 once it printed it, 255 if it could not start the line. */
#include <windows.h>
#include <stdio.h>
#include <wchar.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 255;
    STARTUPINFOW startup = {sizeof startup};
    PROCESS_INFORMATION process;
    /* CreateProcessW may write into the line it is given. */
    wchar_t* line = _wcsdup(argv[1]);
    if (!line || !CreateProcessW(NULL, line, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return 255;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status;
    if (!GetExitCodeProcess(process.hProcess, &status))
        return 255;
    printf("%lu\n", (unsigned long)status);
    return 0;
}
