// The library in memory: four inputs and a mode carved from the fuzzer's
// bytes (a mode past the enum included), the images held against the model
// of the recipe, every diagnostic rendered at every buffer size.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "tests/fuzz/c-calls.h"
#include "tests/fuzz/fuzz-common.h"

namespace {
struct FreeResult {
  void operator()(qv2gen_result* result) const { qv2gen_free(result); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const fuzz::Carved carved = fuzz::Carve(provider);
  // Each input in a buffer of its own size, so that a read past it is caught.
  std::unique_ptr<unsigned char[]> held[QV2GEN_INPUTS];
  qv2gen_input inputs[QV2GEN_INPUTS] = {};
  for (int i = 0; i < QV2GEN_INPUTS; ++i) {
    if (!carved.inputs[i]) continue;
    const std::string& bytes = *carved.inputs[i];
    held[i].reset(new unsigned char[bytes.size() + 1]);  // an empty input is a pointer too
    std::memcpy(held[i].get(), bytes.data(), bytes.size());
    inputs[i] = {held[i].get(), bytes.size()};
  }
  const std::unique_ptr<qv2gen_result, FreeResult> result(fuzz_generate(inputs, carved.mode));
  fuzz::CheckResult(result.get(), carved, true);
  fuzz::RenderEach(result.get(), fuzz_render);
  return 0;
}
