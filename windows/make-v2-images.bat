@echo off
rem Makes the V2 images with quorvel-v2gen.exe, which stands beside this
rem file, in the folder of the V1 dumps: the folder dropped on this file, the
rem folder of a file dropped on it (one or all four dumps), or, with nothing
rem dropped, the folder of this file. There, where none of the four dumps
rem lies beside it either, it runs nothing and says what to do: drop the
rem folder of the dumps on it, or put the zip's files into that folder.
rem After a run its last lines name the folder of the images and, when the
rem run failed, which of the images are new or changed by it, which are as
rem they were before it, and which are not there. Started by Explorer (a
rem drop or a double-click), the window waits for a key, so that the outcome
rem can be read; called from a script or typed in a console, it never waits.
rem Either way the tool's exit status is this file's.
rem make-compatible-images.bat hands over to it with -compatiblerom first.
rem
rem A folder's name may hold & ( ) ! ^ % , ; = and spaces, so a name is
rem expanded only inside quotes or as a FOR variable, where cmd never parses
rem it as a command, and there are no ( ) blocks for a name to close.
rem
rem Its lines are in Japanese where the console shows code page 932, or UTF-8
rem (65001) to a user whose display language is Japanese, and in English
rem elsewhere. This file is kept in UTF-8; the build makes the shipped one in
rem code page 932, the encoding in which cmd reads it there.
setlocal DisableDelayedExpansion
call :language
set "tool=%~dp0quorvel-v2gen.exe"
set "home=%~dp0"
set "launcher=%~nx0"
set "switch="
set "images=SUBSYSCG.ROM SUBSYS_A.ROM SUBSYS_B.ROM INITIATE.ROM"
if /i not "%~1"=="-compatiblerom" goto chosen
set "switch=-compatiblerom"
set "images=SUBSYSCG.ROM INITIATE.ROM"
set "launcher=make-compatible-images.bat"
shift
:chosen
set "given=%~f1"

rem Explorer starts a launcher as  cmd /c ""C:\...\launcher.bat" DROPPED"
rem where DROPPED holds each path quoted only when it has a space. cmd then
rem splits that line at an unquoted "&", so a folder named R&D reaches %1 as
rem R; the line itself, with its quotes made "|" (no name holds one), still
rem has it whole. A console or a script starts cmd otherwise, or names itself.
set "line=%CMDCMDLINE:"=|%"
set "explorer="
set "dropped=%line:*\make-v2-images.bat| =%"
if "%launcher%"=="make-compatible-images.bat" set "dropped=%line:*\make-compatible-images.bat| =%"
if "%dropped%"=="%line%" goto located
set "explorer=yes"
rem Up to the closing quote; of several paths, the first (they share a folder).
set "dropped=%dropped:~0,-1%"
set "given="
if "%dropped:~0,1%"=="|" goto quoted
for /f "tokens=1 delims=| " %%P in ("%dropped%") do set "given=%%P"
goto located
:quoted
for /f "tokens=1 delims=|" %%P in ("%dropped%") do set "given=%%P"

:located
if not exist "%tool%" goto unpack
set "folder=%home%"
if defined given goto given
rem Double-clicked where it was unpacked, the tool would only fail on four
rem missing files; the user needs to hear where the dumps go instead. Any one
rem dump here means this is the folder meant (if exist ignores case).
if exist "%home%BOOT_BAS.ROM" goto run
if exist "%home%BOOT_DOS.ROM" goto run
if exist "%home%SUBSYS_C.ROM" goto run
if exist "%home%INITIATE.BIN" goto run
echo.
if "%language%"=="ja" goto no_dumps_ja
echo There is no V1 dump beside %launcher%, and no folder was
echo dropped on it. Drop the folder that holds your V1 dumps (BOOT_BAS.ROM,
echo BOOT_DOS.ROM, SUBSYS_C.ROM, INITIATE.BIN) on %launcher%.
echo Or copy the files of this zip into that folder, and double-click
echo %launcher% there.
set status=1
goto end
:no_dumps_ja
echo %launcher% と同じフォルダーに V1 のダンプがありません。
echo V1 のダンプ（BOOT_BAS.ROM、BOOT_DOS.ROM、SUBSYS_C.ROM、INITIATE.BIN）が入った
echo フォルダーを、%launcher% にドロップしてください。
echo または、この zip のファイルをすべてそのフォルダーにコピーして、そこにある
echo %launcher% をダブルクリックしてください。
set status=1
goto end

:given
set "folder=%given%"
if exist "%given%\*" goto run
for %%P in ("%given%") do set "folder=%%~dpP"
if exist "%given%" goto run
echo.
if "%language%"=="ja" goto not_found_ja
echo Cannot find "%given%": it is neither a folder nor a file.
echo Drop the folder of your V1 dumps, or one of the dumps, on this file.
set status=1
goto end
:not_found_ja
echo "%given%" というフォルダーやファイルは見つかりません。
echo V1 のダンプがあるフォルダーか、ダンプのどれか 1 個を、
echo %launcher% にドロップしてください。
set status=1
goto end

:run
rem pushd, unlike cd, also enters a network folder (\\server\share\dumps).
pushd "%folder%" 2> nul
if errorlevel 1 goto cannot_enter
if "%language%"=="ja" goto folder_ja
for %%P in (.) do echo Folder: %%~fP
goto folder_said
:folder_ja
for %%P in (.) do echo フォルダー：%%~fP
:folder_said
echo.
call :snapshot
"%tool%" %switch%
set status=%errorlevel%
call :outcome
popd
goto end

:cannot_enter
echo.
if "%language%"=="ja" goto cannot_enter_ja
echo Cannot open the folder "%folder%".
set status=1
goto end
:cannot_enter_ja
echo フォルダー "%folder%" を開けません。
set status=1
goto end

:unpack
echo.
if "%language%"=="ja" goto unpack_ja
echo quorvel-v2gen.exe is not beside this file. Unpack the whole zip into a
echo folder first, then run %launcher% from that folder.
set status=1
goto end
:unpack_ja
echo quorvel-v2gen.exe が %launcher% と同じフォルダーにありません。
echo zip を開いたまま実行していませんか。zip 全体をフォルダーに展開し、
echo 展開したフォルダーの %launcher% を実行してください。
set status=1

:end
if defined restore call chcp %restore% > nul
if not defined explorer exit /b %status%
echo.
pause
rem exit, not exit /b: it ends the cmd that Explorer started, so that nothing
rem of a dropped name that cmd split off is ever run after this file.
exit %status%

rem Copies each of the mode's images that exists, in the current folder, into
rem a new folder of its own under %TEMP% (snapshot), so that the outcome can
rem tell exactly which images the run made or changed. File times cannot:
rem cmd shows them to the minute. The tool writes each image under another
rem name and renames it into place, so an image that it failed to make keeps
rem its old bytes or stays absent. Where a copy cannot be made, or fc cannot
rem compare, snapshot is left empty, and the outcome names only the folder.
:snapshot
set "snapshot="
if not defined TEMP exit /b 0
set "tries=0"
:snapshot_folder
set /a tries+=1
if %tries% gtr 9 exit /b 0
set "snapshot=%TEMP%\quorvel-v2gen-%RANDOM%%RANDOM%"
rem md fails where the name is taken, so the folder is this run's alone.
md "%snapshot%" 2> nul
if not errorlevel 1 goto snapshot_made
set "snapshot="
goto snapshot_folder
:snapshot_made
rem Wine's fc (8.0) is a stub that finds any two files the same: fc is used
rem only where it tells two different files apart.
> "%snapshot%\differ-0" echo 0
> "%snapshot%\differ-1" echo 1
fc /b "%snapshot%\differ-0" "%snapshot%\differ-1" > nul 2> nul
if errorlevel 2 goto snapshot_useless
if not errorlevel 1 goto snapshot_useless
for %%I in (%images%) do call :keep %%I
exit /b 0
:snapshot_useless
rd /s /q "%snapshot%" 2> nul
set "snapshot="
exit /b 0

:keep
if not defined snapshot exit /b 0
if not exist "%~1" exit /b 0
copy /b "%~1" "%snapshot%\%~1" > nul 2> nul
if not errorlevel 1 exit /b 0
rd /s /q "%snapshot%" 2> nul
set "snapshot="
exit /b 0

rem The closing lines: the folder, and after a failure what the run left of
rem each image, measured against the snapshot (fc /b compares every byte).
rem An image of the same bytes as before is "as before" even where the tool
rem wrote it again, which is as true.
:outcome
set "made="
set "kept="
set "absent="
set "unknown="
if defined snapshot for %%I in (%images%) do call :compare %%I
if defined snapshot rd /s /q "%snapshot%" 2> nul
if defined unknown set "snapshot="
echo.
rem -1: every image was made; only the tool's closing line could not be written.
if "%status%"=="0" goto succeeded
if "%status%"=="-1" goto succeeded
if not defined snapshot goto failed_folder
if "%language%"=="ja" goto failed_ja
for %%P in (.) do echo Not all images were made. In %%~fP:
if defined made echo   new or changed: %made:~1%
if defined kept echo   as before this run: %kept:~1%
if defined absent echo   not there: %absent:~1%
exit /b 0
:failed_ja
for %%P in (.) do echo 作れなかったイメージがあります。%%~fP のイメージ：
if defined made echo   新しくできたか、変わったもの：%made:~1%
if defined kept echo   実行前と同じもの：%kept:~1%
if defined absent echo   ないもの：%absent:~1%
exit /b 0
:failed_folder
if "%language%"=="ja" goto failed_folder_ja
for %%P in (.) do echo Not all images were made. Folder: %%~fP
exit /b 0
:failed_folder_ja
for %%P in (.) do echo 作れなかったイメージがあります。フォルダー：%%~fP
exit /b 0
:succeeded
if "%language%"=="ja" goto succeeded_ja
for %%P in (.) do echo The images are in this folder: %%~fP
echo If needed, copy them into your emulator's ROM folder.
exit /b 0
:succeeded_ja
for %%P in (.) do echo イメージはこのフォルダーにあります：%%~fP
echo 必要なら、エミュレーターの ROM フォルダーにコピーしてください。
exit /b 0

:compare
if exist "%~1" goto compare_there
set "absent=%absent% %~1"
exit /b 0
:compare_there
if not exist "%snapshot%\%~1" goto compare_made
fc /b "%~1" "%snapshot%\%~1" > nul 2> nul
rem fc: 0 the same bytes, 1 different, 2 or more it could not compare.
if errorlevel 2 set "unknown=yes"
if errorlevel 1 goto compare_made
set "kept=%kept% %~1"
exit /b 0
:compare_made
set "made=%made% %~1"
exit /b 0

rem Sets language to ja where the console uses code page 932, else to en:
rem chcp's number, or where it gives none (Wine, with no console) the
rem system's OEM code page, which a console starts with. A console in UTF-8
rem (65001) gets Japanese where the user's display language is Japanese (the
rem languages the user chose, or else the user's locale): cmd reads this
rem file's code page 932 lines in the console's code page, so the console is
rem put in 932 for the run and back in 65001 at its end (restore).
:language
set "language=en"
set "restore="
set "codepage=0"
for /f "tokens=2 delims=:" %%C in ('chcp') do set "codepage=%%C"
set "codepage=%codepage: =%"
set "codepage=%codepage:.=%"
if not "%codepage%"=="0" goto codepage_known
for /f "tokens=3" %%C in ('reg query "HKLM\SYSTEM\CurrentControlSet\Control\Nls\CodePage" /v OEMCP 2^>nul') do set "codepage=%%C"
:codepage_known
if "%codepage%"=="932" set "language=ja"
if not "%codepage%"=="65001" exit /b 0
set "display="
for /f "tokens=1,3" %%A in ('reg query "HKCU\Control Panel\Desktop" /v PreferredUILanguages 2^>nul') do if /i "%%A"=="PreferredUILanguages" set "display=%%B"
if not defined display for /f "tokens=1,3" %%A in ('reg query "HKCU\Control Panel\International" /v LocaleName 2^>nul') do if /i "%%A"=="LocaleName" set "display=%%B"
if not defined display exit /b 0
if /i not "%display:~0,3%"=="ja-" exit /b 0
rem call: a chcp that is a batch file (the tests' stand-in for a console in
rem UTF-8) would otherwise end this file.
call chcp 932 > nul
set "restore=65001"
set "language=ja"
exit /b 0
