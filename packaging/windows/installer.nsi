; The Windows installer: installs per user, with no administrator rights,
; into the user's own programs folder, with a Start-menu entry and an entry
; in the installed-programs list; the uninstaller removes all of it. /S runs
; either silently.
;
; makensis -DVERSION=1.0.0 -DPUBLISHER=... -DSTAGE=<folder with the program>
;          -DFILES=<files.nsh> -DLEFT=<left.nsh> -DICON=<quintaro.ico>
;          -DOUTFILE=<setup.exe> [-DSIGN=<command signing the file %1>] installer.nsi
; FILES lists the uninstaller's Delete and RMDir lines for what STAGE holds:
; the uninstaller removes what its own version installed and nothing else.
; LEFT checks, file by file, that each of them is gone.
;
; Installing over the registered install first runs that install's own
; uninstaller (the one its installed-programs entry names, and no other
; program), so nothing the older version shipped stays behind, and a move to
; another folder leaves no orphan. The folder must lie in the user's own
; profile, where no other user may write, and be missing, empty or the
; registered install's. Exit codes of the installer and of the uninstaller
; under /S:
;   0  done
;   1  cancelled (only shown interactively)
;   2  the installer: aborted while installing (a file could not be written);
;      the uninstaller: a file could not be removed (the install and its
;      entry stay, for the next try)
;   3  the chosen folder holds other files than the registered install
;   4  Quintaro is running from the install's folder
;   5  the previous install could not be removed
;   6  the chosen folder lies outside the user's profile
;   7  a newer version is installed (/DOWNGRADE installs this one over it)
; With 3, 4, 6 and 7 nothing was changed.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
; A file that cannot be written fails the install rather than being skipped.
AllowSkipFiles off

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"

!define APP "Quintaro"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define UNINSTALLER "desinstalar.exe"
!define EXIT_FOLDER_TAKEN 3
!define EXIT_RUNNING 4
!define EXIT_OLD_INSTALL 5
!define EXIT_OUTSIDE_PROFILE 6
!define EXIT_NEWER_INSTALLED 7
!define EXIT_FILES_LEFT 2

!ifdef SIGN
    !finalize '${SIGN}'
    !uninstfinalize '${SIGN}'
!endif

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1046 "ProductName" "${APP}"
VIAddVersionKey /LANG=1046 "FileDescription" "Instalador do ${APP}"
VIAddVersionKey /LANG=1046 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1046 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1046 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1046 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\quintaro.exe"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

; The folder of the registered install, if any, and its version.
Var Registered
Var RegisteredVersion
; Set by the uninstaller when a file it installed is still there.
Var Left

; A folder's full name, to compare with another; one that does not exist
; has none and stays as written.
!macro FULL_PATH VAR
    GetFullPathName $R9 ${VAR}
    ${If} $R9 != ""
        StrCpy ${VAR} $R9
    ${EndIf}
!macroend

; Shared by the installer and the uninstaller (un. prefix).
!macro QUINTARO_FUNCTIONS UN
    ; Is Quintaro running from folder $R0? $R1 = 1 if so. A running program's
    ; file cannot be opened for writing.
    Function ${UN}IsRunning
        StrCpy $R1 0
        ${If} ${FileExists} "$R0\quintaro.exe"
            ClearErrors
            FileOpen $R2 "$R0\quintaro.exe" a
            ${If} ${Errors}
                StrCpy $R1 1
            ${Else}
                FileClose $R2
            ${EndIf}
        ${EndIf}
    FunctionEnd

    ; Waits until Quintaro no longer runs from $R0: asks interactively,
    ; fails at once under /S.
    Function ${UN}WaitUntilClosed
    retry:
        Call ${UN}IsRunning
        ${If} $R1 == 0
            Return
        ${EndIf}
        ${If} ${Silent}
            SetErrorLevel ${EXIT_RUNNING}
            Quit
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "O ${APP} está aberto a partir de $R0.$\r$\nFeche-o e clique em Repetir." IDRETRY retry
        SetErrorLevel 1
        Quit
    FunctionEnd
!macroend
!insertmacro QUINTARO_FUNCTIONS ""
!insertmacro QUINTARO_FUNCTIONS "un."

; $R0 = 1 if $INSTDIR lies in the user's own profile (or the local
; application data, should that be elsewhere), where other users may not
; write: anyone who can write to the program's folder can replace its DLLs.
; A folder made under C:\ or another drive's root inherits Modify for every
; user of the machine.
Function FolderIsPrivate
    StrCpy $R0 0
    ; Its full name holds no "..": the prefix below is then the folder's own.
    ${WordFind} "$INSTDIR\" "\..\" "E*" $R1
    ${IfNot} ${Errors}
        Return
    ${EndIf}
    ${ForEach} $R1 0 1 + 1
        ${If} $R1 == 0
            StrCpy $R2 "$PROFILE\"
        ${Else}
            StrCpy $R2 "$LOCALAPPDATA\"
        ${EndIf}
        StrLen $R3 $R2
        StrCpy $R4 $INSTDIR $R3
        ${If} $R4 == $R2
            StrCpy $R0 1
            Return
        ${EndIf}
    ${Next}
FunctionEnd

; $R0 = 1 if $INSTDIR may receive the install: missing, empty or the
; registered install's; 0 if it holds anything else. Empty means no entry at
; all: a subfolder, even an empty one, is something of the user's. A folder
; holding a program and an uninstaller of that name is no install of ours
; unless the entry names it: no program found there is run.
Function FolderIsFit
    StrCpy $R0 1
    ${IfNot} ${FileExists} "$INSTDIR\*.*"
        Return
    ${EndIf}
    ${If} $INSTDIR == $Registered
        Return
    ${EndIf}
    ; Fit until an entry other than . and .. turns up.
    FindFirst $R1 $R2 "$INSTDIR\*.*"
    ${DoUntil} $R2 == ""
        ${If} $R2 != "."
        ${AndIf} $R2 != ".."
            StrCpy $R0 0
            ${Break}
        ${EndIf}
        FindNext $R1 $R2
    ${Loop}
    FindClose $R1
FunctionEnd

; Quits with the folder's exit code, or its message on the folder page
; (then Abort keeps the page), unless $INSTDIR may receive the install.
Function CheckFolder
    Call FolderIsPrivate
    ${If} $R0 != 1
        ${IfNot} ${Silent}
            MessageBox MB_OK|MB_ICONEXCLAMATION \
                "A pasta $INSTDIR fica fora da sua pasta de usuário, onde outros usuários podem gravar.$\r$\nEscolha uma pasta dentro de $PROFILE."
            Abort
        ${EndIf}
        SetErrorLevel ${EXIT_OUTSIDE_PROFILE}
        Quit
    ${EndIf}
    Call FolderIsFit
    ${If} $R0 != 1
        ${IfNot} ${Silent}
            MessageBox MB_OK|MB_ICONEXCLAMATION \
                "A pasta $INSTDIR já contém outros arquivos.$\r$\nEscolha uma pasta nova, vazia ou a da instalação do ${APP}."
            Abort
        ${EndIf}
        SetErrorLevel ${EXIT_FOLDER_TAKEN}
        Quit
    ${EndIf}
    StrCpy $R0 $INSTDIR
    Call WaitUntilClosed
    ${If} $Registered != ""
        StrCpy $R0 $Registered
        Call WaitUntilClosed
    ${EndIf}
FunctionEnd

Function .onInit
    ; The registered install is the one whose entry names its own folder's
    ; uninstaller, as this installer writes it; any other entry is not ours.
    ReadRegStr $Registered HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "UninstallString"
    ${If} $R0 != '"$Registered\${UNINSTALLER}"'
        StrCpy $Registered ""
    ${EndIf}
    !insertmacro FULL_PATH $Registered
    ${If} $Registered != ""
        ReadRegStr $RegisteredVersion HKCU "${UNINSTALL_KEY}" "DisplayVersion"
    ${EndIf}
    ; An older version over a newer one only when asked for.
    ${VersionCompare} "$RegisteredVersion" "${VERSION}" $R0
    ${GetParameters} $R1
    ClearErrors
    ${GetOptions} $R1 "/DOWNGRADE" $R2
    ${If} $R0 == 1
    ${AndIf} ${Errors}
        MessageBox MB_OK|MB_ICONEXCLAMATION \
            "Uma versão mais nova do ${APP} ($RegisteredVersion) já está instalada. Desinstale-a antes de instalar esta (${VERSION})." /SD IDOK
        SetErrorLevel ${EXIT_NEWER_INSTALLED}
        Quit
    ${EndIf}
    ${If} ${Silent}
        !insertmacro FULL_PATH $INSTDIR
        Call CheckFolder
    ${EndIf}
FunctionEnd

Function DirectoryLeave
    !insertmacro FULL_PATH $INSTDIR
    Call CheckFolder
FunctionEnd

; Runs the registered install's uninstaller in place, and waits for it;
; then removes what it cannot remove of itself.
Function RemoveRegistered
    ${IfNot} ${FileExists} "$Registered\${UNINSTALLER}"
        Return
    ${EndIf}
    DetailPrint "Removendo a versão anterior de $Registered"
    ClearErrors
    ExecWait '"$Registered\${UNINSTALLER}" /S _?=$Registered' $R1
    ${If} ${Errors}
    ${OrIf} $R1 != 0
        MessageBox MB_OK|MB_ICONSTOP "Não foi possível remover a versão anterior de $Registered." /SD IDOK
        SetErrorLevel ${EXIT_OLD_INSTALL}
        Quit
    ${EndIf}
    Delete "$Registered\${UNINSTALLER}"
    RMDir "$Registered"
FunctionEnd

Section "Quintaro"
    SetShellVarContext current
    ${If} $Registered != ""
        Call RemoveRegistered
    ${EndIf}

    ; The uninstaller and the entry first: an install that stops midway (a
    ; file that cannot be written) is then the registered one, which the
    ; next install takes over and its uninstaller removes.
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quintaro.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

    File /r "${STAGE}/*"
    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\quintaro.exe" "" "$INSTDIR\quintaro.exe" 0
SectionEnd

Function un.onInit
    !insertmacro FULL_PATH $INSTDIR
    StrCpy $R0 $INSTDIR
    Call un.WaitUntilClosed
FunctionEnd

; A file of the list still there once its Delete ran.
!macro LEFT_IF_THERE FILE
    ${If} ${FileExists} "${FILE}"
        DetailPrint "Não foi possível remover ${FILE}"
        StrCpy $Left 1
    ${EndIf}
!macroend

; Only what this version installed: a folder the user chose that held other
; files keeps them. The Start-menu entry and the installed-programs entry
; belong to the registered install; an uninstaller of another folder leaves
; them. Every file is checked: one that could not be removed (held open by
; another program) keeps the uninstaller and the entry, and the exit code
; says so, so that the uninstall can be run again.
Section "Uninstall"
    SetShellVarContext current
    StrCpy $Left 0
    !include "${FILES}"
    !include "${LEFT}"
    ${If} $Left == 1
        MessageBox MB_OK|MB_ICONSTOP \
            "Não foi possível remover todos os arquivos de $INSTDIR.$\r$\nFeche o programa que os usa e desinstale de novo." /SD IDOK
        SetErrorLevel ${EXIT_FILES_LEFT}
        Return
    ${EndIf}
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"
    ; The installer may have made the user's programs folder; kept if not empty.
    RMDir "$LOCALAPPDATA\Programs"
    ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    !insertmacro FULL_PATH $R0
    ${If} $R0 == $INSTDIR
        Delete "$SMPROGRAMS\${APP}.lnk"
        DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${EndIf}
SectionEnd
