// Every call that the library makes to the system, behind one table: the
// rest of the library never asks which system it runs on. system-posix.cpp
// and system-windows.cpp each fill the table for one (the build picks one);
// a test may put a table of its own in a run's place to watch or fail calls.
#ifndef QUORVEL_ROMIMAGE_SYSTEM_H
#define QUORVEL_ROMIMAGE_SYSTEM_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Where a run's files are: the current directory (the default), a folder's
// open descriptor (POSIX), or a folder's path (Windows). Names are relative
// to it; files are descriptors, not streams, and bytes pass untranslated.
struct Folder {
  bool current = true;  // the current directory; else descriptor or path
  int descriptor = -1;
  // Windows' wide calls take it whole: absolute, in the \\?\ form that no
  // MAX_PATH limits, with a separator at its end.
  std::wstring path;
};

// What an image's old place was, looked at before it is replaced.
struct OldFile {
  bool regular = true;  // a device or a named pipe is not
  unsigned mode = 0;    // permission bits, where the system keeps them
};

// Each call sets errno on failure, as the C library does; descriptors are
// the C library's (open, read, close).
struct System {
  // Opens name for reading: a descriptor, or -1.
  int (*openForReading)(const Folder& folder, const std::string& name);
  // Opens an image's place for writing without creating or truncating it,
  // to learn whether it is there and may be written; a named pipe with no
  // reader answers at once (ENXIO) rather than waiting.
  int (*probe)(const Folder& folder, const std::string& name);
  // Opens a place that holds no regular file, to write into it as it stands.
  int (*openInPlace)(const Folder& folder, const std::string& name);
  // Creates path, which must not be there yet (EEXIST if it is).
  int (*createNew)(const Folder& folder, const std::string& path);
  // What the open file fd is; false if the system cannot tell, and then it
  // counts as a regular file.
  bool (*describe)(int fd, OldFile* old);
  // Gives the new image fd the old one's permission bits, where that is allowed.
  void (*keepMode)(int fd, const OldFile& old);
  // Bytes moved, 0 at the end, or -1.
  long (*read)(int fd, unsigned char* buffer, std::size_t size);
  long (*write)(int fd, const unsigned char* buffer, std::size_t size);
  bool (*seek)(int fd, std::uint64_t offset);
  // Makes what was written to fd durable: 0, or -1.
  int (*sync)(int fd);
  int (*close)(int fd);
  // Puts from in to's place in one step: 0, or -1.
  int (*rename)(const Folder& folder, const std::string& from, const std::string& to);
  // Removes path: 0, or -1.
  int (*remove)(const Folder& folder, const std::string& path);
  // Makes the entries of path's folder durable (a rename in it): 0, or -1.
  int (*syncFolderOf)(const Folder& folder, const std::string& path);
  // The entries of path's folder whose names differ from path's only in
  // ASCII case, as paths, in order; none where the file system ignores case.
  std::vector<std::string> (*matchesIgnoringCase)(const Folder& folder, const std::string& path);
  // The file that name finally stands for, through any symbolic links.
  std::string (*finalPath)(const Folder& folder, const std::string& name);
  // Bytes that the kernel moved from input to output at their positions,
  // unseen by this process, until the input's end or a failure; 0 where it
  // cannot.
  std::uint64_t (*copyInKernel)(int input, int output);
  // Makes folder the one at path: 0, or -1 (a folder that cannot be opened,
  // or a file: ENOTDIR). On POSIX path is bytes, as the system takes them; on
  // Windows UTF-8, or where the bytes are not UTF-8, the ANSI code page's.
  int (*openFolder)(const std::string& path, Folder* folder);
  // The same for a path in UTF-16, Windows' own form; POSIX has none (ENOSYS).
  int (*openFolderWide)(const std::wstring& path, Folder* folder);
  // Lets go of what openFolder took.
  void (*closeFolder)(Folder* folder);
  // This process's number, for names that no other process makes.
  unsigned (*processNumber)();
};

// The table of the system that the library is built for.
const System& PlatformSystem();

#endif
