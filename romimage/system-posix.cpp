// The system's calls on POSIX (Linux, macOS, the BSDs, Emscripten): every
// name relative to the run's folder's descriptor, so that a run keeps to its
// folder however the current directory changes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "romimage/system.h"

namespace {

int At(const Folder& folder) { return folder.current ? AT_FDCWD : folder.descriptor; }

int OpenForReading(const Folder& folder, const std::string& name) {
  return openat(At(folder), name.c_str(), O_RDONLY | O_CLOEXEC);
}
int Probe(const Folder& folder, const std::string& name) {
  return openat(At(folder), name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}
int OpenInPlace(const Folder& folder, const std::string& name) {
  return openat(At(folder), name.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
}
int CreateNew(const Folder& folder, const std::string& path) {
  return openat(At(folder), path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
}
bool Describe(int fd, OldFile* old) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return false;
  old->regular = S_ISREG(status.st_mode);
  old->mode = status.st_mode & 07777;
  return true;
}
// Not being allowed to (another user's image in a shared folder) leaves the
// default, as a new image gets, and is no reason to lose the run.
void KeepMode(int fd, const OldFile& old) { (void)fchmod(fd, static_cast<mode_t>(old.mode)); }
long Read(int fd, unsigned char* buffer, std::size_t size) { return read(fd, buffer, size); }
long Write(int fd, const unsigned char* buffer, std::size_t size) { return write(fd, buffer, size); }
bool Seek(int fd, std::uint64_t offset) { return lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0; }
int Sync(int fd) { return fsync(fd); }
int Close(int fd) { return close(fd); }
int Rename(const Folder& folder, const std::string& from, const std::string& to) {
  return renameat(At(folder), from.c_str(), At(folder), to.c_str());
}
int Remove(const Folder& folder, const std::string& path) { return unlinkat(At(folder), path.c_str(), 0); }
unsigned ProcessNumber() { return static_cast<unsigned>(getpid()); }

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

int OpenFolderOf(const Folder& folder, const std::string& path) {
  const std::string prefix = FolderOf(path);
  return openat(At(folder), prefix.empty() ? "." : prefix.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A file system that cannot sync a folder (EINVAL) has nothing more to make durable.
int SyncFolderOf(const Folder& folder, const std::string& path) {
  const int fd = OpenFolderOf(folder, path);
  if (fd < 0) return -1;
  int synced = fsync(fd);
  if (synced != 0 && errno == EINVAL) synced = 0;
  const int error = errno;
  (void)close(fd);  // only read: nothing is lost
  errno = error;
  return synced;
}

// A name that is no link, or whose link cannot be read, stands for itself.
std::string FinalPath(const Folder& folder, const std::string& name) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {  // as the kernel's own limit for a loop of links
    std::vector<char> target(4096);
    const ssize_t length = readlinkat(At(folder), path.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return path;
    // A relative target is found from the link's own folder.
    std::string next = target[0] == '/' ? std::string() : FolderOf(path);
    next.append(target.data(), static_cast<std::size_t>(length));
    path = std::move(next);
  }
  return path;
}

// Only A to Z fold onto a to z, as the switch is compared: no locale can
// make two other names the same.
bool SameButForCase(const char* a, const char* b) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (fold(*a) != fold(*b)) return false;
  return *a == *b;
}

struct CloseDirectory {
  void operator()(DIR* dir) const { (void)closedir(dir); }  // only read: nothing is lost
};

// The exact name is among the matches if it is there.
std::vector<std::string> MatchesIgnoringCase(const Folder& folder, const std::string& path) {
  const std::string prefix = FolderOf(path);
  const std::string name = path.substr(prefix.size());
  std::vector<std::string> matches;
  const int fd = OpenFolderOf(folder, path);
  if (fd < 0) return matches;
  // fdopendir owns fd from here, and closedir closes it.
  const std::unique_ptr<DIR, CloseDirectory> dir(fdopendir(fd));
  if (dir == nullptr) {
    (void)close(fd);  // only read: nothing is lost
    return matches;
  }
  while (const dirent* entry = readdir(dir.get()))
    if (SameButForCase(entry->d_name, name.c_str())) matches.push_back(prefix + entry->d_name);
  std::sort(matches.begin(), matches.end());
  return matches;
}

// On Linux the kernel moves the bytes, as cat does. It stops at the end of
// the input or at the first call that fails: the caller's own loop then
// carries on from there and reports any error with its reason.
std::uint64_t CopyInKernel(int input, int output) {
  std::uint64_t copied = 0;
#if defined(__linux__)
  for (;;) {
    const ssize_t moved = copy_file_range(input, nullptr, output, nullptr, 1 << 30, 0);
    if (moved <= 0) break;
    copied += static_cast<std::uint64_t>(moved);
  }
#else
  (void)input;
  (void)output;
#endif
  return copied;
}

int OpenFolder(const std::string& path, Folder* folder) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  folder->current = false;
  folder->descriptor = fd;
  return 0;
}
// A POSIX path is bytes, and never UTF-16.
int OpenFolderWide(const std::wstring&, Folder*) {
  errno = ENOSYS;
  return -1;
}
void CloseFolder(Folder* folder) {
  if (!folder->current && folder->descriptor >= 0)
    (void)close(folder->descriptor);  // only read: nothing is lost
  *folder = Folder{};
}

constexpr System kPosix = {
    OpenForReading, Probe,        OpenInPlace, CreateNew,      Describe,
    KeepMode,       Read,         Write,       Seek,           Sync,
    Close,          Rename,       Remove,      SyncFolderOf,   MatchesIgnoringCase,
    FinalPath,      CopyInKernel, OpenFolder,  OpenFolderWide, CloseFolder,
    ProcessNumber,
};

}  // namespace

const System& PlatformSystem() { return kPosix; }
