// The library's calls to Windows (romimage/system-windows.cpp) against a new
// folder in the current one, as tests/system_test.cpp tries POSIX's: each
// call's success and the reason of each failure. Prints one line a check and
// ends with status 1 if any failed. Run under Wine by tests/run-under-wine.sh.
#include <direct.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "romimage/system.h"

namespace {

int failures = 0;

void Check(bool passed, const char* what) {
  std::printf("%s: %s\n", passed ? "ok" : "FAILED", what);
  if (!passed) ++failures;
}

// A failure that says why: the call returned -1 with errno set to error.
void CheckReason(int returned, int error, const char* what) {
  const int reason = errno;
  Check(returned == -1 && reason == error, what);
  if (returned != -1 || reason != error)
    std::printf("  returned %d, errno %d, expected %d\n", returned, reason, error);
}

bool WriteAll(const System& sys, int fd, const char* text) {
  const std::size_t size = std::strlen(text);
  return sys.write(fd, reinterpret_cast<const unsigned char*>(text), size) == static_cast<long>(size);
}

}  // namespace

int main() {
  const System& sys = PlatformSystem();
  const std::string dir = "system-calls-folder";
  Check(_mkdir(dir.c_str()) == 0, "a new folder");
  Folder folder;
  Check(sys.openFolder(dir, &folder) == 0, "openFolder names the folder");

  // Made through the interface itself: a new file, written, synced, closed.
  const int made = sys.createNew(folder, "IN");
  Check(made >= 0 && WriteAll(sys, made, "abcdef") && sys.sync(made) == 0 && sys.close(made) == 0,
        "createNew, write, sync and close a new file");

  const int in = sys.openForReading(folder, "IN");
  unsigned char buffer[8] = {};
  Check(in >= 0 && sys.read(in, buffer, sizeof buffer) == 6, "openForReading and read the whole file");
  Check(sys.seek(in, 4) && sys.read(in, buffer, sizeof buffer) == 2 && buffer[0] == 'e',
        "seek, then read on from there");
  Check(sys.read(in, buffer, sizeof buffer) == 0, "read at the end gives 0");
  Check(sys.close(in) == 0, "close an input");

  errno = 0;
  CheckReason(sys.openForReading(folder, "MISSING"), ENOENT, "openForReading of a missing file: ENOENT");
  errno = 0;
  CheckReason(sys.probe(folder, "MISSING"), ENOENT, "probe of a missing file: ENOENT");
  errno = 0;
  CheckReason(sys.createNew(folder, "IN"), EEXIST, "createNew of a file that is there: EEXIST");
  errno = 0;
  CheckReason(sys.rename(folder, "MISSING", "OTHER"), ENOENT, "rename of a missing file: ENOENT");

  // An old image replaced whole by a new file put in its place.
  const int old = sys.createNew(folder, "IMAGE");
  Check(old >= 0 && WriteAll(sys, old, "old") && sys.close(old) == 0, "an old image");
  const int probe = sys.probe(folder, "IMAGE");
  OldFile described;
  Check(probe >= 0 && sys.describe(probe, &described) && described.regular,
        "probe and describe a regular file");
  Check(probe >= 0 && sys.close(probe) == 0, "close the probe");
  const int fresh = sys.createNew(folder, "IMAGE.new");
  sys.keepMode(fresh, described);
  Check(fresh >= 0 && WriteAll(sys, fresh, "new") && sys.sync(fresh) == 0 && sys.close(fresh) == 0,
        "write the new image aside");
  Check(sys.rename(folder, "IMAGE.new", "IMAGE") == 0, "rename it over the old image");
  Check(sys.syncFolderOf(folder, "IMAGE") == 0, "syncFolderOf");
  const int back = sys.openForReading(folder, "IMAGE");
  Check(back >= 0 && sys.read(back, buffer, sizeof buffer) == 3 && std::memcmp(buffer, "new", 3) == 0,
        "the image holds the new bytes");
  if (back >= 0) (void)sys.close(back);

  Check(sys.matchesIgnoringCase(folder, "image").empty(), "matchesIgnoringCase leaves case to Windows");
  Check(sys.finalPath(folder, "IMAGE") == "IMAGE", "finalPath leaves links to Windows");
  Check(sys.copyInKernel(0, 1) == 0, "copyInKernel moves nothing");
  Check(sys.remove(folder, "IMAGE") == 0 && sys.remove(folder, "IN") == 0, "remove two files");
  errno = 0;
  CheckReason(sys.openForReading(folder, "IMAGE"), ENOENT, "remove: the file is gone");
  errno = 0;
  CheckReason(sys.remove(folder, "IMAGE"), ENOENT, "remove of a missing file: ENOENT");

  // Windows' own reasons, read as the C library's numbers that POSIX would give.
  errno = 0;
  {
    Folder far;
    CheckReason(sys.openFolder(std::string(40000, 'n'), &far), ENAMETOOLONG,
                "openFolder of a path past Windows' 32767 characters: ENAMETOOLONG");
  }
  errno = 0;
  CheckReason(sys.createNew(folder, "a?b"), EINVAL, "createNew of a name that Windows cannot hold: EINVAL");
  errno = 0;
  CheckReason(sys.openForReading(folder, "MISSING\\IN"), ENOENT,
              "openForReading in a missing folder: ENOENT");
  sys.closeFolder(&folder);
  Check(folder.current, "closeFolder goes back to the current directory");

  // The folder is looked at once: missing, or a file, it fails naming itself.
  Folder nowhere;
  errno = 0;
  CheckReason(sys.openFolder(dir + "\\MISSING", &nowhere), ENOENT, "openFolder of a missing folder: ENOENT");
  const int file = sys.createNew(folder, dir + "\\FILE");
  Check(file >= 0 && sys.close(file) == 0, "a file");
  errno = 0;
  CheckReason(sys.openFolder(dir + "\\FILE", &nowhere), ENOTDIR, "openFolder of a file: ENOTDIR");
  errno = 0;
  CheckReason(sys.openFolderWide(L"system-calls-folder\\MISSING", &nowhere), ENOENT,
              "openFolderWide of a missing folder: ENOENT");
  Check(sys.openFolderWide(L"system-calls-folder/", &nowhere) == 0 &&
            nowhere.path.rfind(L"\\\\?\\", 0) == 0 && nowhere.path.back() == L'\\' &&
            nowhere.path.find(L'/') == std::wstring::npos,
        "openFolderWide: the path absolute, in the \\\\?\\ form, with backslashes");
  sys.closeFolder(&nowhere);
  return failures == 0 ? 0 : 1;
}
