; A lemniskata that runs from the installation folder: Windows neither
; overwrites nor deletes a program file while it runs. The installer and the
; uninstaller find it before they change anything, and ask the user to close
; it (Retry, Cancel); a silent run closes it as its close box does, which asks
; the program's own question. Whoever answers No, or cancels, keeps the
; program and everything installed: the run fails, and says so.
;
; Included by CPack's script, with LEMNISKATA_PROGRAM and LEMNISKATA_FILES
; (the installed files, names separated by "|") defined.

!include LogicLib.nsh
!include WinMessages.nsh

!macro LemniskataRunningFunctions un

; $R0 := 1 while the program file in $INSTDIR is in use, as a running
; program's is: it cannot be opened for writing. 0 when it is free or absent.
Function ${un}LemniskataRunning
  Push $0
  Push $1
  ; GENERIC_WRITE, any sharing, OPEN_EXISTING
  System::Call 'kernel32::CreateFileW(w "$INSTDIR\${LEMNISKATA_PROGRAM}", i 0x40000000, i 7, p 0, i 3, i 0x80, p 0) p .r0 ?e'
  Pop $1
  StrCpy $R0 0
  IntPtrCmp $0 -1 0 opened opened
    ; Not found (2, 3): not there, so not running.
    ${If} $1 <> 2
    ${AndIf} $1 <> 3
      StrCpy $R0 1
    ${EndIf}
    Goto done
  opened:
    System::Call 'kernel32::CloseHandle(p r0)'
  done:
  Pop $1
  Pop $0
FunctionEnd

; Sends every main window of the program started from $INSTDIR the close
; request of its close box, and waits for each answer (a minute at most).
Function ${un}LemniskataClose
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  ; The program file by its long name, as Windows names a program's image
  ; ($INSTDIR may be given in short names).
  StrCpy $4 ""
  System::Call 'kernel32::GetLongPathNameW(w "$INSTDIR\${LEMNISKATA_PROGRAM}", w .r4, i ${NSIS_MAX_STRLEN})'
  ${IfThen} $4 == "" ${|} StrCpy $4 "$INSTDIR\${LEMNISKATA_PROGRAM}" ${|}
  StrCpy $0 0
  next:
    FindWindow $0 "LemniskataForm" "" "" $0
    IntPtrCmp $0 0 done
    StrCpy $1 0
    System::Call 'user32::GetWindowThreadProcessId(p r0, *i .r1)'
    ; PROCESS_QUERY_LIMITED_INFORMATION
    System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i r1) p .r2'
    IntPtrCmp $2 0 next
    StrCpy $3 ""
    System::Call 'kernel32::QueryFullProcessImageNameW(p r2, i 0, w .r3, *i ${NSIS_MAX_STRLEN})'
    System::Call 'kernel32::CloseHandle(p r2)'
    StrCmp $3 $4 0 next
    SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=60000
    Goto next
  done:
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Returns once the program is not running; aborts the run when the user
; cancels, or, when silent, when the program is still running five seconds
; after its close request was answered.
Function ${un}LemniskataMustNotRun
  Push $R0
  Push $R1
  Call ${un}LemniskataRunning
  ${If} $R0 = 1
  ${AndIf} ${Silent}
    Call ${un}LemniskataClose
    StrCpy $R1 0
    ${Do}
      Call ${un}LemniskataRunning
      ${If} $R0 = 0
      ${OrIf} $R1 >= 50
        ${ExitDo}
      ${EndIf}
      Sleep 100
      IntOp $R1 $R1 + 1
    ${Loop}
    ${If} $R0 = 1
      Abort "$(^Name) is running from $INSTDIR and was not closed."
    ${EndIf}
  ${EndIf}
  ${DoWhile} $R0 = 1
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(^Name) is running. Close it, then choose Retry.$\r$\n$\r$\nCancel leaves everything as it is." /SD IDCANCEL IDRETRY retry
      Abort "$(^Name) is running from $INSTDIR."
    retry:
    Call ${un}LemniskataRunning
  ${Loop}
  Pop $R1
  Pop $R0
FunctionEnd

!macroend

!insertmacro LemniskataRunningFunctions ""
!insertmacro LemniskataRunningFunctions "un."

; The uninstaller's own first step: the program closed, then its files
; removed, before anything else goes. A file that stays (held open by another
; program, say) stops the uninstall, with the program still in the list of
; programs, rather than leave it behind unlisted.
Function un.LemniskataRemoveFiles
  Push $0
  Push $1
  Push $2
  retry:
  Call un.LemniskataMustNotRun
  ClearErrors
  StrCpy $0 "${LEMNISKATA_FILES}"
  ${Do}
    ${IfThen} $0 == "" ${|} ${ExitDo} ${|}
    ; $1: the name before the first "|"; $0: the rest
    StrCpy $1 0
    ${Do}
      StrCpy $2 $0 1 $1
      ${IfThen} $2 == "" ${|} ${ExitDo} ${|}
      ${IfThen} $2 == "|" ${|} ${ExitDo} ${|}
      IntOp $1 $1 + 1
    ${Loop}
    StrCpy $2 $0 $1
    IntOp $1 $1 + 1
    StrCpy $0 $0 "" $1
    Delete "$INSTDIR\$2"
  ${Loop}
  ${If} ${Errors}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(^Name) could not be removed from $INSTDIR: a file of it is in use.$\r$\n$\r$\nClose the program that uses it, then choose Retry." /SD IDCANCEL IDRETRY retry
    Abort "$(^Name) could not be removed from $INSTDIR."
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; The uninstaller runs from a copy of itself in a folder of its own in the
; temporary folder, which it asks Windows to delete at the next start: the
; folder first, then the copy in it. The folder is not empty then, and stays
; empty behind. Asked once more, after the copy, it goes too.
Function un.LemniskataRemoveCopyLater
  ${If} $EXEDIR != $INSTDIR
    RMDir /REBOOTOK $EXEDIR
  ${EndIf}
FunctionEnd
