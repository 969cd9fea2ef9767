// The warnings about a dump, as data for the run.
#include "romimage/warnings.h"

#include "romimage/messages.h"

// The sizes go in numbers[0] and numbers[1], which the C view copies as they are; the attempt
// keeps its default, so CodeOf gives the short-input code.
void WarnShortInput(Run& run, const char* name, std::uint64_t size, std::uint64_t expected) {
  Diagnostic d{Diagnostic::kShortInput, name};
  d.numbers[0] = size;
  d.numbers[1] = expected;
  run.Report(d);
}

void WarnLongInput(Run& run, const char* name, std::uint64_t size, std::uint64_t expected, const char* image,
                   std::uint64_t imageSize, std::uint64_t usualSize) {
  Diagnostic d{Diagnostic::kLongInput, name};
  d.numbers[0] = size;
  d.numbers[1] = expected;
  d.numbers[2] = imageSize;
  d.numbers[3] = usualSize;
  d.other = image;
  run.Report(d);
}

void WarnBlankInput(Run& run, const char* name, std::uint64_t offset, const Taken& taken) {
  Diagnostic d{Diagnostic::kBlankInput, name};
  d.numbers[0] = offset;
  // The last blank byte, inclusive: an offset of 0x100 with a count of 16 gives 0x10F.
  d.numbers[1] = offset + taken.count - 1;
  d.numbers[2] = taken.value;
  run.Report(d);
}

void WarnSameInput(Run& run, const char* name, const char* other, const Taken& taken) {
  Diagnostic d{Diagnostic::kSameInput, name};
  // Only the count of equal bytes is kept; other names the boot image that they equal.
  d.numbers[0] = taken.count;
  d.other = other;
  run.Report(d);
}
