// The system's calls on Windows: the C runtime's descriptors in binary mode,
// every name after the run's folder's path. Windows' own file systems ignore
// case already, and its links are left to it.
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <string>
#include <vector>

#include "romimage/system.h"

namespace {

std::string PathOf(const Folder& folder, const std::string& name) {
  return folder.current ? name : folder.path + name;
}

int OpenForReading(const Folder& folder, const std::string& name) {
  return _open(PathOf(folder, name).c_str(), _O_RDONLY | _O_BINARY);
}
int Probe(const Folder& folder, const std::string& name) {
  return _open(PathOf(folder, name).c_str(), _O_WRONLY | _O_BINARY);
}
int OpenInPlace(const Folder& folder, const std::string& name) {
  return _open(PathOf(folder, name).c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
}
int CreateNew(const Folder& folder, const std::string& path) {
  return _open(PathOf(folder, path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
               _S_IREAD | _S_IWRITE);
}
bool Describe(int fd, OldFile* old) {
  struct _stat64 status {};
  if (_fstat64(fd, &status) != 0) return false;
  old->regular = (status.st_mode & _S_IFREG) != 0;
  return true;
}
void KeepMode(int, const OldFile&) {}  // Windows keeps no permission bits to carry over
long Read(int fd, unsigned char* buffer, std::size_t size) {
  return _read(fd, buffer, static_cast<unsigned>(size));
}
long Write(int fd, const unsigned char* buffer, std::size_t size) {
  return _write(fd, buffer, static_cast<unsigned>(size));
}
bool Seek(int fd, std::uint64_t offset) {
  return _lseeki64(fd, static_cast<long long>(offset), SEEK_SET) >= 0;
}
// _commit is FlushFileBuffers on the file's handle.
int Sync(int fd) { return _commit(fd); }
int Close(int fd) { return _close(fd); }

// The reasons that MoveFileEx gives, as the C library's numbers.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:  // another program holds the image open
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    default:
      return EIO;
  }
}
// Replaces the old image in one step, and returns once the move is on disk.
int Rename(const Folder& folder, const std::string& from, const std::string& to) {
  if (MoveFileExA(PathOf(folder, from).c_str(), PathOf(folder, to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
    return 0;
  errno = ErrnoOf(GetLastError());
  return -1;
}
void Remove(const Folder& folder, const std::string& path) { (void)_unlink(PathOf(folder, path).c_str()); }
// MOVEFILE_WRITE_THROUGH has already made the move durable.
int SyncFolderOf(const Folder&, const std::string&) { return 0; }
std::vector<std::string> MatchesIgnoringCase(const Folder&, const std::string&) { return {}; }
std::string FinalPath(const Folder&, const std::string& name) { return name; }
std::uint64_t CopyInKernel(int, int) { return 0; }
int OpenFolder(const std::string& path, Folder* folder) {
  folder->current = false;
  folder->path = path;
  if (folder->path.back() != '\\' && folder->path.back() != '/') folder->path += '\\';
  return 0;
}
void CloseFolder(Folder* folder) { *folder = Folder{}; }
unsigned ProcessNumber() { return static_cast<unsigned>(GetCurrentProcessId()); }

constexpr System kWindows = {
    OpenForReading, Probe,        OpenInPlace, CreateNew,    Describe,
    KeepMode,       Read,         Write,       Seek,         Sync,
    Close,          Rename,       Remove,      SyncFolderOf, MatchesIgnoringCase,
    FinalPath,      CopyInKernel, OpenFolder,  CloseFolder,  ProcessNumber,
};

}  // namespace

const System& PlatformSystem() { return kWindows; }
