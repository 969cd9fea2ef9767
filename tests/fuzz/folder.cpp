// The library in a folder: the carved inputs written into a fresh folder
// (under their names, or in lower case, which the library finds as well),
// qv2gen_generate_in_folder run there, and what it leaves on disk held
// against the model of the recipe and against the same run in memory. The
// folder is removed afterwards.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "tests/fuzz/c-calls.h"
#include "tests/fuzz/fuzz-common.h"

namespace {

namespace fs = std::filesystem;
using fuzz::Check;

struct FreeResult {
  void operator()(qv2gen_result* result) const { qv2gen_free(result); }
};
using Result = std::unique_ptr<qv2gen_result, FreeResult>;

// A new folder under TMPDIR, removed with whatever it holds when it goes.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    const char* temporary = std::getenv("TMPDIR");
    path_ = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
            "/quorvel-fuzz-folder-XXXXXX";
    Check(mkdtemp(&path_[0]) != nullptr, "cannot make a temporary folder");
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string Lower(std::string name) {
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return name;
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Rendered(const qv2gen_result* result) {
  std::string lines;
  for (std::size_t i = 0; i < qv2gen_diagnostic_count(result); ++i)
    for (const int language : {static_cast<int>(QV2GEN_ENGLISH), static_cast<int>(QV2GEN_JAPANESE)})
      lines += fuzz::RenderEverySize(qv2gen_diagnostic_at(result, i), language, fuzz_render) + "\n";
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const fuzz::Carved carved = fuzz::Carve(provider);
  const TemporaryFolder folder;
  std::map<std::string, std::string> before;  // each file written, by its name in the folder
  bool exactNames = true;
  qv2gen_input inputs[QV2GEN_INPUTS] = {};
  for (int i = 0; i < QV2GEN_INPUTS; ++i) {
    if (!carved.inputs[i]) continue;
    const std::string name = carved.lowerCase[i] ? Lower(fuzz::kInputNames[i]) : fuzz::kInputNames[i];
    exactNames = exactNames && !carved.lowerCase[i];
    std::ofstream(fs::path(folder.path()) / name, std::ios::binary) << *carved.inputs[i];
    before[name] = *carved.inputs[i];
    inputs[i] = {reinterpret_cast<const unsigned char*>(carved.inputs[i]->data()), carved.inputs[i]->size()};
  }

  const Result onDisk(fuzz_generate_in_folder(folder.path().c_str(), carved.mode));
  fuzz::CheckResult(onDisk.get(), carved, false);
  const Result inMemory(fuzz_generate(inputs, carved.mode));
  fuzz::CheckResult(inMemory.get(), carved, true);

  // The folder holds the inputs as they were and each image that the
  // memory's run made, with its bytes; nothing else, no new file left over.
  std::map<std::string, std::string> after = before;
  for (std::size_t i = 0; i < qv2gen_image_count(inMemory.get()); ++i) {
    std::size_t length = 0;
    const unsigned char* bytes = qv2gen_image_bytes(inMemory.get(), i, &length);
    after[qv2gen_image_name(inMemory.get(), i)] = std::string(reinterpret_cast<const char*>(bytes), length);
  }
  std::map<std::string, std::string> found;
  for (const auto& entry : fs::directory_iterator(folder.path()))
    found[entry.path().filename().string()] = ReadWhole(entry.path());
  for (const auto& [name, bytes] : found) {
    const auto expected = after.find(name);
    Check(expected != after.end(), "the folder holds " + name + ", which it should not");
    Check(expected->second == bytes, name + " on disk differs from the run in memory");
  }
  Check(found.size() == after.size(), "an image of the run in memory is missing on disk");

  // The same lines, where the names on disk are those that memory knows.
  const std::string diskLines = Rendered(onDisk.get());
  const std::string memoryLines = Rendered(inMemory.get());
  if (exactNames) Check(diskLines == memoryLines, "on disk:\n" + diskLines + "in memory:\n" + memoryLines);
  return 0;
}
