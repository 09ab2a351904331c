; SPDX-FileCopyrightText: 2026 The Tarvina developers
; SPDX-License-Identifier: GPL-3.0-or-later
; The setup program, made by scripts/windows.sh with Debian's NSIS: installs
; the game for the user who runs it, with no administrator's rights, into that
; user's own programs folder, with a shortcut in the Start menu and an entry
; among the installed apps, from which it is removed again. /S installs and
; uninstalls silently. It carries what the zip carries: the game, the README,
; the licences and the sources.
; scripts/windows.sh defines, on makensis's command line:
;   VERSION        the game's version, 1.0.0
;   VERSION_PARTS  the same in four parts, 1.0.0.0
;   ICON           the cup, cup.ico
;   FILES          the install steps for every file of the zip's folder
;   UNFILES        the uninstall steps for the same, the folders last
;   OUTFILE        the setup program to make

Unicode true
; 64-bit only, as the game is; the default 32-bit stub does not run where
; Windows has no 32-bit layer (wine64 alone, say).
Target amd64-unicode
SetCompressor /SOLID /FINAL lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvina"
; Cyrillic in a folder's name breaks shortcuts into it under wine; the
; shortcut's own name may have it.
!define SHORTCUT "$SMPROGRAMS\Тарвіна.lnk"

Name "$(GameName)"
OutFile "${OUTFILE}"
; Each user's own programs folder, which needs no administrator: Windows'
; per-user Program Files.
InstallDir "$LOCALAPPDATA\Programs\Tarvina"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "$(GameName) ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The pages' own texts where NSIS's Ukrainian ones are misspelt.
!define MUI_DIRECTORYPAGE_TEXT_TOP "$(DirectoryText)"
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "$(AbortedTitle)"
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\tarvina.exe"
!insertmacro MUI_PAGE_FINISH
!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(UninstallText)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; English where Windows speaks neither: the first one named.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Ukrainian"
LangString GameName ${LANG_ENGLISH} "Tarvina"
LangString GameName ${LANG_UKRAINIAN} "Тарвіна"
LangString DirectoryText ${LANG_ENGLISH} "Setup will install Tarvina in the folder below, your own programs \
  folder, which needs no administrator's rights. To install it elsewhere, click Browse and choose another folder. \
  Click Install to start."
LangString DirectoryText ${LANG_UKRAINIAN} "Гру «Тарвіна» буде встановлено в теку нижче, вашу власну теку програм, \
  для якої не потрібні права адміністратора. Щоб встановити її деінде, натисніть «Огляд» і виберіть іншу теку. \
  Натисніть «Встановити», щоб почати."
LangString AbortedTitle ${LANG_ENGLISH} "Installation Aborted"
LangString AbortedTitle ${LANG_UKRAINIAN} "Встановлення перервано"
LangString UninstallText ${LANG_ENGLISH} "Tarvina will be removed from the folder below. Click Uninstall to start."
LangString UninstallText ${LANG_UKRAINIAN} "Гру «Тарвіна» буде видалено з теки нижче. Натисніть «Видалити», щоб почати."

VIProductVersion "${VERSION_PARTS}"
VIFileVersion "${VERSION_PARTS}"
VIAddVersionKey /LANG=${LANG_UKRAINIAN} "ProductName" "Тарвіна"
VIAddVersionKey /LANG=${LANG_UKRAINIAN} "FileDescription" "Встановлення гри Тарвіна"
VIAddVersionKey /LANG=${LANG_UKRAINIAN} "CompanyName" "The Tarvina developers"
VIAddVersionKey /LANG=${LANG_UKRAINIAN} "LegalCopyright" "© 2026 The Tarvina developers. GNU GPL 3 або новіша"
VIAddVersionKey /LANG=${LANG_UKRAINIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_UKRAINIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Tarvina"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Tarvina setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "The Tarvina developers"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "© 2026 The Tarvina developers. GNU GPL 3 or later"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"

Section
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The shortcut starts the game in its own folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\tarvina.exe" "" "$INSTDIR\tarvina.exe" 0

  ; The entry under Installed apps.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Тарвіна"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Tarvina developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarvina.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In kilobytes, the uninstaller included.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what was installed: a folder chosen by hand keeps whatever else it holds.
Section "Uninstall"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
