/* Prints the 8.3 short name that Windows (here Wine) gives an existing
 * path, in UTF-8, for the installer's tests:
 *   short-path <path>
 * Ends with 1 if there is none. */
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    wchar_t path[MAX_PATH];
    char utf8[4 * MAX_PATH];
    if (argc != 2)
        return 2;
    DWORD length = GetShortPathNameW(argv[1], path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 1;
    int bytes = WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8, sizeof utf8, NULL, NULL);
    if (bytes == 0)
        return 1;
    DWORD written;
    return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8, (DWORD)bytes - 1, &written, NULL) ? 0 : 1;
}
