/* c-calls.c: the library called as a C caller calls it, with ints for enums. */
#ifndef QUORVEL_TESTS_FUZZ_C_CALLS_H
#define QUORVEL_TESTS_FUZZ_C_CALLS_H

#include <stddef.h>

#include "quorvel/v2gen.h"

#ifdef __cplusplus
extern "C" {
#endif

size_t fuzz_render(const qv2gen_diagnostic* diagnostic, int language, char* buffer, size_t size);
qv2gen_result* fuzz_generate(const qv2gen_input* inputs, int mode);
qv2gen_result* fuzz_generate_in_folder(const char* path, int mode);
#ifndef _WIN32
qv2gen_result* fuzz_generate_at(int folder_fd, int mode);
#endif
void fuzz_set_kind_and_code(qv2gen_diagnostic* diagnostic, int kind, int code);

#ifdef __cplusplus
}
#endif

#endif
