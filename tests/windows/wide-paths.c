/* A Windows program that links the DLL and makes images in folders whose
 * paths Windows' ANSI calls cannot name: Japanese, Korean with a character
 * past the BMP, the characters that a shell treats apart, a path of more than
 * 300 characters, given whole and relative, with / and with \. Each folder is
 * run through qv2gen_generate_in_folder in UTF-8 and through
 * qv2gen_generate_in_folder_w; each run must leave exactly the images that
 * qv2gen_generate makes of the same dumps in memory, and no file besides. A
 * folder that is missing, and a file given as the folder, must fail naming
 * it; bytes in the ANSI code page that are not UTF-8 must still name their
 * folder. Run in a new empty folder by tests/windows-library.sh, under each
 * code page: the first argument is the code page that GetACP() must give.
 * Prints one line a check and ends with status 1 if any failed. */
#define WIN32_LEAN_AND_MEAN
#include <errno.h>
#include <quorvel/v2gen.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

static int failures = 0;

static void check(int passed, const char* what, const char* detail) {
  printf("%s: %s%s%s\n", passed ? "ok" : "FAILED", what, detail[0] != '\0' ? ": " : "", detail);
  if (!passed) ++failures;
}

/* The dumps' names and sizes, and bytes that differ from one file to the next. */
static const char* const input_names[QV2GEN_INPUTS] = {"SUBSYS_C.ROM", "INITIATE.BIN", "BOOT_BAS.ROM",
                                                       "BOOT_DOS.ROM"};
static const size_t input_sizes[QV2GEN_INPUTS] = {10240, 4000, 512, 512};
static unsigned char input_bytes[QV2GEN_INPUTS][10240];

/* UTF-16 to the code page given: a new string, or NULL where a character has
 * no form there. */
static char* narrow(const wchar_t* wide, UINT page) {
  BOOL defaulted = FALSE;
  BOOL* used = page == CP_UTF8 ? NULL : &defaulted;
  int size = WideCharToMultiByte(page, 0, wide, -1, NULL, 0, NULL, used);
  char* bytes = size > 0 ? malloc((size_t)size) : NULL;
  if (bytes == NULL) return NULL;
  WideCharToMultiByte(page, 0, wide, -1, bytes, size, NULL, used);
  if (defaulted) {
    free(bytes);
    return NULL;
  }
  return bytes;
}

/* The absolute, \\?\ form of path, for this program's own calls. */
static void extended(const wchar_t* path, wchar_t* out, size_t size) {
  wchar_t full[2048];
  DWORD length = GetFullPathNameW(path, 2048, full, NULL);
  if (length == 0 || length >= 2048) full[0] = L'\0';
  _snwprintf(out, size, L"\\\\?\\%ls", full);
  out[size - 1] = L'\0';
}

/* Writes the dumps into the folder at path, made anew (and its parents). */
static int make_folder(const wchar_t* path) {
  wchar_t whole[2048];
  extended(path, whole, 2048);
  /* Each parent in turn, from after the drive's "\\?\C:\". */
  for (wchar_t* at = whole + 7; *at != L'\0'; ++at) {
    if (*at != L'\\') continue;
    *at = L'\0';
    CreateDirectoryW(whole, NULL);
    *at = L'\\';
  }
  if (!CreateDirectoryW(whole, NULL)) return 0;
  for (int i = 0; i < QV2GEN_INPUTS; ++i) {
    wchar_t file[2100];
    _snwprintf(file, 2100, L"%ls\\%hs", whole, input_names[i]);
    file[2099] = L'\0';
    HANDLE handle = CreateFileW(file, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD written = 0;
    BOOL wrote = handle != INVALID_HANDLE_VALUE &&
                 WriteFile(handle, input_bytes[i], (DWORD)input_sizes[i], &written, NULL) &&
                 written == input_sizes[i];
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (!wrote) return 0;
  }
  return 1;
}

/* The entries of a folder (its long form whole): how many, and in left the
 * first whose name (in UTF-8) is none of the known ones ("" if none is). */
static size_t list_folder(const wchar_t* whole, const char* const* known, size_t known_count, char* left,
                          size_t left_size) {
  left[0] = '\0';
  wchar_t pattern[2100];
  _snwprintf(pattern, 2100, L"%ls\\*", whole);
  pattern[2099] = L'\0';
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW(pattern, &entry);
  size_t entries = 0;
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    if (wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0) continue;
    ++entries;
    char* name = narrow(entry.cFileName, CP_UTF8);
    int is_known = 0;
    for (size_t i = 0; name != NULL && i < known_count; ++i) is_known |= strcmp(name, known[i]) == 0;
    if (!is_known && left[0] == '\0') snprintf(left, left_size, "%s", name != NULL ? name : "a file");
    free(name);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  return entries;
}

/* The folder's entries must be the dumps and the result's images, each image
 * the bytes that memory gave. */
static void check_folder(const wchar_t* path, const qv2gen_result* folder, const qv2gen_result* memory,
                         const char* what) {
  char detail[512] = "";
  int passed = qv2gen_succeeded(folder) && qv2gen_image_count(folder) == qv2gen_image_count(memory);
  if (!passed) {
    snprintf(detail, sizeof detail, "succeeded %d, %u images, %u diagnostics", qv2gen_succeeded(folder),
             (unsigned)qv2gen_image_count(folder), (unsigned)qv2gen_diagnostic_count(folder));
    if (qv2gen_diagnostic_count(folder) > 0) {
      size_t used = strlen(detail);
      detail[used++] = ':';
      detail[used++] = ' ';
      qv2gen_render(qv2gen_diagnostic_at(folder, 0), QV2GEN_ENGLISH, detail + used, sizeof detail - used);
    }
  }
  wchar_t whole[2048];
  extended(path, whole, 2048);
  for (size_t i = 0; passed && i < qv2gen_image_count(memory); ++i) {
    size_t size = 0;
    const unsigned char* expected = qv2gen_image_bytes(memory, i, &size);
    wchar_t file[2100];
    _snwprintf(file, 2100, L"%ls\\%hs", whole, qv2gen_image_name(memory, i));
    file[2099] = L'\0';
    HANDLE handle =
        CreateFileW(file, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    static unsigned char got[65536];
    DWORD read = 0;
    BOOL ok = handle != INVALID_HANDLE_VALUE && ReadFile(handle, got, sizeof got, &read, NULL);
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    if (!ok || read != size || memcmp(got, expected, size) != 0) {
      passed = 0;
      snprintf(detail, sizeof detail, "%s differs from the image made in memory",
               qv2gen_image_name(memory, i));
    }
  }
  /* Nothing else: no new file left behind. */
  const char* known[QV2GEN_INPUTS + 4];
  size_t known_count = 0;
  for (int i = 0; i < QV2GEN_INPUTS; ++i) known[known_count++] = input_names[i];
  for (size_t i = 0; i < qv2gen_image_count(memory) && known_count < QV2GEN_INPUTS + 4; ++i)
    known[known_count++] = qv2gen_image_name(memory, i);
  char left[300];
  const size_t entries = list_folder(whole, known, known_count, left, sizeof left);
  if (left[0] != '\0' && passed) {
    passed = 0;
    snprintf(detail, sizeof detail, "left %s behind", left);
  }
  if (passed && entries != QV2GEN_INPUTS + qv2gen_image_count(memory)) {
    passed = 0;
    snprintf(detail, sizeof detail, "%u entries", (unsigned)entries);
  }
  check(passed, what, detail);
}

/* One failure, of the folder itself, named as the caller gave it. */
static void check_folder_failure(const qv2gen_result* result, const char* named, int error,
                                 const char* what) {
  char detail[512] = "";
  const qv2gen_diagnostic* d = qv2gen_diagnostic_at(result, 0);
  int passed = result != NULL && !qv2gen_succeeded(result) && qv2gen_diagnostic_count(result) == 1 &&
               d->kind == QV2GEN_FAILURE && d->code == QV2GEN_CANNOT_OPEN_FOR_READING &&
               strcmp(d->file, named) == 0 && d->error == error && qv2gen_image_count(result) == 0;
  if (!passed && d != NULL) {
    size_t used = (size_t)snprintf(detail, sizeof detail, "code %d, error %d: ", (int)d->code, d->error);
    qv2gen_render(d, QV2GEN_ENGLISH, detail + used, sizeof detail - used);
  }
  check(passed, what, detail);
}

/* The folder at path through both entry points, each in a folder of its
 * own: path for the UTF-8 one, path with "-w" added for the UTF-16 one. */
static void run_both(const wchar_t* path, const qv2gen_result* memory, qv2gen_mode mode, const char* what) {
  char line[256];
  if (!make_folder(path)) {
    snprintf(line, sizeof line, "%s: made for the UTF-8 run", what);
    check(0, line, "");
  }
  char* utf8 = narrow(path, CP_UTF8);
  qv2gen_result* result = qv2gen_generate_in_folder(utf8, mode);
  snprintf(line, sizeof line, "%s, in UTF-8: the images of memory, byte for byte, and no other file", what);
  check_folder(path, result, memory, line);
  qv2gen_free(result);
  free(utf8);

  wchar_t wide[2048];
  _snwprintf(wide, 2048, L"%ls-w", path);
  wide[2047] = L'\0';
  if (!make_folder(wide)) {
    snprintf(line, sizeof line, "%s: made for the UTF-16 run", what);
    check(0, line, "");
  }
  result = qv2gen_generate_in_folder_w(wide, mode);
  snprintf(line, sizeof line, "%s, in UTF-16: the images of memory, byte for byte, and no other file", what);
  check_folder(wide, result, memory, line);
  qv2gen_free(result);
}

/* A path that is no folder (kind: "missing" or "a file"), through both entry
 * points: each fails naming it, in UTF-8, with error. */
static void check_no_folder(const wchar_t* path, const char* what, const char* kind, int error,
                            const char* name) {
  char line[256];
  char* utf8 = narrow(path, CP_UTF8);
  qv2gen_result* result = qv2gen_generate_in_folder(utf8, QV2GEN_NORMAL);
  snprintf(line, sizeof line, "%s, %s, in UTF-8: fails naming it, %s", what, kind, name);
  check_folder_failure(result, utf8, error, line);
  qv2gen_free(result);
  result = qv2gen_generate_in_folder_w(path, QV2GEN_NORMAL);
  snprintf(line, sizeof line, "%s, %s, in UTF-16: fails naming it in UTF-8, %s", what, kind, name);
  check_folder_failure(result, utf8, error, line);
  qv2gen_free(result);
  free(utf8);
}

static void run_missing(const wchar_t* path, const char* what) {
  check_no_folder(path, what, "missing", ENOENT, "ENOENT");
}

static void run_file(const wchar_t* path, const char* what) {
  wchar_t whole[2048];
  extended(path, whole, 2048);
  HANDLE handle = CreateFileW(whole, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  check_no_folder(path, what, "a file", ENOTDIR, "ENOTDIR");
}

/* An old image that another program holds open, so that the new one cannot
 * be put in its place: the run fails there, and leaves the old image and no
 * new file. */
static void run_held(const wchar_t* path, const char* what) {
  char line[256];
  char detail[512] = "";
  make_folder(path);
  wchar_t whole[2048];
  extended(path, whole, 2048);
  wchar_t image[2100];
  _snwprintf(image, 2100, L"%ls\\SUBSYSCG.ROM", whole);
  image[2099] = L'\0';
  HANDLE old = CreateFileW(image, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
  DWORD written = 0;
  if (old != INVALID_HANDLE_VALUE) {
    WriteFile(old, "old image", 9, &written, NULL);
    CloseHandle(old);
  }
  /* As a program that reads it does: others may read and write it, not delete or replace it. */
  HANDLE held = CreateFileW(image, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  char* utf8 = narrow(path, CP_UTF8);
  qv2gen_result* result = qv2gen_generate_in_folder(utf8, QV2GEN_NORMAL);
  if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
  const qv2gen_diagnostic* d = qv2gen_diagnostic_at(result, 0);
  int passed = held != INVALID_HANDLE_VALUE && !qv2gen_succeeded(result) && d != NULL &&
               d->code == QV2GEN_CANNOT_RENAME && strcmp(d->file, "SUBSYSCG.ROM") == 0 &&
               d->error == EACCES && qv2gen_diagnostic_count(result) == 1;
  if (!passed && d != NULL) {
    size_t used = (size_t)snprintf(detail, sizeof detail, "%u diagnostics, code %d, error %d: ",
                                   (unsigned)qv2gen_diagnostic_count(result), (int)d->code, d->error);
    qv2gen_render(d, QV2GEN_ENGLISH, detail + used, sizeof detail - used);
  }
  snprintf(line, sizeof line, "%s, its old image held open: cannot put in place, EACCES", what);
  check(passed, line, detail);
  qv2gen_free(result);
  free(utf8);

  /* What is left: the dumps and the old image, as they were. */
  detail[0] = '\0';
  char got[16] = "";
  DWORD read = 0;
  HANDLE back =
      CreateFileW(image, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (back != INVALID_HANDLE_VALUE) {
    ReadFile(back, got, sizeof got - 1, &read, NULL);
    CloseHandle(back);
  }
  passed = read == 9 && memcmp(got, "old image", 9) == 0;
  const char* const known[QV2GEN_INPUTS + 1] = {input_names[0], input_names[1], input_names[2],
                                                input_names[3], "SUBSYSCG.ROM"};
  char left[300];
  const size_t entries = list_folder(whole, known, QV2GEN_INPUTS + 1, left, sizeof left);
  if (left[0] != '\0') {
    passed = 0;
    snprintf(detail, sizeof detail, "left %s behind", left);
  }
  passed = passed && entries == QV2GEN_INPUTS + 1;
  snprintf(line, sizeof line, "%s, its old image held open: the old image, and no new file", what);
  check(passed, line, detail);
}

/* Whether the bytes read as UTF-8 with no error. */
static int valid_utf8(const char* bytes) {
  return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, -1, NULL, 0) > 0;
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const UINT page = (UINT)atoi(argv[1]);
  char detail[64];
  snprintf(detail, sizeof detail, "GetACP() is %u", GetACP());
  check(GetACP() == page, "the ANSI code page is the one asked for", detail);

  unsigned seed = 12345;
  for (int i = 0; i < QV2GEN_INPUTS; ++i)
    for (size_t n = 0; n < input_sizes[i]; ++n) {
      seed = seed * 1103515245u + 12345u;
      input_bytes[i][n] = (unsigned char)(seed >> 16);
    }
  qv2gen_input inputs[QV2GEN_INPUTS];
  for (int i = 0; i < QV2GEN_INPUTS; ++i) {
    inputs[i].bytes = input_bytes[i];
    inputs[i].size = input_sizes[i];
  }
  qv2gen_result* normal = qv2gen_generate(inputs, QV2GEN_NORMAL);
  qv2gen_result* compatible = qv2gen_generate(inputs, QV2GEN_COMPATIBLE);
  check(qv2gen_succeeded(normal) && qv2gen_image_count(normal) == 4 && qv2gen_succeeded(compatible) &&
            qv2gen_image_count(compatible) == 2,
        "the images in memory", "");

  run_both(L"\x30C0\x30F3\x30D7", normal, QV2GEN_NORMAL, "a folder named in Japanese");
  run_both(L"\xD55C\xAE00\xD83C\xDFAE", compatible, QV2GEN_COMPATIBLE,
           "a folder named in Korean with an emoji past the BMP");
  run_both(L"R&D 'dumps'; copy", normal, QV2GEN_NORMAL, "a folder named with &, ', ; and spaces");

  /* More than 300 characters in all: three folders of 100 letters each. */
  wchar_t part[101];
  for (int i = 0; i < 100; ++i) part[i] = (wchar_t)(L'a' + i % 26);
  part[100] = L'\0';
  wchar_t relative[1024];
  _snwprintf(relative, 1024, L"long\\%ls\\%ls\\%ls\\\x30C0\x30F3\x30D7", part, part, part);
  relative[1023] = L'\0';
  run_both(relative, normal, QV2GEN_NORMAL, "a relative path of more than 300 characters");
  wchar_t absolute[2048];
  wchar_t here[1024];
  GetCurrentDirectoryW(1024, here);
  _snwprintf(absolute, 2048, L"%ls\\long\\%ls\\%ls\\%ls\\two", here, part, part, part);
  absolute[2047] = L'\0';
  run_both(absolute, normal, QV2GEN_NORMAL, "an absolute path of more than 300 characters");
  /* The same with / between its folders, as a program from POSIX writes it. */
  for (wchar_t* at = absolute; *at != L'\0'; ++at)
    if (*at == L'\\') *at = L'/';
  absolute[wcslen(absolute) - 3] = L'\0';
  wcscat(absolute, L"three");
  run_both(absolute, normal, QV2GEN_NORMAL, "an absolute path of more than 300 characters with /");

  run_missing(L"\xD55C\xAE00\xD83C\xDFAE\\missing", "a folder in Korean");
  wchar_t long_missing[1024];
  _snwprintf(long_missing, 1024, L"%ls\\missing", relative);
  long_missing[1023] = L'\0';
  run_missing(long_missing, "a folder past 300 characters");
  run_file(L"\x30C0\x30F3\x30D7\\SUBSYS_C.ROM", "a dump in the Japanese folder");
  wchar_t long_file[1024];
  _snwprintf(long_file, 1024, L"%ls\\BOOT_BAS.ROM", relative);
  long_file[1023] = L'\0';
  run_file(long_file, "a dump past 300 characters");

  wchar_t long_held[1024];
  _snwprintf(long_held, 1024, L"%ls\\held\\%ls\\%ls\\%ls", here, part, part, part);
  long_held[1023] = L'\0';
  run_held(long_held, "an absolute path of more than 300 characters");

  /* Bytes in the ANSI code page that are not UTF-8 name the same folder as
   * their UTF-16 form, as the ANSI calls took them. */
  const wchar_t* const candidates[] = {L"\x30C0\x30F3\x30D7 ansi", L"caf\x00E9 ansi"};
  char* ansi = NULL;
  const wchar_t* named = NULL;
  for (size_t i = 0; ansi == NULL && i < sizeof candidates / sizeof candidates[0]; ++i) {
    ansi = narrow(candidates[i], CP_ACP);
    named = candidates[i];
    if (ansi != NULL && valid_utf8(ansi)) {
      free(ansi);
      ansi = NULL;
    }
  }
  check(ansi != NULL, "a name in the ANSI code page that is not UTF-8", "");
  if (ansi != NULL) {
    make_folder(named);
    qv2gen_result* result = qv2gen_generate_in_folder(ansi, QV2GEN_NORMAL);
    check_folder(named, result, normal, "ANSI code page bytes: the images of memory, and no other file");
    qv2gen_free(result);
    char missing[256];
    snprintf(missing, sizeof missing, "%s\\missing", ansi);
    result = qv2gen_generate_in_folder(missing, QV2GEN_NORMAL);
    check_folder_failure(result, missing, ENOENT, "ANSI code page bytes, missing: fails naming them, ENOENT");
    qv2gen_free(result);
    free(ansi);
  }

  qv2gen_free(normal);
  qv2gen_free(compatible);
  printf("%s\n", failures == 0 ? "all passed" : "some failed");
  return failures == 0 ? 0 : 1;
}
