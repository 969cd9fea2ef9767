// quorvel-v2gen: the entry point, the switch, the console messages and the exit status.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string>

#include "frontend/console.h"
#include "frontend/language.h"
#include "frontend/own-window-words.h"
#include "quorvel/v2gen.h"
#include "romimage/messages.h"

namespace {

// The status of a run that made every image but whose closing line standard
// output refused (255 on POSIX, -1 on Windows).
constexpr int kClosingLineRefused = -1;

// Banner lines 2 and 3 are Shift_JIS (code page 932) bytes, escaped so that
// the encoding of this source file cannot change them. The strings are split
// where a hex escape is followed by a character that is itself a hex digit.
const char* const kBanner[] = {
    "Quorvel File generator for V2 v0.3",
    "\x82\xB1\x82\xCC\x83v\x83\x8D\x83O\x83\x89\x83\x80\x82\xCD\x81"
    "AQuorvel V1\x97p\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xA9\x82\xE7\x81"
    "AV2\x82\xC9\x95K\x97v\x82\xC8\x83t\x83@\x83"
    "C\x83\x8B\x82\xF0\x8D\xEC\x82\xE8\x8Fo\x82\xB7\x83v\x83\x8D\x83O\x83\x89\x83\x80\x82\xC5\x82\xB7",
    "\x93\xAF\x82\xB6\x83"
    "f\x83"
    "B\x83\x8C\x83N\x83g\x83\x8A\x82\xC9\x81"
    "AV1\x97p\x82\xCC\x88\xC8\x89\xBA\x82\xCC\x83t\x83@\x83"
    "C\x83\x8B\x82\xAA\x95K\x97v\x82\xC5\x82\xB7",
    "BOOT_BAS.ROM, BOOT_DOS.ROM, SUBSYS_C.ROM",
};

// The same banner for a terminal that shows UTF-8, where the Shift_JIS bytes
// would be unreadable. Only what a person reads there changes.
const char* const kBannerUtf8[] = {
    "Quorvel File generator for V2 v0.3",
    u8"このプログラムは、Quorvel V1用のファイルから、V2に必要なファイルを作り出すプログラムです",
    u8"同じディレクトリに、V1用の以下のファイルが必要です",
    "BOOT_BAS.ROM, BOOT_DOS.ROM, SUBSYS_C.ROM",
};

// On Windows standard output is a text-mode stream, so each "\n" reaches the
// console or a redirected file as CR LF.
bool WriteLine(const char* text) {
  return std::fputs(text, stdout) != EOF && std::fputc('\n', stdout) != EOF;
}

void PrintBanner(bool utf8) {
  for (std::size_t i = 0; i < std::size(kBanner); ++i) WriteLine(utf8 ? kBannerUtf8[i] : kBanner[i]);
}

// Only A to Z fold onto a to z, so no locale can make another spelling match.
bool IsCompatibleRomSwitch(const char* argument) {
  for (const char* expected = "-compatiblerom"; *expected != '\0'; ++expected, ++argument) {
    char c = *argument;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *expected) return false;
  }
  return *argument == '\0';
}

// A line on standard error, in the bytes that its reader shows.
void WriteDiagnostic(const std::string& line, Language language, DiagnosticEncoding encoding) {
  const std::string bytes = DiagnosticBytes(line + "\n", language, encoding);
  // Where standard error itself fails, nothing is left to tell the user.
  (void)std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

// Every failure and warning of the run, in the user's language.
void WriteDiagnostics(const qv2gen_result* result, Language language, DiagnosticEncoding encoding) {
  const qv2gen_language rendered = language == Language::kJapanese ? QV2GEN_JAPANESE : QV2GEN_ENGLISH;
  for (std::size_t i = 0; i < qv2gen_diagnostic_count(result); ++i) {
    const qv2gen_diagnostic* diagnostic = qv2gen_diagnostic_at(result, i);
    std::string line(qv2gen_render(diagnostic, rendered, nullptr, 0) + 1, '\0');
    line.resize(qv2gen_render(diagnostic, rendered, &line[0], line.size()));
    WriteDiagnostic(line, language, encoding);
  }
}

struct FreeResult {
  void operator()(qv2gen_result* result) const { qv2gen_free(result); }
};

// The run: the switch, the banner, the images and the closing line; its
// value is the exit status.
int MakeImages(int argc, char** argv, Language language, DiagnosticEncoding encoding) {
  bool compatibleRom = false;
  if (argc == 2 && IsCompatibleRomSwitch(argv[1])) {
    WriteLine("Generate compatible ROM mode");
    compatibleRom = true;
  }
  PrintBanner(BannerInUtf8());
  // The banner goes out before any diagnostic that the operations write to
  // standard error, so the two streams read in order on one console.
  // Not examined: only the closing line decides the status (below).
  (void)std::fflush(stdout);

  // The images of the current directory, made as the library makes them.
  const std::unique_ptr<qv2gen_result, FreeResult> result(
      qv2gen_generate_in_folder(nullptr, compatibleRom ? QV2GEN_COMPATIBLE : QV2GEN_NORMAL));
  if (result == nullptr) {
    WriteLine("Error!");  // out of memory
    return 1;
  }
  WriteDiagnostics(result.get(), language, encoding);
  if (!qv2gen_succeeded(result.get())) {
    WriteLine("Error!");
    return 1;
  }

  // The exit status tells whether standard output took the closing line, so
  // the line is pushed out of the stream's buffer before deciding.
  errno = 0;
  if (!WriteLine("Succeed to generate V2 files!") || std::fflush(stdout) != 0) {
    Diagnostic refused{Diagnostic::kFailure, StandardOutputName(language)};
    refused.attempt = Attempt::kWrite;
    refused.error = errno;
    WriteDiagnostic(Render(refused, language), language, encoding);
    return kClosingLineRefused;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Without a safe descriptor for every standard stream, no image is touched.
  if (!OpenClosedStandardStreams()) return 1;
#ifdef SIGXFSZ
  // A write past the limit on a file's size then fails with its reason and
  // the image is abandoned, rather than the signal ending the run half-way.
  (void)std::signal(SIGXFSZ, SIG_IGN);
#endif
  const Language language = UserLanguage();
  const DiagnosticEncoding encoding = StandardErrorEncoding();

  // Double-clicked in Explorer, the window would close with the run, before
  // anyone read it: it says how the run ended and what to do, and stays
  // until a key is pressed. From a console or a script nothing of this is
  // seen, and the run's output and status are the same.
  const bool ownWindow = InWindowOfItsOwn();
  const int status = MakeImages(argc, argv, language, encoding);
  if (ownWindow) {
    // Not examined: the status is decided, and the words go to the window itself.
    (void)std::fflush(stdout);
    (void)std::fflush(stderr);
    ShowAndWaitForKey(
        OwnWindowWords(language, status == 0 || status == kClosingLineRefused, WorkingFolder()));
  }
  return status;
}
