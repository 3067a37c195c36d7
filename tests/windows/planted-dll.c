/* A DLL planted beside a program, under the name of a system DLL that the
 * program imports or loads: when Windows loads it, it writes <its own file
 * name>.loaded beside itself, and so shows that it was taken instead of the
 * system's. It exports nothing: whatever the program would call in it is
 * missing, so only its loading is shown, not the program's work after it. */
#include <windows.h>
#include <wchar.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved)
{
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length + 8 > MAX_PATH)
        return TRUE;
    wcscpy(path + length, L".loaded");
    HANDLE mark = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (mark != INVALID_HANDLE_VALUE)
        CloseHandle(mark);
    return TRUE;
}
