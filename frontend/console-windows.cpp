// The command's console on Windows: the display language decides, and
// Japanese reaches a console in its code page.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "frontend/console.h"

Language UserLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::kJapanese
                                                                    : Language::kEnglish;
}

DiagnosticEncoding StandardErrorEncoding() {
  DWORD mode = 0;
  const bool console = GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
  return ChooseDiagnosticEncoding(console, console ? GetConsoleOutputCP() : 0);
}

bool BannerInUtf8() { return false; }

// Left as they are on Windows.
bool OpenClosedStandardStreams() { return true; }

// UTF-8 to code page 932 through UTF-16; what 932 lacks becomes '?'.
std::string DiagnosticBytes(const std::string& utf8, Language language, DiagnosticEncoding encoding) {
  if (language != Language::kJapanese || encoding != DiagnosticEncoding::kCodePage932) return utf8;
  const int size = static_cast<int>(utf8.size());
  const int wideSize = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &wide[0], wideSize);
  const int narrowSize = WideCharToMultiByte(932, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(narrowSize), '\0');
  WideCharToMultiByte(932, 0, wide.data(), wideSize, &narrow[0], narrowSize, nullptr, nullptr);
  return narrow;
}
