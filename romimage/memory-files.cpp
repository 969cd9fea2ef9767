// The run's inputs and images in memory: the library's run on bytes that a
// caller holds, as the page and emulators make it.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "romimage/streams.h"

namespace {

class MemoryInput : public RomInput {
 public:
  MemoryInput(Run& run, std::string name, const std::string& bytes)
      : RomInput(run, std::move(name)), bytes_(bytes) {}

  bool Read(unsigned char* buffer, std::size_t size, std::size_t* got) override {
    *got = position_ < bytes_.size() ? std::min(size, bytes_.size() - position_) : 0;
    std::memcpy(buffer, bytes_.data() + std::min(position_, bytes_.size()), *got);
    position_ += *got;
    return true;
  }
  bool Seek(std::uint64_t offset) override {
    position_ = static_cast<std::size_t>(std::min<std::uint64_t>(offset, bytes_.size()));
    return true;
  }
  bool Close() override { return true; }

 private:
  const std::string& bytes_;
  std::size_t position_ = 0;
};

// In memory the image is a buffer until it is committed into the run's folder.
class MemoryImage : public RomImage {
 public:
  MemoryImage(Run& run, std::string name) : RomImage(run, std::move(name)) {}

  bool Write(const unsigned char* buffer, std::size_t size) override {
    bytes_.append(reinterpret_cast<const char*>(buffer), size);
    return true;
  }
  bool Commit() override {
    (*run_.memory)[name_] = std::move(bytes_);
    Made();
    return true;
  }

 private:
  std::string bytes_;
};

}  // namespace

// The folder in memory holds each file under the name asked for: the inputs
// are given by what they are, so no other case can stand for a name.
std::unique_ptr<RomInput> OpenMemoryInput(Run& run, const char* name) {
  const auto found = run.memory->find(name);
  if (found != run.memory->end()) return std::make_unique<MemoryInput>(run, name, found->second);
  ReportFailure(run, name, Attempt::kOpenForReading, ENOENT);
  return nullptr;
}

std::unique_ptr<RomImage> CreateMemoryImage(Run& run, const char* name) {
  return std::make_unique<MemoryImage>(run, name);
}
