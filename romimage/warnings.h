// The warnings about a dump: the run goes on and the images are the same,
// but the user learns why the machine may not boot.
#ifndef QUORVEL_ROMIMAGE_WARNINGS_H
#define QUORVEL_ROMIMAGE_WARNINGS_H

#include <cstdint>

#include "romimage/run.h"
#include "romimage/streams.h"

// A dump of unexpected size.
void WarnShortInput(Run& run, const char* name, std::uint64_t size, std::uint64_t expected);
void WarnLongInput(Run& run, const char* name, std::uint64_t size, std::uint64_t expected, const char* image,
                   std::uint64_t imageSize, std::uint64_t usualSize);

// Warnings for a dump that cannot be right, whatever its size: the bytes from
// offset on that `taken` describes are one value (no working ROM is blank),
// or the bytes used of two boot images that must differ are the same.
void WarnBlankInput(Run& run, const char* name, std::uint64_t offset, const Taken& taken);
void WarnSameInput(Run& run, const char* name, const char* other, const Taken& taken);

#endif
