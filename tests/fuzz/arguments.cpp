// The C interface's arguments as a C caller may pass them: NULL inputs,
// NULL bytes with any size, modes and languages past their enums, a bad
// folder or descriptor, and diagnostics that the caller filled in itself
// (any code and kind, NULL strings, a count of matches with no array),
// each rendered at every buffer size. Nothing may crash, and what is
// refused is refused as the header says, with nothing written.
#include <dirent.h>
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/fuzz/c-calls.h"
#include "tests/fuzz/fuzz-common.h"

namespace {

struct FreeResult {
  void operator()(qv2gen_result* result) const { qv2gen_free(result); }
};
using Result = std::unique_ptr<qv2gen_result, FreeResult>;

using fuzz::Check;

// An empty folder of this process's own, made once: a run that must write
// nothing is given it, and it must stay empty.
const std::string& EmptyFolder() {
  static const std::string path = [] {
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
                          "/quorvel-fuzz-arguments-XXXXXX";
    Check(mkdtemp(&pattern[0]) != nullptr, "cannot make a temporary folder");
    return pattern;
  }();
  static const int removed = std::atexit([] { (void)rmdir(EmptyFolder().c_str()); });
  (void)removed;
  return path;
}

void CheckStillEmpty() {
  DIR* dir = opendir(EmptyFolder().c_str());
  Check(dir != nullptr, "the empty folder is gone");
  int entries = 0;
  while (readdir(dir) != nullptr) ++entries;
  (void)closedir(dir);
  Check(entries == 2, "a run wrote into a folder where it had nothing to do");
}

int Mode(FuzzedDataProvider& data) {
  static const int kModes[] = {QV2GEN_NORMAL, QV2GEN_COMPATIBLE, 2, 10, -1, INT_MIN, INT_MAX};
  const std::uint8_t pick = data.ConsumeIntegral<std::uint8_t>();
  if (pick < sizeof kModes / sizeof kModes[0]) return kModes[pick];
  return data.ConsumeIntegral<int>();
}

// A refusal: no image, one failure, naming the argument.
void CheckRefused(const qv2gen_result* result, const char* argument) {
  Check(result != nullptr, "no result");
  Check(qv2gen_succeeded(result) == 0 && qv2gen_image_count(result) == 0, "a refused call made something");
  Check(qv2gen_diagnostic_count(result) == 1, "a refusal with other diagnostics");
  const qv2gen_diagnostic* d = qv2gen_diagnostic_at(result, 0);
  Check(d->code == QV2GEN_INVALID_ARGUMENT && std::string(d->file) == argument,
        std::string("not refused as the ") + argument);
}

// A run in a folder that holds nothing: SUBSYS_C.ROM cannot be opened, so
// the run fails there, with the error given.
void CheckNothingToRead(const qv2gen_result* result, int error) {
  Check(result != nullptr, "no result");
  Check(qv2gen_succeeded(result) == 0 && qv2gen_image_count(result) == 0, "an image from nothing");
  Check(qv2gen_diagnostic_count(result) == 1, "more than the one failure");
  const qv2gen_diagnostic* d = qv2gen_diagnostic_at(result, 0);
  Check(d->code == QV2GEN_CANNOT_OPEN_FOR_READING && d->error == error,
        "SUBSYS_C.ROM failed with " + std::to_string(d->error) + ", not " + std::to_string(error));
}

void NullInputs(FuzzedDataProvider& data) {
  const int mode = Mode(data);
  const Result result(fuzz_generate(nullptr, mode));
  CheckRefused(result.get(), fuzz::KnownMode(mode) ? "inputs" : "mode");
  fuzz::RenderEach(result.get(), fuzz_render);
}

// NULL bytes are an absent file whatever the size; other bytes with size 0, an empty one.
void InputsWithAnySize(FuzzedDataProvider& data) {
  fuzz::Carved carved;
  carved.mode = Mode(data);
  std::vector<std::string> held(QV2GEN_INPUTS);
  qv2gen_input inputs[QV2GEN_INPUTS];
  for (int i = 0; i < QV2GEN_INPUTS; ++i) {
    if (data.ConsumeBool()) {
      inputs[i] = {nullptr, data.ConsumeIntegral<std::size_t>()};
      continue;
    }
    held[i] = data.ConsumeBytesAsString(data.ConsumeIntegralInRange<std::size_t>(0, 600));
    inputs[i] = {reinterpret_cast<const unsigned char*>(held[i].data()), held[i].size()};
    carved.inputs[i] = held[i];
  }
  const Result result(fuzz_generate(inputs, carved.mode));
  fuzz::CheckResult(result.get(), carved, true);
  fuzz::RenderEach(result.get(), fuzz_render);
}

// A diagnostic that the caller filled in, as it likes.
void CallersDiagnostic(FuzzedDataProvider& data) {
  qv2gen_diagnostic d{};
  fuzz_set_kind_and_code(
      &d, data.ConsumeBool() ? data.ConsumeIntegral<int>() : data.ConsumeIntegralInRange(0, 1),
      data.ConsumeBool() ? data.ConsumeIntegral<int>() : data.ConsumeIntegralInRange(-1, 16));
  const std::string file = data.ConsumeRandomLengthString(40);
  const std::string other = data.ConsumeRandomLengthString(40);
  d.file = data.ConsumeBool() ? nullptr : file.c_str();
  d.other = data.ConsumeBool() ? nullptr : other.c_str();
  d.error = data.ConsumeBool() ? data.ConsumeIntegral<int>() : data.ConsumeIntegralInRange(0, 140);
  for (unsigned long long& number : d.numbers) number = data.ConsumeIntegral<unsigned long long>();
  std::vector<std::string> names;
  std::vector<const char*> matches;
  const std::size_t count = data.ConsumeIntegralInRange<std::size_t>(0, 4);
  for (std::size_t i = 0; i < count; ++i) names.push_back(data.ConsumeRandomLengthString(20));
  for (std::size_t i = 0; i < count; ++i) matches.push_back(data.ConsumeBool() ? nullptr : names[i].c_str());
  switch (data.ConsumeIntegralInRange(0, 2)) {
    case 0:  // as the library makes them
      d.matches = count > 0 ? matches.data() : nullptr;
      d.match_count = count;
      break;
    case 1:  // a count with no array
      d.matches = nullptr;
      d.match_count = data.ConsumeIntegral<std::size_t>();
      break;
    default:  // an array with no count
      d.matches = count > 0 ? matches.data() : nullptr;
      d.match_count = 0;
      break;
  }
  // The caller's strings need not be UTF-8, so only the library's own
  // lines are held to whole characters: here the buffers' ends and sizes.
  const int language = data.ConsumeBool() ? data.ConsumeIntegral<int>() : data.ConsumeIntegralInRange(0, 1);
  const std::size_t length = fuzz_render(&d, language, nullptr, 0);
  for (std::size_t size = 0; size <= length + 1; ++size) {
    std::unique_ptr<char[]> buffer(new char[size == 0 ? 1 : size]);
    Check(fuzz_render(&d, language, size == 0 ? nullptr : buffer.get(), size) == length,
          "the length changed with the buffer");
    if (size > 0) Check(std::strlen(buffer.get()) < size, "no NUL in the buffer");
  }
  Check(fuzz_render(nullptr, language, nullptr, 0) == 0, "a NULL diagnostic rendered");
}

void InAFolder(FuzzedDataProvider& data) {
  const int mode = Mode(data);
  if (data.ConsumeBool()) {
    const Result result(fuzz_generate_in_folder("", mode));
    CheckRefused(result.get(), fuzz::KnownMode(mode) ? "path" : "mode");
  } else {
    const Result result(fuzz_generate_in_folder(EmptyFolder().c_str(), mode));
    if (fuzz::KnownMode(mode))
      CheckNothingToRead(result.get(), ENOENT);
    else
      CheckRefused(result.get(), "mode");
    fuzz::RenderEach(result.get(), fuzz_render);
  }
  CheckStillEmpty();
}

// The POSIX call at a descriptor: the empty folder's, one that is no
// folder, one that is not open, and -1.
void AtADescriptor(FuzzedDataProvider& data) {
  const int mode = Mode(data);
  const std::uint8_t which = data.ConsumeIntegralInRange<std::uint8_t>(0, 3);
  int fd = -1;
  int error = EBADF;
  if (which == 0) {
    fd = open(EmptyFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    error = ENOENT;
  } else if (which == 1) {
    fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    error = ENOTDIR;
  } else if (which == 2) {
    fd = 1 << 20;  // past any descriptor that this process has open
  }
  Check(which >= 2 || fd >= 0, "cannot open a descriptor for the call");
  const Result result(fuzz_generate_at(fd, mode));
  if (which < 2) (void)close(fd);
  if (fuzz::KnownMode(mode))
    CheckNothingToRead(result.get(), error);
  else
    CheckRefused(result.get(), "mode");
  fuzz::RenderEach(result.get(), fuzz_render);
  CheckStillEmpty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  switch (provider.ConsumeIntegralInRange(0, 4)) {
    case 0:
      NullInputs(provider);
      break;
    case 1:
      InputsWithAnySize(provider);
      break;
    case 2:
      CallersDiagnostic(provider);
      break;
    case 3:
      InAFolder(provider);
      break;
    default:
      AtADescriptor(provider);
      break;
  }
  return 0;
}
