// The command's console on Windows: the display language decides, Japanese
// reaches a console in its code page, and a window of the process's own
// stays open until a key is pressed.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#include <vector>

#include "frontend/console.h"

namespace {

std::wstring Wide(const std::string& utf8) {
  const int size = static_cast<int>(utf8.size());
  const int wideSize = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &wide[0], wideSize);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  const int size = static_cast<int>(wide.size());
  const int narrowSize = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(narrowSize), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, &narrow[0], narrowSize, nullptr, nullptr);
  return narrow;
}

// Keys that change what another key types, and say nothing on their own.
bool IsModifier(WORD key) {
  switch (key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return true;
    default:
      return false;
  }
}

}  // namespace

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
  const std::wstring wide = Wide(utf8);
  const int wideSize = static_cast<int>(wide.size());
  const int narrowSize = WideCharToMultiByte(932, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(narrowSize), '\0');
  WideCharToMultiByte(932, 0, wide.data(), wideSize, &narrow[0], narrowSize, nullptr, nullptr);
  return narrow;
}

bool InWindowOfItsOwn() {
  // Explorer starts a console program in a new console; from cmd, a script
  // or another console program it shares theirs, which lists them too.
  DWORD processes[2];
  if (GetConsoleProcessList(processes, 2) != 1) return false;
  // A console without a window (a program started hidden) shows nobody the
  // words, and nobody could press the key.
  if (GetConsoleWindow() == nullptr) return false;
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

std::string WorkingFolder() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return "";
  std::wstring folder(size, L'\0');
  folder.resize(GetCurrentDirectoryW(size, &folder[0]));
  return Utf8(folder);
}

void ShowAndWaitForKey(const std::vector<std::string>& lines) {
  const HANDLE keyboard = GetStdHandle(STD_INPUT_HANDLE);
  // Keys pressed while the images were being made answer nothing yet.
  FlushConsoleInputBuffer(keyboard);
  // The console's own screen, in UTF-16, so that Japanese shows whatever its
  // code page; standard output may even go to a file here.
  const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (screen == INVALID_HANDLE_VALUE) return;
  std::wstring text;
  for (const std::string& line : lines) text += Wide(line) + L"\r\n";
  DWORD written = 0;
  const bool shown =
      WriteConsoleW(screen, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0;
  CloseHandle(screen);
  if (!shown) return;
  // Ctrl+C is a key like any other here: the run is over, and its status
  // stays the one it ended with.
  DWORD mode = 0;
  const bool moded = GetConsoleMode(keyboard, &mode) != 0;
  if (moded) SetConsoleMode(keyboard, mode & ~static_cast<DWORD>(ENABLE_PROCESSED_INPUT));
  INPUT_RECORD record;
  DWORD read = 0;
  while (ReadConsoleInputW(keyboard, &record, 1, &read) != 0) {
    if (read == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
        !IsModifier(record.Event.KeyEvent.wVirtualKeyCode))
      break;
  }
  if (moded) SetConsoleMode(keyboard, mode);
}
