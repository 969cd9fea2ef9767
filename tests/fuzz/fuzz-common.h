// What the fuzz targets share: inputs carved from the fuzzer's bytes, a
// model of the images written from the README's "The images" (not the
// library's code), and the checks of a rendered line at every buffer size.
// A check that fails prints what it found and aborts, which libFuzzer
// reports as a crash with the input that caused it.
#ifndef QUORVEL_TESTS_FUZZ_FUZZ_COMMON_H
#define QUORVEL_TESTS_FUZZ_FUZZ_COMMON_H

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "quorvel/v2gen.h"

namespace fuzz {

inline const char* const kInputNames[QV2GEN_INPUTS] = {"SUBSYS_C.ROM", "INITIATE.BIN", "BOOT_BAS.ROM",
                                                       "BOOT_DOS.ROM"};

[[noreturn]] inline void Fail(const std::string& what) {
  (void)std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());  // aborting either way
  std::abort();
}
inline void Check(bool holds, const std::string& what) {
  if (!holds) Fail(what);
}

// The four inputs (absent where nullopt) and the mode, as an int so that a
// value past the enum stays one. A large input costs few of the fuzzer's
// bytes: a few literal bytes, then a fill that repeats them, one byte, or
// a counter, up to a length that the data gives.
struct Carved {
  int mode = QV2GEN_NORMAL;
  std::optional<std::string> inputs[QV2GEN_INPUTS];
  bool lowerCase[QV2GEN_INPUTS] = {false, false, false, false};  // the folder target's names
};

inline Carved Carve(FuzzedDataProvider& data) {
  Carved carved;
  const std::uint8_t mode = data.ConsumeIntegral<std::uint8_t>();
  if (mode < 0x70)
    carved.mode = QV2GEN_NORMAL;
  else if (mode < 0xE0)
    carved.mode = QV2GEN_COMPATIBLE;
  else
    carved.mode = data.ConsumeIntegral<int>();
  // Past each input's usual size, so that long inputs and, for the
  // program, the part past the first 64 KiB are reached too.
  const std::size_t longest[QV2GEN_INPUTS] = {12288, 70000, 1024, 1024};
  for (int i = 0; i < QV2GEN_INPUTS; ++i) {
    const std::uint8_t kind = data.ConsumeIntegral<std::uint8_t>();
    carved.lowerCase[i] = (kind & 0x80) != 0;
    if (kind % 8 == 0) continue;  // absent
    if (kind % 8 == 1 && i > 0 && carved.inputs[i - 1]) {
      carved.inputs[i] = carved.inputs[i - 1];  // the same bytes as the one before
      continue;
    }
    const std::size_t size = data.ConsumeIntegralInRange<std::size_t>(0, longest[i]);
    std::string bytes = data.ConsumeBytesAsString(data.ConsumeIntegralInRange<std::size_t>(0, 64));
    if (bytes.size() > size) bytes.resize(size);
    const char fill = static_cast<char>(data.ConsumeIntegral<std::uint8_t>());
    const std::size_t literal = bytes.size();
    while (bytes.size() < size) {
      const std::size_t at = bytes.size();
      if (kind % 8 == 2 || literal == 0)
        bytes += fill;
      else if (kind % 8 == 3)
        bytes += static_cast<char>(at * 31 + static_cast<unsigned char>(fill));
      else
        bytes += bytes[at % literal];
    }
    carved.inputs[i] = std::move(bytes);
  }
  return carved;
}

inline bool KnownMode(int mode) { return mode == QV2GEN_NORMAL || mode == QV2GEN_COMPATIBLE; }

// ---- The recipe, as the README's tables give it ----------------------------------

// Bytes from to from + length of input, each missing one as fill.
inline std::string Range(const std::string& input, std::size_t from, std::size_t length, char fill) {
  std::string part(length, fill);
  for (std::size_t i = 0; i < length && from + i < input.size(); ++i) part[i] = input[from + i];
  return part;
}

struct Expected {
  bool succeeded = false;
  std::vector<std::pair<std::string, std::string>> images;  // name, bytes, in the order made
};

// A run on inputs that it can read (in memory, or files that open): an image
// is made when every input that it needs is there, in the order of the
// steps, and the run stops at the first input missing.
inline Expected Model(const Carved& c) {
  Expected e;
  if (!KnownMode(c.mode)) return e;
  if (!c.inputs[QV2GEN_SUBSYS_C_ROM]) return e;
  const std::string& subsys = *c.inputs[QV2GEN_SUBSYS_C_ROM];
  const std::string character = Range(subsys, 0, 2048, '\xFF');
  e.images.emplace_back("SUBSYSCG.ROM", character + character + character + character);
  if (c.mode == QV2GEN_NORMAL) {
    const std::string system = Range(subsys, 2048, 8192, '\xFF');
    e.images.emplace_back("SUBSYS_A.ROM", system);
    e.images.emplace_back("SUBSYS_B.ROM", system);
  }
  for (int i = QV2GEN_INITIATE_BIN; i <= QV2GEN_BOOT_DOS_ROM; ++i)
    if (!c.inputs[i]) return e;
  std::string initiate = *c.inputs[QV2GEN_INITIATE_BIN];
  if (initiate.size() < 6144) initiate.append(6144 - initiate.size(), '\0');
  initiate += Range(*c.inputs[QV2GEN_BOOT_BAS_ROM], 0, 512, '\xFF');
  initiate += Range(*c.inputs[QV2GEN_BOOT_DOS_ROM], 0, 512, '\xFF');
  initiate.append(1022, '\0');
  initiate += std::string("\x60\x00", 2);
  e.images.emplace_back("INITIATE.ROM", std::move(initiate));
  e.succeeded = true;
  return e;
}

// ---- Rendering -------------------------------------------------------------

// The length of the UTF-8 character that lead starts; 0 for a byte that starts none.
inline std::size_t CharacterLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing past U+10FFFF, no character cut at the end.
inline bool WholeUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const std::size_t length = CharacterLength(byte(i));
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((byte(i + k) & 0xC0) != 0x80) return false;
    if (length == 3 && byte(i) == 0xE0 && byte(i + 1) < 0xA0) return false;
    if (length == 3 && byte(i) == 0xED && byte(i + 1) >= 0xA0) return false;
    if (length == 4 && byte(i) == 0xF0 && byte(i + 1) < 0x90) return false;
    if (length == 4 && byte(i) == 0xF4 && byte(i + 1) >= 0x90) return false;
    i += length;
  }
  return true;
}

// How a target calls qv2gen_render: a C caller's int may stand for the language.
using Renderer = std::size_t (*)(const qv2gen_diagnostic* diagnostic, int language, char* buffer,
                                 std::size_t size);

// Renders d in language into buffers of every size from 0 to its length + 1,
// each exactly that size, so that AddressSanitizer sees a byte written past
// it. Each must hold the longest prefix of the line that ends at a whole
// character and fits with its NUL, and each call must return the line's
// length. Returns the whole line.
inline std::string RenderEverySize(const qv2gen_diagnostic* d, int language, Renderer render) {
  const std::size_t length = render(d, language, nullptr, 0);
  std::string whole;
  {
    std::unique_ptr<char[]> buffer(new char[length + 1]);
    Check(render(d, language, buffer.get(), length + 1) == length, "the length changed with the buffer");
    whole = buffer.get();
  }
  Check(whole.size() == length, "a line of " + std::to_string(whole.size()) + " bytes returned as " +
                                    std::to_string(length) + ": " + whole);
  Check(WholeUtf8(whole), "a line that is not UTF-8: " + whole);
  Check(d == nullptr || length > 0, "an empty line");
  for (std::size_t size = 0; size <= length + 1; ++size) {
    std::unique_ptr<char[]> buffer(new char[size == 0 ? 1 : size]);
    if (size == 0) buffer[0] = 'x';
    const std::size_t returned = render(d, language, buffer.get(), size);
    Check(returned == length, "size " + std::to_string(size) + " returned " + std::to_string(returned));
    if (size == 0) {
      Check(buffer[0] == 'x', "a buffer of size 0 was written");
      continue;
    }
    Check(std::memchr(buffer.get(), '\0', size) != nullptr, "no NUL in a buffer of " + std::to_string(size));
    const std::string got = buffer.get();
    Check(whole.compare(0, got.size(), got) == 0, "not a prefix of the line at size " + std::to_string(size));
    Check(WholeUtf8(got), "a character cut at size " + std::to_string(size));
    // The longest that fits: the next character would not.
    if (got.size() < whole.size())
      Check(got.size() + CharacterLength(static_cast<unsigned char>(whole[got.size()])) > size - 1,
            "cut shorter than it must be at size " + std::to_string(size));
  }
  return whole;
}

// Every diagnostic of result in both languages, and one past them.
inline void RenderEach(const qv2gen_result* result, Renderer render) {
  for (std::size_t i = 0; i < qv2gen_diagnostic_count(result); ++i)
    for (const int language : {static_cast<int>(QV2GEN_ENGLISH), static_cast<int>(QV2GEN_JAPANESE), 2})
      RenderEverySize(qv2gen_diagnostic_at(result, i), language, render);
  Check(qv2gen_diagnostic_at(result, qv2gen_diagnostic_count(result)) == nullptr,
        "a diagnostic past the count");
}

// The result of a run against the model: success, the images' names and,
// in memory, their bytes; a refused mode as the one failure that names it.
inline void CheckResult(const qv2gen_result* result, const Carved& c, bool inMemory) {
  Check(result != nullptr, "no result");
  const Expected e = Model(c);
  Check(qv2gen_succeeded(result) == (e.succeeded ? 1 : 0), "succeeded is not as the model says");
  Check(qv2gen_image_count(result) == e.images.size(), "made " + std::to_string(qv2gen_image_count(result)) +
                                                           " images, not " + std::to_string(e.images.size()));
  for (std::size_t i = 0; i < e.images.size(); ++i) {
    Check(e.images[i].first == qv2gen_image_name(result, i), "image " + std::to_string(i) + " misnamed");
    std::size_t size = 1;
    const unsigned char* bytes = qv2gen_image_bytes(result, i, &size);
    if (!inMemory) {
      Check(bytes == nullptr && size == 0, "a folder's image with bytes");
      continue;
    }
    Check(bytes != nullptr && std::string(reinterpret_cast<const char*>(bytes), size) == e.images[i].second,
          e.images[i].first + " differs from the model");
  }
  Check(qv2gen_image_name(result, e.images.size()) == nullptr, "an image past the count");
  const std::size_t count = qv2gen_diagnostic_count(result);
  if (!KnownMode(c.mode)) {
    Check(count == 1, "a refused mode with other diagnostics");
    const qv2gen_diagnostic* d = qv2gen_diagnostic_at(result, 0);
    Check(
        d->kind == QV2GEN_FAILURE && d->code == QV2GEN_INVALID_ARGUMENT && std::strcmp(d->file, "mode") == 0,
        "a mode past the enum not refused as the mode");
    Check(d->numbers[0] == static_cast<unsigned long long>(static_cast<long long>(c.mode)),
          "the refused mode's value is not held");
  }
  bool failed = false;
  for (std::size_t i = 0; i < count; ++i) {
    const qv2gen_diagnostic* d = qv2gen_diagnostic_at(result, i);
    Check(d != nullptr && d->file != nullptr, "a diagnostic without a file");
    Check((d->matches == nullptr) == (d->match_count == 0), "matches and their count disagree");
    failed = failed || d->kind == QV2GEN_FAILURE;
  }
  Check(failed != e.succeeded, "a failure in a successful run, or a failed run without one");
}

}  // namespace fuzz

#endif
