// The command's console on POSIX (and Emscripten): the locale variables
// decide, and bytes go out as they are.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "frontend/console.h"

Language UserLanguage() { return LocaleOfEnvironment().language; }

DiagnosticEncoding StandardErrorEncoding() { return DiagnosticEncoding::kUtf8; }

bool BannerInUtf8() {
#ifdef __EMSCRIPTEN__
  return false;  // Emscripten says that every stream is a terminal.
#else
  return LocaleOfEnvironment().utf8 && isatty(STDOUT_FILENO) == 1;
#endif
}

bool OpenClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (opened != fd) return false;
  }
  return true;
}

std::string DiagnosticBytes(const std::string& utf8, Language, DiagnosticEncoding) { return utf8; }

// A terminal stays open when the program run in it ends.
bool InWindowOfItsOwn() { return false; }

std::string WorkingFolder() {
  std::string folder(4096, '\0');
  while (getcwd(&folder[0], folder.size()) == nullptr) {
    if (errno != ERANGE) return "";
    folder.resize(folder.size() * 2);
  }
  folder.resize(folder.find('\0'));
  return folder;
}

// Only InWindowOfItsOwn() leads here, which is never so on POSIX.
void ShowAndWaitForKey(const std::vector<std::string>&) {}
