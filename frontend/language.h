// Which language the user reads, and whether the terminal takes UTF-8.
#ifndef QUORVEL_FRONTEND_LANGUAGE_H
#define QUORVEL_FRONTEND_LANGUAGE_H

#include <functional>

#include "romimage/messages.h"

// What the POSIX locale variables ask for, decided from the variables alone,
// as GNU programs read them, so that a static executable needs no locale
// data on the machine.
struct LocaleChoice {
  Language language;
  bool utf8;  // the character-type locale's encoding, the one the terminal shows
};

// variable(NAME) is the variable's value, or nullptr when it is unset.
LocaleChoice ChooseFromLocale(const std::function<const char*(const char*)>& variable);

// What this process's own locale variables ask for.
LocaleChoice LocaleOfEnvironment();

// The bytes in which Japanese diagnostics reach standard error on Windows.
enum class DiagnosticEncoding { kCodePage932, kUtf8 };

// A console whose output code page is 65001 shows UTF-8; a console in any
// other code page, a file or a pipe gets code page 932, as the banner is.
DiagnosticEncoding ChooseDiagnosticEncoding(bool console, unsigned codePage);

#endif
