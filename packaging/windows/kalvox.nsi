; The Windows installer: Kalvox for the current user only, without administrator rights, in the
; user's programs folder, with a start-menu folder and an uninstaller that Windows lists under
; "Apps". Built by makensis with -DVERSION=... -DSTAGE=<folder with the files> -DOUTFILE=...
; and, when there is one, -DICON=<kalvox.ico>.
; A 64-bit installer for the 64-bit program; it runs where the program runs.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kalvox"

Name "Kalvox ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kalvox"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif

!include "MUI2.nsh"
!define MUI_FINISHPAGE_RUN "$INSTDIR\kalvox.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "German"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Kalvox"
  SetOutPath "$INSTDIR"
  File "${STAGE}/kalvox.exe"
  File "${STAGE}/kalvox-send.exe"
  File "${STAGE}/Hilfe.pdf"
  File "${STAGE}/Liesmich.txt"
  WriteUninstaller "$INSTDIR\Deinstallieren.exe"

  CreateDirectory "$SMPROGRAMS\Kalvox"
  CreateShortcut "$SMPROGRAMS\Kalvox\Kalvox.lnk" "$INSTDIR\kalvox.exe"
  CreateShortcut "$SMPROGRAMS\Kalvox\Kalvox-Hilfe.lnk" "$INSTDIR\Hilfe.pdf"
  CreateShortcut "$SMPROGRAMS\Kalvox\Kalvox deinstallieren.lnk" "$INSTDIR\Deinstallieren.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kalvox"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kalvox"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kalvox.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Deinstallieren.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Deinstallieren.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The user's data folder (Optionen.dat) and macro files stay: they are the user's, not the program's.
Section "Uninstall"
  Delete "$INSTDIR\kalvox.exe"
  Delete "$INSTDIR\kalvox-send.exe"
  Delete "$INSTDIR\Hilfe.pdf"
  Delete "$INSTDIR\Liesmich.txt"
  Delete "$INSTDIR\Deinstallieren.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Kalvox\Kalvox.lnk"
  Delete "$SMPROGRAMS\Kalvox\Kalvox-Hilfe.lnk"
  Delete "$SMPROGRAMS\Kalvox\Kalvox deinstallieren.lnk"
  RMDir "$SMPROGRAMS\Kalvox"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
