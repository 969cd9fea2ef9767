// The system's calls on Windows: the C runtime's descriptors in binary mode,
// every name after the run's folder's path, and every path given to Windows'
// wide calls, so that any name the file system holds can be reached, past
// MAX_PATH too. Windows' own file systems ignore case already, and its links
// are left to it.
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "romimage/system.h"

namespace {

// Windows' reasons as the C library's numbers, so that a failure reads as it
// would on POSIX; "Input/output error" is left for what is one. A name that
// Windows cannot hold (ERROR_INVALID_NAME) is missing to a call that looks
// for it, and an invalid argument to one that would make it, as a POSIX file
// system that cannot hold the name says.
int ErrnoOf(DWORD error, bool making = false) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_INVALID_NAME:
      return making ? EINVAL : ENOENT;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return ENAMETOOLONG;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:  // another program holds the file open
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_NOT_SUPPORTED:
      return ENOTSUP;
    case ERROR_CANT_RESOLVE_FILENAME:  // a loop of links
      return ELOOP;
    default:
      return EIO;
  }
}

// -1 with errno set from Windows' last reason.
int Failed(bool making = false) {
  errno = ErrnoOf(GetLastError(), making);
  return -1;
}

// A path's bytes in UTF-16: UTF-8 where they are valid UTF-8, else the ANSI
// code page's, as the ANSI calls read them, so that a program that passes
// the bytes of the user's code page (932 on a Japanese Windows) still works.
std::wstring WideOf(const std::string& bytes) {
  if (bytes.empty()) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  UINT page = CP_UTF8;
  DWORD flags = MB_ERR_INVALID_CHARS;
  int length = MultiByteToWideChar(page, flags, bytes.data(), size, nullptr, 0);
  if (length <= 0) {
    page = CP_ACP;
    flags = 0;
    length = MultiByteToWideChar(page, flags, bytes.data(), size, nullptr, 0);
  }
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  (void)MultiByteToWideChar(page, flags, bytes.data(), size, &wide[0], length);
  return wide;
}

bool StartsWith(const std::wstring& path, const wchar_t* prefix) {
  return path.compare(0, std::wcslen(prefix), prefix) == 0;
}

// The folder's path as every call takes it: absolute (a relative one found
// from the current folder), with backslashes, in the \\?\ form, in which
// Windows takes the path as it stands and no MAX_PATH limits it; a UNC
// path's is \\?\UNC\server\share. -1 with errno set.
int ExtendedPath(const std::wstring& path, std::wstring* extended) {
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return Failed();
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
  if (length == 0) return Failed();
  if (length >= size) {  // the current folder changed in between
    errno = EAGAIN;
    return -1;
  }
  full.resize(length);
  // Past this, Windows' calls cannot take the path at all (its length is
  // counted in 16 bits of bytes), whatever they answer.
  if (full.size() + 8 > 32767) {
    errno = ENAMETOOLONG;
    return -1;
  }
  if (StartsWith(full, L"\\\\?\\") || StartsWith(full, L"\\\\.\\"))
    *extended = full;
  else if (StartsWith(full, L"\\\\"))
    *extended = L"\\\\?\\UNC\\" + full.substr(2);
  else
    *extended = L"\\\\?\\" + full;
  return 0;
}

std::wstring PathOf(const Folder& folder, const std::string& name) {
  return folder.current ? WideOf(name) : folder.path + WideOf(name);
}

// A C runtime descriptor for the file, opened as access and disposition say
// and shared as _open shares it: others may read and write it too.
int Open(const Folder& folder, const std::string& name, DWORD access, DWORD disposition, int flags) {
  const HANDLE handle = CreateFileW(PathOf(folder, name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Failed(disposition == CREATE_NEW);
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
  if (fd < 0) {
    const int error = errno;
    (void)CloseHandle(handle);  // never used: nothing is lost
    errno = error;
    return -1;
  }
  // Bytes pass untranslated, whatever the runtime's default mode.
  (void)_setmode(fd, _O_BINARY);
  return fd;
}

int OpenForReading(const Folder& folder, const std::string& name) {
  return Open(folder, name, GENERIC_READ, OPEN_EXISTING, _O_RDONLY);
}
int Probe(const Folder& folder, const std::string& name) {
  return Open(folder, name, GENERIC_WRITE, OPEN_EXISTING, _O_WRONLY);
}
int OpenInPlace(const Folder& folder, const std::string& name) {
  return Open(folder, name, GENERIC_WRITE, TRUNCATE_EXISTING, _O_WRONLY);
}
int CreateNew(const Folder& folder, const std::string& path) {
  return Open(folder, path, GENERIC_WRITE, CREATE_NEW, _O_WRONLY);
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

// Replaces the old image in one step, and returns once the move is on disk.
int Rename(const Folder& folder, const std::string& from, const std::string& to) {
  if (MoveFileExW(PathOf(folder, from).c_str(), PathOf(folder, to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0)
    return 0;
  return Failed(true);
}
int Remove(const Folder& folder, const std::string& path) {
  return DeleteFileW(PathOf(folder, path).c_str()) != 0 ? 0 : Failed();
}
// MOVEFILE_WRITE_THROUGH has already made the move durable.
int SyncFolderOf(const Folder&, const std::string&) { return 0; }
std::vector<std::string> MatchesIgnoringCase(const Folder&, const std::string&) { return {}; }
std::string FinalPath(const Folder&, const std::string& name) { return name; }
std::uint64_t CopyInKernel(int, int) { return 0; }
// The folder is looked at once, so that one that is missing, or a file, fails
// naming itself, as on POSIX, rather than as each file in it.
int OpenFolderWide(const std::wstring& path, Folder* folder) {
  std::wstring extended;
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  if (ExtendedPath(path, &extended) != 0) return -1;
  // A separator at the end is only the root's ("\\?\C:\"): a file's name
  // with one would be no name at all.
  while (extended.size() > 1 && extended.back() == L'\\' && extended[extended.size() - 2] != L':')
    extended.pop_back();
  const DWORD attributes = GetFileAttributesW(extended.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Failed();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    errno = ENOTDIR;
    return -1;
  }
  if (extended.back() != L'\\') extended += L'\\';
  folder->current = false;
  folder->path = std::move(extended);
  return 0;
}
int OpenFolder(const std::string& path, Folder* folder) { return OpenFolderWide(WideOf(path), folder); }
void CloseFolder(Folder* folder) { *folder = Folder{}; }
unsigned ProcessNumber() { return static_cast<unsigned>(GetCurrentProcessId()); }

constexpr System kWindows = {
    OpenForReading, Probe,        OpenInPlace, CreateNew,      Describe,
    KeepMode,       Read,         Write,       Seek,           Sync,
    Close,          Rename,       Remove,      SyncFolderOf,   MatchesIgnoringCase,
    FinalPath,      CopyInKernel, OpenFolder,  OpenFolderWide, CloseFolder,
    ProcessNumber,
};

}  // namespace

const System& PlatformSystem() { return kWindows; }
