; The Windows installer: per user, without administrator rights, into the user's own
; programs folder, with a Start-menu entry and an uninstaller that removes what it
; installed and keeps the user's settings (%APPDATA%\Lunavex). /S installs silently.
; makensis -DVERSION=… -DSOURCE=<unpacked zip folder> -DFILES=<list.nsh> -DOUTFILE=…
; A 64-bit installer for a 64-bit program: it also runs where only 64-bit programs
; can (a wine without its 32-bit part).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

Name "Lunavex ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Lunavex"
InstallDirRegKey HKCU "Software\Lunavex" "InstallDir"
Icon "${SOURCE}\..\lunavex.ico"
UninstallIcon "${SOURCE}\..\lunavex.ico"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Lunavex"
VIAddVersionKey "FileDescription" "Lunavex ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "See LICENSE"

; The pages speak the user's Windows language where it is one of the window's five
; (English otherwise, the first one loaded).
LoadLanguageFile "${NSISDIR}\Contrib\Language files\English.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\German.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Japanese.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Russian.nlf"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Lunavex"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Lunavex"
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Lunavex.lnk" "$INSTDIR\lunavex.exe" "" "$INSTDIR\lunavex.exe" 0
  WriteRegStr HKCU "Software\Lunavex" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Lunavex"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Lunavex"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lunavex.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes: a file the user left in the folder keeps
; the folder, and the settings in %APPDATA%\Lunavex stay.
Section "Uninstall"
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Lunavex.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Lunavex\InstallDir"
  DeleteRegValue HKCU "Software\Lunavex" "InstallDir"
SectionEnd
