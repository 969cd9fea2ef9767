/* What a C caller may do that C++ cannot: put any int where the header has
 * an enum. The tests call these from C++ (library tests), so that the
 * sanitizers see the library read each such value. */
#include <stddef.h>

#include "quorvel/v2gen.h"

size_t c_render_with_code(int code, int language, char* buffer, size_t size) {
  qv2gen_diagnostic diagnostic = {0};
  diagnostic.kind = QV2GEN_FAILURE;
  diagnostic.code = code;
  diagnostic.file = "SUBSYS_C.ROM";
  diagnostic.error = 2;
  return qv2gen_render(&diagnostic, language, buffer, size);
}

qv2gen_result* c_generate_with_mode(int mode) {
  const qv2gen_input inputs[QV2GEN_INPUTS] = {{NULL, 0}, {NULL, 0}, {NULL, 0}, {NULL, 0}};
  return qv2gen_generate(inputs, mode);
}

qv2gen_result* c_generate_in_folder_with_mode(const char* path, int mode) {
  return qv2gen_generate_in_folder(path, mode);
}

qv2gen_result* c_generate_at_with_mode(int folder_fd, int mode) {
  return qv2gen_generate_at(folder_fd, mode);
}
