@echo off
rem Makes SUBSYSCG.ROM and INITIATE.ROM only (quorvel-v2gen -compatiblerom),
rem leaving SUBSYS_A.ROM and SUBSYS_B.ROM as they are; otherwise the same as
rem make-v2-images.bat, which does the work: with nothing dropped and no V1
rem dump beside it, it runs nothing and says what to do, and after a run it
rem names the folder and, when the run failed, which of those two images are
rem new or changed, as before, or not there. It hands over without "call",
rem which would double the carets and percent signs of a quoted name; the
rem status of make-v2-images.bat reaches whoever called this file.
if not exist "%~dp0make-v2-images.bat" goto unpack
"%~dp0make-v2-images.bat" -compatiblerom %*

:unpack
echo.
rem In Japanese where the console uses code page 932, or 65001 for a Japanese
rem user, as the other file says it, for whose reasons.
set "restore="
set "codepage=0"
for /f "tokens=2 delims=:" %%C in ('chcp') do set "codepage=%%C"
set "codepage=%codepage: =%"
set "codepage=%codepage:.=%"
if not "%codepage%"=="0" goto codepage_known
for /f "tokens=3" %%C in ('reg query "HKLM\SYSTEM\CurrentControlSet\Control\Nls\CodePage" /v OEMCP 2^>nul') do set "codepage=%%C"
:codepage_known
if "%codepage%"=="932" goto unpack_ja
if not "%codepage%"=="65001" goto unpack_en
set "display="
for /f "tokens=1,3" %%A in ('reg query "HKCU\Control Panel\Desktop" /v PreferredUILanguages 2^>nul') do if /i "%%A"=="PreferredUILanguages" set "display=%%B"
if not defined display for /f "tokens=1,3" %%A in ('reg query "HKCU\Control Panel\International" /v LocaleName 2^>nul') do if /i "%%A"=="LocaleName" set "display=%%B"
if not defined display goto unpack_en
if /i not "%display:~0,3%"=="ja-" goto unpack_en
rem call: a chcp that is a batch file (the tests' stand-in for a console in
rem UTF-8) would otherwise end this file.
call chcp 932 > nul
set "restore=65001"
goto unpack_ja
:unpack_en
echo make-v2-images.bat is not beside this file. Unpack the whole zip into a
echo folder first, then run make-compatible-images.bat from that folder.
goto unpacked
:unpack_ja
echo make-v2-images.bat が make-compatible-images.bat と同じフォルダーにありません。
echo zip を開いたまま実行していませんか。zip 全体をフォルダーに展開し、
echo 展開したフォルダーの make-compatible-images.bat を実行してください。
:unpacked
if defined restore call chcp %restore% > nul
rem Waits for a key only when Explorer started this file, as the other does.
set "line=%CMDCMDLINE:"=|%"
if "%line:\make-compatible-images.bat|=%"=="%line%" exit /b 1
echo.
pause
exit 1
