// A stand-in for Explorer in the tests under Wine: starts one command line in
// a console window of its own, as Explorer starts a double-clicked console
// program, and watches that window as a user would.
// usage: own-console MODE SCREEN TEXT SECONDS LINE
//   MODE: which standard handles the program gets. "window": the console's,
//   as from Explorer. "output": the console's keyboard for standard input,
//   this helper's own standard output and error (the caller's files).
//   "streams": all three this helper's own. The console is new all the same.
//   SCREEN: a file that gets the window's text, in UTF-8, each time it
//   changes, so that it is there even when the helper is stopped.
//   TEXT, once it shows in the window: with SECONDS 0 a key is pressed; else
//   the helper waits SECONDS more and, if the program still runs, ends it
//   and exits with 124. TEXT "-" never shows.
// Ends with the program's exit status; 2 for wrong arguments, 3 when the
// program cannot be started, 5 when its window cannot be watched.
#include <windows.h>

#include <string>

namespace {

std::string Utf8(const std::wstring& wide) {
  const int size = static_cast<int>(wide.size());
  const int narrowSize = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(narrowSize), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, &narrow[0], narrowSize, nullptr, nullptr);
  return narrow;
}

// The window's text, a line for each row, without the spaces that pad a row;
// a row filled to its last column goes on in the next, as a wrapped line does.
std::wstring ScreenText(HANDLE screen) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(screen, &info)) return L"";
  std::wstring text;
  std::wstring row(static_cast<std::size_t>(info.dwSize.X), L' ');
  for (SHORT y = 0; y < info.dwSize.Y; ++y) {
    DWORD read = 0;
    if (!ReadConsoleOutputCharacterW(screen, &row[0], info.dwSize.X, COORD{0, y}, &read)) break;
    std::wstring line = row.substr(0, read);
    const bool wraps = !line.empty() && line.back() != L' ';
    line.erase(line.find_last_not_of(L' ') + 1);
    text += line;
    if (!wraps) text += L'\n';
  }
  text.erase(text.find_last_not_of(L'\n') + 1);
  return text + L'\n';
}

void Save(const wchar_t* path, const std::wstring& text) {
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string bytes = Utf8(text);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// A key pressed and let go, as the keyboard gives it.
bool PressKey(HANDLE keyboard) {
  INPUT_RECORD records[2]{};
  for (int i = 0; i < 2; ++i) {
    records[i].EventType = KEY_EVENT;
    records[i].Event.KeyEvent.bKeyDown = i == 0;
    records[i].Event.KeyEvent.wRepeatCount = 1;
    records[i].Event.KeyEvent.wVirtualKeyCode = 'X';
    records[i].Event.KeyEvent.uChar.UnicodeChar = L'x';
  }
  DWORD written = 0;
  return WriteConsoleInputW(keyboard, records, 2, &written) && written == 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 6) return 2;
  const std::wstring mode = argv[1];
  const wchar_t* const screenFile = argv[2];
  const std::wstring text = argv[3];
  const DWORD seconds = static_cast<DWORD>(_wtoi(argv[4]));
  std::wstring line = argv[5];

  if (mode != L"window" && mode != L"output" && mode != L"streams") return 2;
  // Taken before the new console replaces them.
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);

  // The program must find itself the only process of its console, as
  // Explorer leaves it. So this helper makes the console and keeps handles to
  // its screen and keyboard, then starts the program in it, held, and leaves
  // the console before the program runs.
  FreeConsole();
  if (!AllocConsole()) return 5;
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  const HANDLE keyboard =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                  OPEN_EXISTING, 0, nullptr);
  if (screen == INVALID_HANDLE_VALUE || keyboard == INVALID_HANDLE_VALUE) return 5;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  const bool handed = mode != L"window";  // standard handles handed over
  if (handed) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = mode == L"output" ? keyboard : input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    for (HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError})
      SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, handed ? TRUE : FALSE, CREATE_SUSPENDED, nullptr,
                      nullptr, &startup, &process))
    return 3;
  FreeConsole();
  ResumeThread(process.hThread);

  int status = -1;
  std::wstring shown;
  ULONGLONG textShownAt = 0;
  for (;;) {
    const bool ended = WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0;
    const std::wstring now = ScreenText(screen);
    if (now != shown) Save(screenFile, shown = now);
    if (ended) break;
    if (textShownAt == 0 && text != L"-" && shown.find(text) != std::wstring::npos) {
      textShownAt = GetTickCount64();
      if (seconds == 0 && !PressKey(keyboard)) {
        TerminateProcess(process.hProcess, 5);
        status = 5;
        break;
      }
    }
    if (seconds > 0 && textShownAt != 0 && GetTickCount64() - textShownAt > seconds * 1000ULL) {
      TerminateProcess(process.hProcess, 124);
      WaitForSingleObject(process.hProcess, INFINITE);
      status = 124;
      break;
    }
  }
  DWORD exitCode = 0;
  if (status == -1 && GetExitCodeProcess(process.hProcess, &exitCode)) status = static_cast<int>(exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return status;
}
