// A stand-in for Windows' "fc /b FILE1 FILE2" in the launchers' tests under
// Wine, whose fc (8.0) is a stub that finds any two files the same: compares
// the two files byte for byte and ends as fc does, 0 where they are the same,
// 1 where they differ, 2 where either cannot be read. The tests put it on
// Wine's PATH as fc.exe.
#include <cstdio>
#include <cwchar>

namespace {

// Reads up to size bytes, as many as the file still has.
std::size_t ReadSome(std::FILE* file, unsigned char* buffer, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const std::size_t read = std::fread(buffer + got, 1, size - got, file);
    if (read == 0) break;
    got += read;
  }
  return got;
}

int Compare(std::FILE* first, std::FILE* second) {
  unsigned char a[4096];
  unsigned char b[4096];
  for (;;) {
    const std::size_t got = ReadSome(first, a, sizeof a);
    const std::size_t other = ReadSome(second, b, sizeof b);
    if (std::ferror(first) || std::ferror(second)) return 2;
    if (other != got) return 1;
    for (std::size_t i = 0; i < got; ++i)
      if (a[i] != b[i]) return 1;
    if (got < sizeof a) return 0;
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4 || (std::wcscmp(argv[1], L"/b") != 0 && std::wcscmp(argv[1], L"/B") != 0)) return 2;
  std::FILE* first = _wfopen(argv[2], L"rb");
  std::FILE* second = _wfopen(argv[3], L"rb");
  const int status = first != nullptr && second != nullptr ? Compare(first, second) : 2;
  if (first != nullptr) std::fclose(first);
  if (second != nullptr) std::fclose(second);
  return status;
}
