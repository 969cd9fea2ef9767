// The words of a console window of the tool's own, as a user who never opened
// a console reads them: how the run ended, what to do next, how to close the
// window. A translator adding a language adds a column to the texts below.
// English lines stay within the 80 columns of a new console window, and so do
// Japanese ones, whose characters take two columns each.
#include "frontend/own-window-words.h"

namespace {

struct Text {
  const char* english;
  const char* japanese;
};

// "{1}" stands for the folder, wherever a language puts it.
const Text kMadeHere = {"The V2 images are in the folder \"{1}\".",
                        u8"V2 のイメージはフォルダー \"{1}\" にできました。"};

// The run has already said what went wrong. Most often the dumps are not in
// the folder in which the executable was double-clicked; the launcher that
// comes beside it in the zip runs it in theirs.
const Text kRunItInTheirFolder = {
    "quorvel-v2gen.exe reads the V1 dumps and writes the V2 images in the folder\n"
    "in which it runs, here \"{1}\".\n"
    "If your dumps are in another folder, drop that folder on make-v2-images.bat,\n"
    "or copy quorvel-v2gen.exe into it and double-click it there.",
    u8"quorvel-v2gen.exe は、実行したフォルダーにある V1 のダンプから、\n"
    u8"同じフォルダーに V2 のイメージを作ります。\n"
    u8"実行したフォルダーは \"{1}\" です。\n"
    u8"ダンプが別のフォルダーにあるときは、そのフォルダーを make-v2-images.bat に\n"
    u8"ドロップするか、quorvel-v2gen.exe をそのフォルダーにコピーして\n"
    u8"ダブルクリックしてください。"};

const Text kPressAnyKey = {"Press any key to close this window.",
                           u8"何かキーを押すと、このウィンドウを閉じます。"};

// The text's lines in language, the folder put in.
void Say(const Text& text, Language language, const std::string& folder, std::vector<std::string>* said) {
  std::string lines = language == Language::kJapanese ? text.japanese : text.english;
  const std::size_t at = lines.find("{1}");
  if (at != std::string::npos) lines.replace(at, 3, folder);
  std::size_t start = 0;
  for (std::size_t end = lines.find('\n'); end != std::string::npos; end = lines.find('\n', start)) {
    said->push_back(lines.substr(start, end - start));
    start = end + 1;
  }
  said->push_back(lines.substr(start));
}

}  // namespace

std::vector<std::string> OwnWindowWords(Language language, bool succeeded, const std::string& folder) {
  // A blank line apart from what the run wrote, and another before the key.
  std::vector<std::string> said{""};
  Say(succeeded ? kMadeHere : kRunItInTheirFolder, language, folder, &said);
  said.emplace_back("");
  Say(kPressAnyKey, language, "", &said);
  return said;
}
