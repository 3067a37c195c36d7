; The installer as it was before it kept installs inside the user's profile
; (it took any folder, and ran the uninstaller it found in the one chosen),
; kept to check that later installers take over what it installed.
;
; The Windows installer: installs per user, with no administrator rights,
; into the user's own programs folder, with a Start-menu entry and an entry
; in the installed-programs list; the uninstaller removes all of it. /S runs
; either silently.
;
; makensis -DVERSION=1.0.0 -DPUBLISHER=... -DSTAGE=<folder with the program>
;          -DFILES=<files.nsh> -DICON=<quintaro.ico> -DOUTFILE=<setup.exe>
;          [-DSIGN=<command signing the file %1>] installer.nsi
; FILES lists the uninstaller's Delete and RMDir lines for what STAGE holds:
; the uninstaller removes what its own version installed and nothing else.
;
; Installing over an install (the registered one, or one found in the chosen
; folder) first runs that install's own uninstaller, so nothing the older
; version shipped stays behind, and a move to another folder leaves no
; orphan. Exit codes of the installer and of the uninstaller under /S:
;   0  done
;   1  cancelled (only shown interactively)
;   2  aborted while installing (a file could not be written)
;   3  the chosen folder holds other files than a Quintaro install
;   4  Quintaro is running from the install's folder
;   5  the previous install could not be removed
; With 3 and 4 nothing was changed.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
; A file that cannot be written fails the install rather than being skipped.
AllowSkipFiles off

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define APP "Quintaro"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define UNINSTALLER "desinstalar.exe"
!define EXIT_FOLDER_TAKEN 3
!define EXIT_RUNNING 4
!define EXIT_OLD_INSTALL 5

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

; The folder of the registered install, if any.
Var Registered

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

; $R0 = 1 if folder $R0 holds a Quintaro install.
Function HoldsQuintaro
    ${If} ${FileExists} "$R0\quintaro.exe"
    ${AndIf} ${FileExists} "$R0\${UNINSTALLER}"
        StrCpy $R0 1
    ${Else}
        StrCpy $R0 0
    ${EndIf}
FunctionEnd

; $R0 = 1 if $INSTDIR may receive the install: missing, empty, the
; registered install's or holding a Quintaro install. Empty means no entry at
; all: a subfolder, even an empty one, is something of the user's.
Function FolderIsFit
    StrCpy $R0 1
    ${IfNot} ${FileExists} "$INSTDIR\*.*"
        Return
    ${EndIf}
    ${If} $INSTDIR == $Registered
        Return
    ${EndIf}
    StrCpy $R0 $INSTDIR
    Call HoldsQuintaro
    ${If} $R0 == 1
        Return
    ${EndIf}
    ; Fit until an entry other than . and .. turns up.
    StrCpy $R0 1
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

Function .onInit
    ReadRegStr $Registered HKCU "${UNINSTALL_KEY}" "InstallLocation"
    !insertmacro FULL_PATH $Registered
    ${If} ${Silent}
        !insertmacro FULL_PATH $INSTDIR
        Call FolderIsFit
        ${If} $R0 != 1
            SetErrorLevel ${EXIT_FOLDER_TAKEN}
            Quit
        ${EndIf}
        StrCpy $R0 $INSTDIR
        Call WaitUntilClosed
        ${If} $Registered != ""
            StrCpy $R0 $Registered
            Call WaitUntilClosed
        ${EndIf}
    ${EndIf}
FunctionEnd

Function DirectoryLeave
    !insertmacro FULL_PATH $INSTDIR
    Call FolderIsFit
    ${If} $R0 != 1
        MessageBox MB_OK|MB_ICONEXCLAMATION \
            "A pasta $INSTDIR já contém outros arquivos.$\r$\nEscolha uma pasta nova, vazia ou a de uma instalação do ${APP}."
        Abort
    ${EndIf}
    StrCpy $R0 $INSTDIR
    Call WaitUntilClosed
    ${If} $Registered != ""
        StrCpy $R0 $Registered
        Call WaitUntilClosed
    ${EndIf}
FunctionEnd

; Runs the uninstaller of the install in $R0, in place, and waits for it;
; then removes what it cannot remove of itself.
Function RemoveInstall
    ${IfNot} ${FileExists} "$R0\${UNINSTALLER}"
        Return
    ${EndIf}
    DetailPrint "Removendo a versão anterior de $R0"
    ClearErrors
    ExecWait '"$R0\${UNINSTALLER}" /S _?=$R0' $R1
    ${If} ${Errors}
    ${OrIf} $R1 != 0
        MessageBox MB_OK|MB_ICONSTOP "Não foi possível remover a versão anterior de $R0." /SD IDOK
        SetErrorLevel ${EXIT_OLD_INSTALL}
        Quit
    ${EndIf}
    Delete "$R0\${UNINSTALLER}"
    RMDir "$R0"
FunctionEnd

Section "Quintaro"
    SetShellVarContext current
    ${If} $Registered != ""
        StrCpy $R0 $Registered
        Call RemoveInstall
    ${EndIf}
    ${If} $INSTDIR != $Registered
        StrCpy $R0 $INSTDIR
        Call RemoveInstall
    ${EndIf}

    SetOutPath "$INSTDIR"
    File /r "${STAGE}/*"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\quintaro.exe" "" "$INSTDIR\quintaro.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quintaro.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
    !insertmacro FULL_PATH $INSTDIR
    StrCpy $R0 $INSTDIR
    Call un.WaitUntilClosed
FunctionEnd

; Only what this version installed: a folder the user chose that held other
; files keeps them. The Start-menu entry and the installed-programs entry
; belong to the registered install; an uninstaller of another folder leaves
; them.
Section "Uninstall"
    SetShellVarContext current
    !include "${FILES}"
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
