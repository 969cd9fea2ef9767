// The command's calls to the system about its console: the user's language,
// the encodings of its streams, streams that start closed, and a console
// window that would close with the run. One file for each kind of system
// (console-posix.cpp, console-windows.cpp), which the build picks.
#ifndef QUORVEL_FRONTEND_CONSOLE_H
#define QUORVEL_FRONTEND_CONSOLE_H

#include <string>
#include <vector>

#include "frontend/language.h"
#include "romimage/messages.h"

// The language of this process's user: the locale variables on POSIX, the
// display language on Windows.
Language UserLanguage();

// The encoding for this process's standard error: on Windows from its
// console, if it is one; elsewhere UTF-8, the only encoding in which the
// locale lets Japanese be chosen.
DiagnosticEncoding StandardErrorEncoding();

// Whether the banner's Japanese lines go out in UTF-8: only to a POSIX
// terminal that shows UTF-8. Anything that reads standard output (a file, a
// pipe, the page) gets the Shift_JIS bytes, and so does Windows.
bool BannerInUtf8();

// A standard stream that starts closed gets /dev/null, opened the wrong way
// round so that using it fails: otherwise the first image file opened would
// take its descriptor and receive the console text or a diagnostic. false
// when that cannot be done.
bool OpenClosedStandardStreams();

// A diagnostic's UTF-8 bytes as they go to standard error: Windows gets
// Japanese as code page 932 bytes, as the banner is, so that it reads right
// wherever the banner does, except on a console that shows UTF-8.
std::string DiagnosticBytes(const std::string& utf8, Language language, DiagnosticEncoding encoding);

// Whether Windows opened a console window for this process alone, as it does
// for a console program double-clicked in Explorer, and standard input is
// that window's keyboard: the window closes the moment the process ends, and
// everything the run said goes with it. Never from a console or a script,
// which the process shares with them, never with standard input redirected
// or without a window to see, and never on POSIX, where a terminal outlives
// the programs run in it.
bool InWindowOfItsOwn();

// The folder in which the process runs, in UTF-8, as the user reads its name.
std::string WorkingFolder();

// Shows lines (UTF-8) in the process's console window itself, never on
// standard output or standard error, whose bytes stay the same wherever they
// go, then waits for a key pressed after they showed. Nothing waits where the
// lines cannot be shown.
void ShowAndWaitForKey(const std::vector<std::string>& lines);

#endif
