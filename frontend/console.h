// The command's calls to the system about its console: the user's language,
// the encodings of its streams, and streams that start closed. One file for
// each kind of system (console-posix.cpp, console-windows.cpp), which the
// build picks.
#ifndef QUORVEL_FRONTEND_CONSOLE_H
#define QUORVEL_FRONTEND_CONSOLE_H

#include <string>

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

#endif
