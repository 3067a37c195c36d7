; The Windows installer: installs per user, with no administrator rights,
; into the user's own programs folder, with a Start-menu entry and an entry
; in the installed-programs list; the uninstaller removes all of it. /S runs
; either silently.
;
; makensis -DVERSION=1.0.0 -DPUBLISHER=... -DSTAGE=<folder with the program>
;          -DFILES=<files.nsh> -DLEFT=<left.nsh> -DLONGEST=<length>
;          -DICON=<quintaro.ico> -DOUTFILE=<setup.exe>
;          [-DSIGN=<command signing the file %1>] installer.nsi
; FILES lists the uninstaller's Delete and RMDir lines for what STAGE holds:
; the uninstaller removes what its own version installed and nothing else.
; LEFT checks, file by file, that each of them is gone. LONGEST is the
; length of the longest name of STAGE's files, with their subfolders.
;
; Installing over the registered install first runs that install's own
; uninstaller (the one its installed-programs entry names, and no other
; program), so nothing the older version shipped stays behind, and a move to
; another folder leaves no orphan. An install that an older release made
; outside the user's profile is not run from: its entry and Start-menu entry
; are taken over and its folder is left, as it is. The folder must lie in
; the user's own profile, where no other user may write, and be missing,
; empty (but for a leftover of this installer's uninstaller) or the
; registered install's. One setup runs at a time. Exit codes of the
; installer and of the uninstaller under /S:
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
;   8  the chosen folder's name is too long for the files the install holds
;   9  /D= is not as the installer reads it (quoted, not the last argument,
;      not an absolute folder)
;   1618  another setup of Quintaro is running (as msiexec's code)
; With 3, 4, 6, 7, 8, 9 and 1618 nothing was changed.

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
!define EXIT_NAME_TOO_LONG 8
!define EXIT_FOLDER_ARGUMENT 9
!define EXIT_ANOTHER_SETUP 1618
!define EXIT_FILES_LEFT 2
; Windows starts no program and loads no DLL whose full name, with its
; terminating null, is longer than this.
!define MAX_PATH 260
; How long a second setup waits for the first to end, in milliseconds.
!define SETUP_WAIT 10000
; Held by the setup that runs; per session, as the install is per user.
!define SETUP_MUTEX "Local\Quintaro-setup"

!ifdef SIGN
    !finalize '${SIGN}'
    !uninstfinalize '${SIGN}'
!endif

Name "${APP}"
OutFile "${OUTFILE}"
; The registered install's folder, when there is one, is set in .onInit:
; only an install of ours inside the profile is offered.
InstallDir "$LOCALAPPDATA\Programs\${APP}"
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
; The folder of an install of ours outside the profile, taken over.
Var LeftOutside
; Set by the uninstaller when a file it installed is still there.
Var Left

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

    ; Folder $R0 under its one canonical name, in $R0, so that names can be
    ; compared: "." and ".." resolved (GetFullPathNameW), and the part that
    ; exists under its long names, not an 8.3 alias (GetLongPathNameW; a
    ; part not made yet has no alias). Left as written if Windows cannot
    ; name it. Uses $R1 to $R5.
    Function ${UN}Canonical
        System::Call 'kernel32::GetFullPathNameW(w R0, i ${NSIS_MAX_STRLEN}, w .R1, p 0) i .R2'
        ${If} $R2 == 0
        ${OrIf} $R2 >= ${NSIS_MAX_STRLEN}
            Return
        ${EndIf}
        ; $R1: the part still to look up; $R3: the rest, not there yet.
        StrCpy $R3 ""
        ${Do}
            System::Call 'kernel32::GetLongPathNameW(w R1, w .R2, i ${NSIS_MAX_STRLEN}) i .R4'
            ${If} $R4 > 0
            ${AndIf} $R4 < ${NSIS_MAX_STRLEN}
                StrCpy $R1 $R2
                ${Break}
            ${EndIf}
            ; Its last part moves to the rest; a root that Windows cannot
            ; look up stays as written.
            StrLen $R4 $R1
            ${Do}
                IntOp $R4 $R4 - 1
                ${If} $R4 <= 2
                    ${Break}
                ${EndIf}
                StrCpy $R5 $R1 1 $R4
            ${LoopUntil} $R5 == "\"
            ${If} $R4 <= 2
                ${Break}
            ${EndIf}
            StrCpy $R5 $R1 "" $R4
            StrCpy $R3 "$R5$R3"
            StrCpy $R1 $R1 $R4
        ${Loop}
        StrCpy $R0 "$R1$R3"
        ; A folder's name ends without a backslash (but a drive's root).
        StrLen $R4 $R0
        IntOp $R4 $R4 - 1
        StrCpy $R5 $R0 1 $R4
        ${If} $R5 == "\"
        ${AndIf} $R4 > 2
            StrCpy $R0 $R0 $R4
        ${EndIf}
    FunctionEnd
!macroend
!insertmacro QUINTARO_FUNCTIONS ""
!insertmacro QUINTARO_FUNCTIONS "un."

; $R0 = 1 if folder $R0 (canonical) lies in the user's own profile (or the
; local application data, should that be elsewhere), where other users may
; not write: anyone who can write to the program's folder can replace its
; DLLs. A folder made under C:\ or another drive's root inherits Modify for
; every user of the machine. Uses $R1 to $R6.
Function FolderIsPrivate
    StrCpy $R6 $R0
    StrCpy $R0 0
    ; Its name holds no "..": the prefix below is then the folder's own.
    ${WordFind} "$R6\" "\..\" "E*" $R1
    ${IfNot} ${Errors}
        Return
    ${EndIf}
    ${ForEach} $R1 0 1 + 1
        Push $R1
        ${If} $R1 == 0
            StrCpy $R0 $PROFILE
        ${Else}
            StrCpy $R0 $LOCALAPPDATA
        ${EndIf}
        Call Canonical
        StrCpy $R2 "$R0\"
        Pop $R1
        StrLen $R3 $R2
        StrCpy $R4 "$R6\" $R3
        ${If} $R4 == $R2
            StrCpy $R0 1
            Return
        ${EndIf}
    ${Next}
    StrCpy $R0 0
FunctionEnd

; $R0 = 1 if file $R0 is an uninstaller of this product, as its version
; block says (read, never run). Uses $R1 to $R5.
Function IsOurUninstaller
    StrCpy $R5 $R0
    StrCpy $R0 0
    System::Call 'version::GetFileVersionInfoSizeW(w R5, p 0) i .R1'
    ${If} $R1 <= 0
        Return
    ${EndIf}
    System::Alloc $R1
    Pop $R2
    System::Call 'version::GetFileVersionInfoW(w R5, i 0, i R1, p R2) i .R3'
    ${If} $R3 != 0
        ; The block's language and code page name its strings.
        System::Call 'version::VerQueryValueW(p R2, w "\VarFileInfo\Translation", *p .R3, *i .R4) i .R1'
        ${If} $R1 != 0
        ${AndIf} $R4 >= 4
            System::Call '*$R3(&i2 .R3, &i2 .R4)'
            IntFmt $R3 "%04x" $R3
            IntFmt $R4 "%04x" $R4
            System::Call 'version::VerQueryValueW(p R2, w "\StringFileInfo\$R3$R4\ProductName", *p .R3, *i .R4) i .R1'
            ${If} $R1 != 0
            ${AndIf} $R4 > 0
                System::Call '*$R3(&w$R4 .R3)'
                ${If} $R3 S== "${APP}"
                    StrCpy $R0 1
                ${EndIf}
            ${EndIf}
        ${EndIf}
    ${EndIf}
    System::Free $R2
FunctionEnd

; $R0 = 1 if $INSTDIR may receive the install: missing, empty or the
; registered install's; 0 if it holds anything else. Empty means no entry at
; all but desktop.ini (Explorer's) and this product's uninstaller, which an
; uninstall run in place (_?=) leaves: a subfolder, even an empty one, is
; something of the user's. A folder holding a program and an uninstaller of
; that name is no install of ours unless the entry names it: no program
; found there is run.
Function FolderIsFit
    StrCpy $R0 1
    ${IfNot} ${FileExists} "$INSTDIR\*.*"
        Return
    ${EndIf}
    ${If} $INSTDIR == $Registered
        Return
    ${EndIf}
    ; Fit until an entry of another kind turns up.
    FindFirst $R6 $R7 "$INSTDIR\*.*"
    ${DoUntil} $R7 == ""
        ${If} $R7 == "."
        ${OrIf} $R7 == ".."
        ${ElseIf} ${FileExists} "$INSTDIR\$R7\*.*"
            StrCpy $R0 0
        ${ElseIf} $R7 == "desktop.ini"
        ${ElseIf} $R7 == "${UNINSTALLER}"
            StrCpy $R0 "$INSTDIR\$R7"
            Call IsOurUninstaller
        ${Else}
            StrCpy $R0 0
        ${EndIf}
        ${If} $R0 == 0
            ${Break}
        ${EndIf}
        FindNext $R6 $R7
    ${Loop}
    FindClose $R6
FunctionEnd

; Quits with the folder's exit code, or its message on the folder page
; (then Abort keeps the page), unless $INSTDIR may receive the install.
; $INSTDIR is made canonical first: the rules apply to the folder, not to
; one way of writing it.
Function CheckFolder
    StrCpy $R0 $INSTDIR
    Call Canonical
    StrCpy $INSTDIR $R0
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
    ; The folder, a backslash and the longest name under it, the
    ; uninstaller's too.
    StrLen $R2 "${UNINSTALLER}"
    ${If} $R2 < ${LONGEST}
        StrCpy $R2 ${LONGEST}
    ${EndIf}
    StrLen $R0 $INSTDIR
    IntOp $R0 $R0 + $R2
    IntOp $R1 ${MAX_PATH} - 2
    ${If} $R0 > $R1
        ${IfNot} ${Silent}
            IntOp $R1 $R1 - $R2
            MessageBox MB_OK|MB_ICONEXCLAMATION \
                "O nome da pasta $INSTDIR é longo demais: o Windows não abriria o ${APP} instalado nela.$\r$\nEscolha uma pasta de até $R1 caracteres."
            Abort
        ${EndIf}
        SetErrorLevel ${EXIT_NAME_TOO_LONG}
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

; Quits with its own exit code unless /D=, if given, is as NSIS reads it:
; the last argument, unquoted, in capitals, an absolute folder. NSIS takes
; it only so, and otherwise installs elsewhere without a word. It ends
; $CMDLINE where it finds " /D="; the process's own command line still
; holds what followed. $R0 = 1 if a /D= was taken.
Function CheckFolderArgument
    System::Call 'kernel32::GetCommandLineW() w .R1'
    StrLen $R2 $CMDLINE
    StrCpy $R1 $R1 "" $R2
    StrCpy $R0 0
    ; One it did not take: quoted, in lower case, within another argument.
    ${WordFind} "$CMDLINE" "/D=" "E*" $R2
    ${If} ${Errors}
        ${If} $R1 == ""
            Return
        ${EndIf}
        ; What NSIS took, as it trims it; the folder it took it for must be
        ; that (a name it cannot take, or one holding a quote or a slash as
        ; another switch after it, is replaced or changed).
        StrCpy $R2 $R1 4
        ${If} $R2 S== " /D="
            StrCpy $R1 $R1 "" 4
            ${Do}
                StrCpy $R2 $R1 1 -1
                ${If} $R2 != " "
                ${AndIf} $R2 != "\"
                    ${Break}
                ${EndIf}
                StrCpy $R1 $R1 -1
            ${Loop}
            ${If} $R1 S== $INSTDIR
                StrCpy $R0 1
                Return
            ${EndIf}
        ${EndIf}
    ${EndIf}
    MessageBox MB_OK|MB_ICONEXCLAMATION \
        "A pasta não pôde ser lida da linha de comando: /D= vem por último, sem aspas, com o caminho completo da pasta (/D=C:\...\${APP})." /SD IDOK
    SetErrorLevel ${EXIT_FOLDER_ARGUMENT}
    Quit
FunctionEnd

; Waits up to SETUP_WAIT for another setup of this product to end; quits if
; it does not. The mutex is held until this setup ends (Windows releases it
; with the process), so that two setups never check and write one folder at
; the same time.
Function OneSetupAtATime
    System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${SETUP_MUTEX}") p .R0'
    ${If} $R0 P<> 0
        ; Signalled (0), or left by a setup that ended without releasing it (128).
        System::Call 'kernel32::WaitForSingleObject(p R0, i ${SETUP_WAIT}) i .R1'
        ${If} $R1 == 0
        ${OrIf} $R1 == 128
            Return
        ${EndIf}
    ${EndIf}
    MessageBox MB_OK|MB_ICONEXCLAMATION \
        "Outra instalação do ${APP} está em andamento. Espere que termine e tente de novo." /SD IDOK
    SetErrorLevel ${EXIT_ANOTHER_SETUP}
    Quit
FunctionEnd

Function .onInit
    Call CheckFolderArgument
    StrCpy $R8 $R0
    Call OneSetupAtATime
    ; The registered install is the one whose entry names its own folder's
    ; uninstaller, as this installer and its earlier releases write it; any
    ; other entry is not ours.
    ReadRegStr $Registered HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $R0 HKCU "${UNINSTALL_KEY}" "UninstallString"
    ${If} $R0 != '"$Registered\${UNINSTALLER}"'
    ${AndIf} $R0 != '"$Registered\${UNINSTALLER}" _?=$Registered'
        StrCpy $Registered ""
    ${EndIf}
    ${If} $Registered != ""
        ReadRegStr $RegisteredVersion HKCU "${UNINSTALL_KEY}" "DisplayVersion"
        StrCpy $R0 $Registered
        Call Canonical
        StrCpy $Registered $R0
        ; One that an earlier release put outside the profile: another user
        ; may have changed its files, so nothing there is run.
        Call FolderIsPrivate
        ${If} $R0 != 1
            StrCpy $LeftOutside $Registered
            StrCpy $Registered ""
        ${EndIf}
    ${EndIf}
    ${If} $R8 != 1
    ${AndIf} $Registered != ""
        StrCpy $INSTDIR $Registered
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
        Call CheckFolder
    ${EndIf}
FunctionEnd

Function DirectoryLeave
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

; The entry and the Start-menu entry of an install outside the profile
; become this one's; its folder stays as it is, for IT to delete.
Function TakeOverLeftOutside
    DetailPrint "A versão anterior em $LeftOutside fica fora da sua pasta de usuário: nada dela foi executado, e a pasta fica."
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    Delete "$SMPROGRAMS\${APP}.lnk"
FunctionEnd

Section "Quintaro"
    SetShellVarContext current
    ${If} $Registered != ""
        Call RemoveRegistered
    ${EndIf}
    ${If} $LeftOutside != ""
        Call TakeOverLeftOutside
    ${EndIf}

    ; The uninstaller and the entry first: an install that stops midway (a
    ; file that cannot be written) is then the registered one, which the
    ; next install takes over and its uninstaller removes. Its commands run
    ; the uninstaller in place (_?=), so that they end with the uninstall's
    ; own exit code: without it, the uninstaller starts a copy of itself and
    ; returns 0 at once.
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quintaro.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" _?=$INSTDIR'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S _?=$INSTDIR'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

    File /r "${STAGE}/*"
    CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\quintaro.exe" "" "$INSTDIR\quintaro.exe" 0
    ${If} $LeftOutside != ""
        MessageBox MB_OK|MB_ICONINFORMATION \
            "A versão anterior do ${APP} estava em $LeftOutside, fora da sua pasta de usuário, onde outros usuários podem gravar: nada dela foi executado. Ela não aparece mais entre os programas instalados, mas a pasta continua no disco: peça ao suporte que a apague." /SD IDOK
    ${EndIf}
SectionEnd

Function un.onInit
    StrCpy $R0 $INSTDIR
    Call un.Canonical
    StrCpy $INSTDIR $R0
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
    Call un.Canonical
    ${If} $R0 == $INSTDIR
        Delete "$SMPROGRAMS\${APP}.lnk"
        DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ${EndIf}
SectionEnd
