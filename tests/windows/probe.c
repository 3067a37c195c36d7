/* Another program, as the installer's tests under Wine need one:
 *   probe hold <file> <held> <release>
 *       opens <file> as a program using it would (others may read it, not
 *       write or delete it), writes <held>, and keeps it open until
 *       <release> exists (ten minutes at most);
 *   probe [anything else]
 *       a program planted where an installer might run it: it writes its
 *       command line to ran.txt beside itself, and so shows that it ran. */
#include <windows.h>
#include <wchar.h>

static void touch(const wchar_t* path)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

static int hold(const wchar_t* path, const wchar_t* held, const wchar_t* release)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    touch(held);
    for (int tick = 0; tick < 6000 && GetFileAttributesW(release) == INVALID_FILE_ATTRIBUTES; ++tick)
        Sleep(100);
    CloseHandle(file);
    return 0;
}

static int planted(void)
{
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
    wchar_t* slash = wcsrchr(path, L'\\');
    if (length == 0 || length == MAX_PATH || !slash || (size_t)(slash + 1 - path) + 8 > MAX_PATH)
        return 2;
    wcscpy(slash + 1, L"ran.txt");
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    const wchar_t* line = GetCommandLineW();
    DWORD written;
    WriteFile(file, line, (DWORD)(wcslen(line) * sizeof(wchar_t)), &written, NULL);
    CloseHandle(file);
    return 0;
}

int wmain(int argc, wchar_t** argv)
{
    if (argc == 5 && wcscmp(argv[1], L"hold") == 0)
        return hold(argv[2], argv[3], argv[4]);
    return planted();
}
