// The words of a console window of the tool's own: one table of outcomes and
// folders, run once in English and once in Japanese.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/own-window-words.h"

namespace {

struct WordsCase {
  const char* name;
  bool succeeded;
  const char* folder;
  std::vector<std::string> english;
  std::vector<std::string> japanese;
};

void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }

class OwnWindowWordsTest : public ::testing::TestWithParam<std::tuple<WordsCase, Language>> {};

TEST_P(OwnWindowWordsTest, SayWhatIsTrueAfterTheRun) {
  const WordsCase& c = std::get<0>(GetParam());
  const Language language = std::get<1>(GetParam());
  EXPECT_EQ(language == Language::kJapanese ? c.japanese : c.english,
            OwnWindowWords(language, c.succeeded, c.folder));
}

const char* const kDumps = R"(C:\Users\Aki\Desktop\V1 dumps)";
const char* const kJapaneseFolder = u8R"(D:\ダンプ {2} & 100%)";

// After a success the images are where the user looks; after a failure the
// words say where the tool looked and how to run it in the dumps' folder.
const WordsCase kCases[] = {
    {"Made",
     true,
     kDumps,
     {"", R"(The V2 images are in the folder "C:\Users\Aki\Desktop\V1 dumps".)", "",
      "Press any key to close this window."},
     {"", u8R"(V2 のイメージはフォルダー "C:\Users\Aki\Desktop\V1 dumps" にできました。)", "",
      u8"何かキーを押すと、このウィンドウを閉じます。"}},
    {"MadeInAJapaneseFolder",
     true,
     kJapaneseFolder,
     {"", u8R"(The V2 images are in the folder "D:\ダンプ {2} & 100%".)", "",
      "Press any key to close this window."},
     {"", u8R"(V2 のイメージはフォルダー "D:\ダンプ {2} & 100%" にできました。)", "",
      u8"何かキーを押すと、このウィンドウを閉じます。"}},
    {"NotMade",
     false,
     kDumps,
     {"", "quorvel-v2gen.exe reads the V1 dumps and writes the V2 images in the folder",
      R"(in which it runs, here "C:\Users\Aki\Desktop\V1 dumps".)",
      "If your dumps are in another folder, drop that folder on make-v2-images.bat,",
      "or copy quorvel-v2gen.exe into it and double-click it there.", "",
      "Press any key to close this window."},
     {"", u8"quorvel-v2gen.exe は、実行したフォルダーにある V1 のダンプから、",
      u8"同じフォルダーに V2 のイメージを作ります。",
      u8R"(実行したフォルダーは "C:\Users\Aki\Desktop\V1 dumps" です。)",
      u8"ダンプが別のフォルダーにあるときは、そのフォルダーを make-v2-images.bat に",
      u8"ドロップするか、quorvel-v2gen.exe をそのフォルダーにコピーして", u8"ダブルクリックしてください。",
      "", u8"何かキーを押すと、このウィンドウを閉じます。"}},
    {"NotMadeInAJapaneseFolder",
     false,
     kJapaneseFolder,
     {"", "quorvel-v2gen.exe reads the V1 dumps and writes the V2 images in the folder",
      u8R"(in which it runs, here "D:\ダンプ {2} & 100%".)",
      "If your dumps are in another folder, drop that folder on make-v2-images.bat,",
      "or copy quorvel-v2gen.exe into it and double-click it there.", "",
      "Press any key to close this window."},
     {"", u8"quorvel-v2gen.exe は、実行したフォルダーにある V1 のダンプから、",
      u8"同じフォルダーに V2 のイメージを作ります。",
      u8R"(実行したフォルダーは "D:\ダンプ {2} & 100%" です。)",
      u8"ダンプが別のフォルダーにあるときは、そのフォルダーを make-v2-images.bat に",
      u8"ドロップするか、quorvel-v2gen.exe をそのフォルダーにコピーして", u8"ダブルクリックしてください。",
      "", u8"何かキーを押すと、このウィンドウを閉じます。"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, OwnWindowWordsTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Language::kEnglish, Language::kJapanese)),
                         [](const ::testing::TestParamInfo<std::tuple<WordsCase, Language>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) == Language::kJapanese ? "Japanese" : "English");
                         });

// What a new console window shows without breaking a line: 80 columns, two
// for each Japanese character. The folder, whose length nobody chooses, is
// left out.
TEST(OwnWindowWordsTest, LinesFitANewWindow) {
  for (const Language language : {Language::kEnglish, Language::kJapanese}) {
    for (const bool succeeded : {true, false}) {
      for (const std::string& line : OwnWindowWords(language, succeeded, "")) {
        std::size_t columns = 0;
        for (const char c : line) {
          const auto byte = static_cast<unsigned char>(c);
          // A Japanese character is three UTF-8 bytes, the first of them 0xE0 to 0xEF.
          if (byte < 0x80)
            columns += 1;
          else if (byte >= 0xE0)
            columns += 2;
        }
        EXPECT_LT(columns, 80U) << line;
      }
    }
  }
}

}  // namespace
