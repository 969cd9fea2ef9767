// The generation operations that turn Quorvel V1 image files into the images V2 needs.
#ifndef QUORVEL_ROMIMAGE_ROMIMAGE_H
#define QUORVEL_ROMIMAGE_ROMIMAGE_H

#include <functional>
#include <string>

#include "quorvel/v2gen.h"
#include "romimage/run.h"

// Each operation works on fixed file names in the run's folder, found
// whatever the case of their letters (see RomInput), reports every failure
// and warning to the run, and returns true only when every image of the
// operation has been written and put in place. An image that fails is left
// as it was before the run (see RomImage); those completed before it stay.

// Writes "SUBSYSCG.ROM" and, unless compatibleRom, "SUBSYS_A.ROM" and
// "SUBSYS_B.ROM" from "SUBSYS_C.ROM".
bool GenerateSubsysRom(Run& run, bool compatibleRom);

// Writes "INITIATE.ROM" from "INITIATE.BIN", "BOOT_BAS.ROM" and "BOOT_DOS.ROM".
bool GenerateInitiateRom(Run& run);

// Copies the whole of source into destination, which it replaces whole.
bool CopyRomFile(Run& run, const char* source, const char* destination);

// The mode that a C caller passed, read as the int that it is: C allows
// any int there, C++ no value past the enum in an object of its type, so
// the value is judged as an int and never copied as a qv2gen_mode (v2gen.cpp).
int ModeValue(const qv2gen_mode& mode);

// The C interface's run of every image in the run's folder, as its result,
// or a refusal of a mode (ModeValue) outside the enum (v2gen.cpp); nullptr
// where memory ran out.
qv2gen_result* GenerateIn(Run& run, int mode);

// The run of qv2gen_generate_in_folder and its kin, for a mode read as its
// int (ModeValue): in the current folder
// when named is nullptr, else in the one that open puts in the run (0, or -1
// with errno set), which a failure names as named says (v2gen.cpp).
qv2gen_result* GenerateInFolder(int mode, const std::string* named, const std::function<int(Run&)>& open);

#endif
