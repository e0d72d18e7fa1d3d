; The Polish installer of the game: for the current user alone, into
; %LOCALAPPDATA%\Programs\Trebulon, without administrator rights. make_package.sh
; compiles it with the version, the folder laid out as the zip has it, the lists of
; its files (to install and to remove), the icon and the output file defined.
; /S installs and uninstalls silently; a new version installs over the old.

; A 64-bit installer for a 64-bit game: it runs wherever the game does (and under a
; Wine without 32-bit support).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Trebulon"
!define PUBLISHER "Twórcy gry Trebulon"

Name "Trebulon ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Trebulon"
; A later version finds the folder the first one was installed into.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Trebulon ${VERSION}"
VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1045 "ProductName" "Trebulon"
VIAddVersionKey /LANG=1045 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1045 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1045 "FileDescription" "Instalator gry Trebulon"
VIAddVersionKey /LANG=1045 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1045 "LegalCopyright" "© 2026 twórcy gry Trebulon"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\trebulon.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Uruchom grę Trebulon"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\CZYTAJ.txt"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Pokaż plik CZYTAJ.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_COMPONENTSPAGE_TEXT_TOP "Program zostanie usunięty. Zapisane gry i historia haseł (w %LOCALAPPDATA%\Trebulon) zostaną, chyba że zaznaczysz ich usunięcie."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Polish"

; The installer and the uninstaller run as the user: their folders are the user's.
Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Trebulon" section_game
  SectionIn RO
  ; An older version is uninstalled first, silently (which keeps the player's state), by
  ; its own uninstaller: it knows its files, so nothing that this version dropped stays.
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    InitPluginsDir
    CopyFiles /SILENT "$INSTDIR\uninstall.exe" "$PLUGINSDIR\old-uninstall.exe"
    ExecWait '"$PLUGINSDIR\old-uninstall.exe" /S _?=$INSTDIR'
  ${EndIf}
  !include "${INSTALL_FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The same three actions as the menu entry on Linux.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Trebulon.lnk" "$INSTDIR\trebulon.exe" "" "$INSTDIR\trebulon.exe" 0
  CreateShortcut "$SMPROGRAMS\Trebulon - gra z komputerem.lnk" "$INSTDIR\trebulon.exe" \
    "--computer 2,3" "$INSTDIR\trebulon.exe" 0
  CreateShortcut "$SMPROGRAMS\Trebulon - gra z telefonami.lnk" "$INSTDIR\trebulon.exe" \
    "--phones" "$INSTDIR\trebulon.exe" 0

  ; Windows' list of installed programs, for this user.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Trebulon"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\trebulon.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Skrót na pulpicie" section_desktop
  CreateShortcut "$DESKTOP\Trebulon.lnk" "$INSTDIR\trebulon.exe" "" "$INSTDIR\trebulon.exe" 0
SectionEnd

Section "un.Trebulon" un_section_game
  SectionIn RO
  !include "${UNINSTALL_FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Trebulon.lnk"
  Delete "$SMPROGRAMS\Trebulon - gra z komputerem.lnk"
  Delete "$SMPROGRAMS\Trebulon - gra z telefonami.lnk"
  Delete "$DESKTOP\Trebulon.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; Left unticked, so that the player's kept game and played phrases outlive the program,
; as they do a silent uninstall.
Section /o "un.Usuń też zapisane gry i historię haseł" un_section_state
  RMDir /r "$LOCALAPPDATA\Trebulon"
SectionEnd
