; The Windows installer of md2stage: md2stage.exe (and md2stage-cli.exe where
; it was built) in Program Files, a Start-menu entry, .md2 files opened by
; md2stage, an entry in the list of installed programs, and an uninstaller
; that takes all of it away again. /S installs or uninstalls silently.
; Built on Linux with NSIS by scripts/package:
;   makensis -DVERSION=1.0 -DSTAGE=<folder of the .exe files> -DREADME=<README.md>
;            -DICON=<md2stage.ico> -DHOMEPAGE=<url> -DOUTFILE=<setup.exe> md2stage.nsi
Unicode true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "Integration.nsh"

!define PROGID "md2stage.model"
!define CLASSES "Software\Classes"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\md2stage"

Name "md2stage"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\md2stage"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "md2stage"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "md2stage installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "md2stage maintainers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\md2stage.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "md2stage"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "${STAGE}\md2stage.exe"
  !if /FileExists "${STAGE}\md2stage-cli.exe"
    File "${STAGE}\md2stage-cli.exe"
  !endif
  File "/oname=README.md" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\md2stage.lnk" "$INSTDIR\md2stage.exe" "" "$INSTDIR\md2stage.exe" 0

  ; .md2 files open in md2stage, which takes the one path as its argument.
  WriteRegStr HKLM "${CLASSES}\${PROGID}" "" "MD2 model"
  WriteRegStr HKLM "${CLASSES}\${PROGID}\DefaultIcon" "" '"$INSTDIR\md2stage.exe",0'
  WriteRegStr HKLM "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\md2stage.exe" "%1"'
  WriteRegStr HKLM "${CLASSES}\.md2" "" "${PROGID}"
  WriteRegStr HKLM "${CLASSES}\.md2\OpenWithProgids" "${PROGID}" ""

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "md2stage"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "md2stage maintainers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\md2stage.exe",0'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0

  ${NotifyShell_AssocChanged}
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$INSTDIR\md2stage.exe"
  Delete "$INSTDIR\md2stage-cli.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\md2stage.lnk"

  ; .md2 keeps another program's claim; only ours is taken back.
  ReadRegStr $0 HKLM "${CLASSES}\.md2" ""
  StrCmp $0 "${PROGID}" 0 +2
    DeleteRegValue HKLM "${CLASSES}\.md2" ""
  DeleteRegValue HKLM "${CLASSES}\.md2\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.md2\OpenWithProgids"
  DeleteRegKey /ifempty HKLM "${CLASSES}\.md2"
  DeleteRegKey HKLM "${CLASSES}\${PROGID}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"

  ${NotifyShell_AssocChanged}
SectionEnd
