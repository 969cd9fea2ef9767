/* The fuzz targets' calls as C makes them: an int wherever the header has an
 * enum, a value past it included, which C++ could not pass without making
 * it undefined on its own side first. */
#include "c-calls.h"

size_t fuzz_render(const qv2gen_diagnostic* diagnostic, int language, char* buffer, size_t size) {
  return qv2gen_render(diagnostic, language, buffer, size);
}

qv2gen_result* fuzz_generate(const qv2gen_input* inputs, int mode) { return qv2gen_generate(inputs, mode); }

qv2gen_result* fuzz_generate_in_folder(const char* path, int mode) {
  return qv2gen_generate_in_folder(path, mode);
}

#ifndef _WIN32
qv2gen_result* fuzz_generate_at(int folder_fd, int mode) { return qv2gen_generate_at(folder_fd, mode); }
#endif

void fuzz_set_kind_and_code(qv2gen_diagnostic* diagnostic, int kind, int code) {
  diagnostic->kind = kind;
  diagnostic->code = code;
}
