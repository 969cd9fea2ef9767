// The run's inputs and images as byte streams: which kind a run takes, and
// the block copies and fills between them.
#include "romimage/streams.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Large enough that a copy costs one system call per block, small enough for
// any stack; memory stays the same whatever the size of an input.
constexpr std::size_t kBlockSize = std::size_t{64} * 1024;

std::size_t NextBlock(std::uint64_t remaining) {
  return remaining < kBlockSize ? static_cast<std::size_t>(remaining) : kBlockSize;
}

}  // namespace

std::unique_ptr<RomInput> OpenRomInput(Run& run, const char* name) {
  return run.memory != nullptr ? OpenMemoryInput(run, name) : OpenFolderInput(run, name);
}

std::unique_ptr<RomImage> CreateRomImage(Run& run, const char* name) {
  return run.memory != nullptr ? CreateMemoryImage(run, name) : CreateFolderImage(run, name);
}

void RomImage::Made() {
  if (std::find(run_.images.begin(), run_.images.end(), name_) == run_.images.end())
    run_.images.push_back(name_);
}

void Taken::Add(const unsigned char* bytes, std::size_t size) {
  if (size == 0) return;
  if (count == 0) value = bytes[0];
  // Once a second value has turned up, nothing more is looked at.
  for (std::size_t i = 0; oneValue && i < size; ++i) oneValue = bytes[i] == value;
  if (kept.size() < keep)
    kept.append(reinterpret_cast<const char*>(bytes), std::min(size, keep - kept.size()));
  count += size;
}

bool CopyBytes(RomInput& input, RomImage& output, std::uint64_t count, Taken* taken) {
  Taken own;
  if (taken == nullptr) taken = &own;
  const std::uint64_t before = taken->count;
  if (!CopyUpTo(input, output, count, taken)) return false;
  // An image keeps its full size however short its input: 0xFF is what an
  // unprogrammed ROM reads as.
  return WriteFill(output, 0xFF, count - (taken->count - before));
}

bool CopyUpTo(RomInput& input, RomImage& output, std::uint64_t count, Taken* taken) {
  unsigned char block[kBlockSize];
  while (count > 0) {
    std::size_t size = NextBlock(count);
    std::size_t got = 0;
    if (!input.Read(block, size, &got)) return false;
    if (got > 0 && !output.Write(block, got)) return false;
    taken->Add(block, got);
    if (got < size) return true;
    count -= size;
  }
  return true;
}

bool CopyToEnd(RomInput& input, RomImage& output, Taken* taken) {
  if (!taken->Blank()) {
    const std::uint64_t moved = input.MoveTo(output);
    taken->count += moved;
    if (moved > 0) taken->oneValue = false;  // unseen, so not known to be blank
  }
  // No input is that long: the copy stops at the end.
  return CopyUpTo(input, output, std::numeric_limits<std::uint64_t>::max(), taken);
}

bool WriteFill(RomImage& output, unsigned char value, std::uint64_t count) {
  unsigned char block[kBlockSize];
  std::memset(block, value, NextBlock(count));
  while (count > 0) {
    std::size_t size = NextBlock(count);
    if (!output.Write(block, size)) return false;
    count -= size;
  }
  return true;
}
