// The run's inputs and images in a folder on disk: a name found whatever the
// case of its letters, and an image written whole or not at all, through a
// new file that is put in the image's place and made durable there.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "romimage/streams.h"

namespace {

// ---- Finding a name --------------------------------------------------------------

// Opens name with open(run, name); where it is missing, the one entry that
// differs from it only in case, whose name then replaces *name. -1 with errno
// set when nothing is opened; two or more entries are reported here.
using Open = int (*)(const Folder& folder, const std::string& name);
int OpenIgnoringCase(Run& run, std::string* name, Attempt attempt, Open open) {
  errno = 0;
  int fd = open(run.folder, *name);
  if (fd >= 0 || errno != ENOENT) return fd;
  std::vector<std::string> matches = run.system->matchesIgnoringCase(run.folder, *name);
  if (matches.size() > 1) {
    Diagnostic d{Diagnostic::kAmbiguousName, *name};
    d.attempt = attempt;
    d.matches = std::move(matches);
    run.Report(d);
    errno = 0;
    return -2;  // reported
  }
  errno = ENOENT;
  if (matches.size() == 1 && matches[0] != *name) {
    *name = matches[0];
    fd = open(run.folder, *name);
  }
  return fd;
}

// A descriptor owned for the length of one scope. Only a failure path
// leaves it open to the destructor, and that failure is already reported.
// Close() on the success path is checked: NFS and disk quotas report a
// delayed write's error there, after every write has succeeded.
class OwnedFile {
 public:
  OwnedFile(const System& system, int fd) : system_(system), fd_(fd) {}
  ~OwnedFile() { Discard(); }
  OwnedFile(const OwnedFile&) = delete;
  OwnedFile& operator=(const OwnedFile&) = delete;

  int Get() const { return fd_; }
  // false, with errno set, when the system reports a failure.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    errno = 0;
    return system_.close(fd) == 0;
  }
  // Closes a file whose contents no longer matter.
  void Discard() {
    if (fd_ >= 0) (void)system_.close(fd_);
    fd_ = -1;
  }

 private:
  const System& system_;
  int fd_;
};

// ---- Inputs ----------------------------------------------------------------------

class DiskInput : public RomInput {
 public:
  DiskInput(Run& run, std::string name, int fd) : RomInput(run, std::move(name)), file_(*run.system, fd) {}

  // As fread does, fewer bytes than asked only at the end of the file: a
  // pipe that delivers a block in parts still fills it.
  bool Read(unsigned char* buffer, std::size_t size, std::size_t* got) override {
    *got = 0;
    while (*got < size) {
      errno = 0;
      const long n = run_.system->read(file_.Get(), buffer + *got, size - *got);
      if (n < 0) {
        ReportFailure(run_, name_, Attempt::kRead, errno);
        return false;
      }
      if (n == 0) break;
      *got += static_cast<std::size_t>(n);
    }
    return true;
  }

  bool Seek(std::uint64_t offset) override {
    errno = 0;
    if (run_.system->seek(file_.Get(), offset)) return true;
    ReportFailure(run_, name_, Attempt::kSeek, errno);
    return false;
  }

  bool Close() override {
    if (file_.Close()) return true;
    ReportFailure(run_, name_, Attempt::kClose, errno);
    return false;
  }

  std::uint64_t MoveTo(RomImage& output) override {
    return output.Descriptor() >= 0 ? run_.system->copyInKernel(file_.Get(), output.Descriptor()) : 0;
  }

 private:
  OwnedFile file_;
};

// ---- Images ----------------------------------------------------------------------

// Writes every byte, or reports the failure.
bool WriteAll(Run& run, const std::string& name, int fd, const unsigned char* buffer, std::size_t size) {
  while (size > 0) {
    errno = 0;
    const long n = run.system->write(fd, buffer, size);
    if (n <= 0) {
      ReportFailure(run, name, Attempt::kWrite, errno);
      return false;
    }
    buffer += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// An image written into a new file beside the one it replaces, at path (the
// final target of the image's name).
class DiskImage : public RomImage {
 public:
  DiskImage(Run& run, std::string name, std::string path, std::string temporary, int fd)
      : RomImage(run, std::move(name)),
        path_(std::move(path)),
        temporary_(std::move(temporary)),
        file_(*run.system, fd) {}
  ~DiskImage() override { Abandon(); }

  bool Write(const unsigned char* buffer, std::size_t size) override {
    return WriteAll(run_, name_, file_.Get(), buffer, size);
  }

  bool Commit() override {
    errno = 0;
    if (run_.system->sync(file_.Get()) != 0) return Fail(Attempt::kSync);
    if (!file_.Close()) return Fail(Attempt::kClose);
    errno = 0;
    if (run_.system->rename(run_.folder, temporary_, path_) != 0) return Fail(Attempt::kRename);
    temporary_.clear();
    Made();
    // The new image is whole in its place now; only its durability across a
    // power cut is left to confirm.
    errno = 0;
    if (run_.system->syncFolderOf(run_.folder, path_) != 0) return Fail(Attempt::kSync);
    return true;
  }

  int Descriptor() const override { return file_.Get(); }

 private:
  bool Fail(Attempt attempt) {
    ReportFailure(run_, name_, attempt, errno);
    Abandon();
    return false;
  }
  // Removes the new file, if it is still this run's own. One that stays
  // is named, for only the user can remove it now.
  void Abandon() {
    file_.Discard();
    if (temporary_.empty()) return;
    std::string temporary;
    temporary.swap(temporary_);
    errno = 0;
    if (run_.system->remove(run_.folder, temporary) == 0) return;
    const int error = errno;
    try {
      ReportFailure(run_, temporary, Attempt::kRemove, error);
    } catch (...) {  // std::bad_alloc, perhaps in a destructor: the run has failed for its own reason
    }
  }

  std::string path_;
  std::string temporary_;
  OwnedFile file_;
};

// A place that holds no regular file (a device, a named pipe) is written as
// it stands: there is no old image there to keep.
class StreamImage : public RomImage {
 public:
  StreamImage(Run& run, std::string name, int fd) : RomImage(run, std::move(name)), file_(*run.system, fd) {}

  bool Write(const unsigned char* buffer, std::size_t size) override {
    return WriteAll(run_, name_, file_.Get(), buffer, size);
  }
  bool Commit() override {
    if (!file_.Close()) {
      ReportFailure(run_, name_, Attempt::kClose, errno);
      return false;
    }
    Made();
    return true;
  }
  int Descriptor() const override { return file_.Get(); }

 private:
  OwnedFile file_;
};

// The new file's name says whose it is and what it is for, and no run takes
// it for an image. Its six letters differ from one attempt to the next.
std::string TemporaryName(const std::string& path, std::uint64_t* seed) {
  *seed = *seed * 6364136223846793005u + 1442695040888963407u;
  const char* const letters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = path + ".quorvel-";
  std::uint64_t bits = *seed >> 16;
  for (int i = 0; i < 6; ++i, bits /= 36) name += letters[bits % 36];
  return name + ".tmp";
}

// Creates a new file beside path, under a name of its own; -1 with errno set.
int CreateTemporary(const Run& run, const std::string& path, std::string* temporary) {
  std::uint64_t seed =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (std::uint64_t{run.system->processNumber()} << 32) ^ reinterpret_cast<std::uintptr_t>(temporary);
  for (int attempt = 0; attempt < 100; ++attempt) {
    *temporary = TemporaryName(path, &seed);
    errno = 0;
    const int fd = run.system->createNew(run.folder, *temporary);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

// The exact name costs one open, as it always did; the folder is read only
// when that name is missing.
std::unique_ptr<RomInput> OpenFolderInput(Run& run, const char* name) {
  std::string found = name;
  const int fd = OpenIgnoringCase(run, &found, Attempt::kOpenForReading, run.system->openForReading);
  if (fd >= 0) return std::make_unique<DiskInput>(run, found, fd);
  if (fd == -1) ReportFailure(run, found, Attempt::kOpenForReading, errno);
  return nullptr;
}

// The image's place is looked at first, so that one that cannot be written
// (a folder, a file that may not be written) fails as it always did, before
// anything new is made. An old image whose name differs in case is replaced
// under its own name rather than left beside a new one, as Windows does.
std::unique_ptr<RomImage> CreateFolderImage(Run& run, const char* name) {
  std::string found = name;
  const int probe = OpenIgnoringCase(run, &found, Attempt::kCreate, run.system->probe);
  if (probe == -2) return nullptr;
  const int error = errno;
  OldFile old;
  const bool exists = probe >= 0;
  // What the system cannot tell counts as a regular file, whose mode is left as new.
  const bool described = exists && run.system->describe(probe, &old);
  const bool regular = !described || old.regular;
  if (exists) (void)run.system->close(probe);  // opened only to look: nothing was written
  if (!exists && error != ENOENT && error != ENXIO) {
    ReportFailure(run, found, Attempt::kCreate, error);
    return nullptr;
  }
  errno = 0;
  if (!regular || error == ENXIO) {
    const int fd = run.system->openInPlace(run.folder, found);
    if (fd >= 0) return std::make_unique<StreamImage>(run, found, fd);
    ReportFailure(run, found, Attempt::kCreate, errno);
    return nullptr;
  }
  const std::string path = run.system->finalPath(run.folder, found);
  std::string temporary;
  const int fd = CreateTemporary(run, path, &temporary);
  if (fd < 0) {
    ReportFailure(run, found, Attempt::kCreate, errno);
    return nullptr;
  }
  if (described) run.system->keepMode(fd, old);
  return std::make_unique<DiskImage>(run, found, path, temporary, fd);
}
