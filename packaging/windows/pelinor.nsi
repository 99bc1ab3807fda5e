; The per-user Windows installer: no administrator rights, everything under the user's own
; folders and HKCU. Built by scripts/build-windows.sh from the dist folder:
;   makensis -DDIST=<dist folder> -DVERSION=<x.y.z> -DAPP_ID=<AppUserModelID>
;            -DUNINSTALL_LIST=<nsh of Delete/RMDir lines> -DOUTFILE=<setup.exe> pelinor.nsi
; Silent: Pelinor-<version>-setup.exe /S, Uninstall.exe /S. The user's settings, DNS backup
; and history (%APPDATA%\Quillmark) belong to the user: neither the installer nor the
; uninstaller touches them.
Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include WinMessages.nsh
!include Win\COM.nsh
!include Win\Propkey.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelinor"

Name "Pelinor"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Pelinor"
; An upgrade goes where the earlier version is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
BrandingText "Pelinor ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Pelinor"
VIAddVersionKey "FileDescription" "Pelinor installer"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "The Pelinor developers"

LicenseData "${DIST}\LICENSE.txt"
Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

; Gives the shortcut the program's AppUserModelID, the one it sets for itself, so Windows
; ties its notifications and taskbar button to this entry.
!macro SetShortcutAppId LINK
  !insertmacro ComHlpr_CreateInProcInstance ${CLSID_ShellLink} ${IID_IShellLink} r0 ""
  ${If} $0 P<> 0
    ${IUnknown::QueryInterface} $0 '("${IID_IPersistFile}",.r1)'
    ${If} $1 P<> 0
      ${IPersistFile::Load} $1 '("${LINK}",${STGM_READWRITE}).r5'
      ${IUnknown::QueryInterface} $0 '("${IID_IPropertyStore}",.r2)'
      ${If} $5 = 0
      ${AndIf} $2 P<> 0
        System::Call '*${SYSSTRUCT_PROPERTYKEY}(${PKEY_AppUserModel_ID})p.r3'
        System::Call '*(&w128 "${APP_ID}")p.r6'
        System::Call '*(&i2 ${VT_LPWSTR},&i6 0,p r6,&i8 0)p.r4'
        ${IPropertyStore::SetValue} $2 '($3,$4)'
        ${IPropertyStore::Commit} $2 ""
        System::Free $3
        System::Free $4
        System::Free $6
        ${IPersistFile::Save} $1 '("${LINK}",1)'
      ${EndIf}
      !insertmacro ComHlpr_SafeRelease $2
      ${IUnknown::Release} $1 ""
    ${EndIf}
    ${IUnknown::Release} $0 ""
  ${EndIf}
!macroend

; A running program holds its files open: it is asked to close (its normal shut-down, as
; from its close button), and its end is waited for, a while.
!macro CloseRunningProgram
  StrCpy $9 0
  ${Do}
    FindWindow $8 "PELINOR_DESK_WINDOW"
    ${If} $8 = 0
    ${OrIf} $9 >= 5
      ${Break}
    ${EndIf}
    System::Call 'user32::GetWindowThreadProcessId(p r8, *i .r7)'
    System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i r7)p.r6' ; SYNCHRONIZE
    SendMessage $8 ${WM_CLOSE} 0 0 /TIMEOUT=5000
    ${If} $6 P<> 0
      System::Call 'kernel32::WaitForSingleObject(p r6, i 15000)i'
      System::Call 'kernel32::CloseHandle(p r6)'
    ${EndIf}
    IntOp $9 $9 + 1
  ${Loop}
!macroend

Section "Pelinor"
  !insertmacro CloseRunningProgram
  SetOutPath "$INSTDIR"
  ; In place over an earlier version: every file is replaced.
  File /r "${DIST}\*.*"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Pelinor.lnk" "$INSTDIR\PelinorDesk.exe" "" "$INSTDIR\PelinorDesk.exe" 0
  !insertmacro SetShortcutAppId "$SMPROGRAMS\Pelinor.lnk"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Pelinor"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Pelinor developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\PelinorDesk.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  !insertmacro CloseRunningProgram
  Delete "$SMPROGRAMS\Pelinor.lnk"
  ; Exactly the files this version installed, then the folders if they are empty: nothing
  ; the user put there goes, and the settings folder is elsewhere.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
