// The one call of the C interface that only POSIX has: a run in the folder
// of an open descriptor, which stays the caller's (the build leaves this file
// out on Windows).
#include "quorvel/v2gen.h"
#include "romimage/romimage.h"

extern "C" qv2gen_result* qv2gen_generate_at(int folder_fd, qv2gen_mode mode) {
  try {
    Run run;
    run.folder.current = false;
    run.folder.descriptor = folder_fd;
    return GenerateIn(run, ModeValue(mode));
  } catch (...) {  // std::bad_alloc: nothing else is thrown
    return nullptr;
  }
}
