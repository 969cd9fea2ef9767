// The one call of the C interface that only Windows has: a run in the folder
// at a path in UTF-16, as Windows programs hold their paths (the build leaves
// this file out on POSIX).
#include <string>

#include "quorvel/v2gen.h"
#include "romimage/romimage.h"

namespace {

// The path as a diagnostic names it, in UTF-8; a half of a surrogate pair
// alone, which Windows allows in a name, reads as U+FFFD there.
std::string Utf8Of(const wchar_t* path) {
  std::string text;
  for (const wchar_t* at = path; *at != L'\0'; ++at) {
    char32_t c = static_cast<char16_t>(*at);
    if (c >= 0xD800 && c < 0xDC00 && at[1] >= 0xDC00 && at[1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(at[1]) - 0xDC00);
      ++at;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | (c >> 6));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      text += static_cast<char>(0xE0 | (c >> 12));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | (c >> 18));
      text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

}  // namespace

extern "C" qv2gen_result* qv2gen_generate_in_folder_w(const wchar_t* path, qv2gen_mode mode) {
  try {
    const std::string named = path != nullptr ? Utf8Of(path) : "";
    return GenerateInFolder(ModeValue(mode), path != nullptr ? &named : nullptr,
                            [path](Run& run) { return run.system->openFolderWide(path, &run.folder); });
  } catch (...) {  // std::bad_alloc: nothing else is thrown
    return nullptr;
  }
}
