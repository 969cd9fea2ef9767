// The user's language and the terminal's encoding, as the locale variables give them.
#include "frontend/language.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace {

// One scenario of locale variables: its name becomes the test's name, the map is the whole
// environment the lookup sees, and language and utf8 are the choice expected from it.
struct LocaleCase {
  const char* name;
  // A variable missing from the map reads as unset, so each case lists only the variables it
  // tests; an empty value is a separate case.
  std::map<std::string, std::string> variables;
  Language language;
  bool utf8;
};

// gtest prints a failing parameter through this overload; printing the name alone names the case
// instead of dumping its map.
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.name; }

class ChooseFromLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(ChooseFromLocaleTest, AsGnuProgramsReadTheVariables) {
  const LocaleCase& c = GetParam();
  // Stands in for the environment lookup: it returns the map's value, or nullptr for a name the
  // case leaves out. The pointer comes from c_str of a string in c.variables, so it stays valid
  // for as long as c does.
  const LocaleChoice choice = ChooseFromLocale([&c](const char* name) -> const char* {
    auto found = c.variables.find(name);
    return found != c.variables.end() ? found->second.c_str() : nullptr;
  });
  EXPECT_EQ(c.language, choice.language);
  EXPECT_EQ(c.utf8, choice.utf8);
}

// These short aliases keep each case on one line.
constexpr Language en = Language::kEnglish;
constexpr Language ja = Language::kJapanese;

// Each case's name becomes its test name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseFromLocaleTest,
    ::testing::Values(
        LocaleCase{"NothingSet", {}, en, false},
        LocaleCase{"JapaneseUtf8", {{"LANG", "ja_JP.UTF-8"}}, ja, true},
        LocaleCase{"JapaneseUtf8LowerCase", {{"LANG", "ja_JP.utf8"}}, ja, true},
        LocaleCase{"JapaneseWithModifier", {{"LANG", "ja_JP.UTF-8@mod"}}, ja, true},
        LocaleCase{"EnglishUtf8", {{"LANG", "en_US.UTF-8"}}, en, true},
        // A terminal in EUC-JP would garble UTF-8 Japanese.
        LocaleCase{"JapaneseEucJp", {{"LANG", "ja_JP.eucJP"}}, en, false},
        LocaleCase{"JapaneseWithoutCodeset", {{"LANG", "ja_JP"}}, en, false},
        LocaleCase{"CUtf8", {{"LANG", "C.UTF-8"}}, en, true},
        // The order: LC_ALL, then LC_MESSAGES (language) or LC_CTYPE (encoding), then LANG.
        LocaleCase{"LcAllCOverJapanese", {{"LC_ALL", "C"}, {"LANG", "ja_JP.UTF-8"}}, en, false},
        LocaleCase{"LcAllJapaneseOverLang", {{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "C"}}, ja, true},
        LocaleCase{"LcMessagesJapanese", {{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, ja, true},
        LocaleCase{"LcMessagesJapaneseCtypeNotUtf8",
                   {{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_CTYPE", "ja_JP.eucJP"}, {"LANG", "en_US.UTF-8"}},
                   en,
                   false},
        LocaleCase{"LcCtypeUtf8UnderJapaneseLang", {{"LC_CTYPE", "C.UTF-8"}, {"LANG", "ja_JP"}}, ja, true},
        LocaleCase{
            "EmptyCountsAsUnset", {{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "ja_JP.UTF-8"}}, ja, true},
        // LANGUAGE: its first entry that the tool speaks, unless the messages locale is C.
        LocaleCase{"LanguageUnderEnglish", {{"LANGUAGE", "ja"}, {"LANG", "en_US.UTF-8"}}, ja, true},
        LocaleCase{"LanguageUnderCUtf8", {{"LANGUAGE", "ja"}, {"LANG", "C.UTF-8"}}, ja, true},
        LocaleCase{"LanguageUnderC", {{"LANGUAGE", "ja"}, {"LC_ALL", "C"}}, en, false},
        LocaleCase{"LanguageUnderPosix", {{"LANGUAGE", "ja"}, {"LANG", "POSIX"}}, en, false},
        LocaleCase{"LanguageWithNothingElseSet", {{"LANGUAGE", "ja"}}, en, false},
        LocaleCase{"LanguageEnglishFirst", {{"LANGUAGE", "en:ja"}, {"LANG", "ja_JP.UTF-8"}}, en, true},
        LocaleCase{
            "LanguageSkipsOthers", {{"LANGUAGE", "fr:de_DE:ja_JP"}, {"LANG", "en_US.UTF-8"}}, ja, true},
        LocaleCase{"LanguageSpeaksNoneOfThem", {{"LANGUAGE", "fr:de"}, {"LANG", "ja_JP.UTF-8"}}, en, true},
        LocaleCase{"LanguageEmpty", {{"LANGUAGE", ""}, {"LANG", "ja_JP.UTF-8"}}, ja, true},
        LocaleCase{"LanguageJapaneseButEncodingNotUtf8",
                   {{"LANGUAGE", "ja"}, {"LANG", "en_US.ISO-8859-1"}},
                   en,
                   false}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

// On Windows: UTF-8 only for a console that shows it; code page 932 for a
// console in 932 (or any other), and for a file or pipe whatever the code page.
struct EncodingCase {
  const char* name;
  bool console;
  // The number of the code page. It counts only when console is true: the File case passes 0 and
  // still expects code page 932.
  unsigned codePage;
  // The encoding expected for this console and code page.
  DiagnosticEncoding encoding;
};

// As for LocaleCase, a failing parameter prints as its name.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class ChooseDiagnosticEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(ChooseDiagnosticEncodingTest, FollowsTheConsole) {
  const EncodingCase& c = GetParam();
  // ChooseDiagnosticEncoding takes only these two values, so each row fully determines the result
  // it expects.
  EXPECT_EQ(c.encoding, ChooseDiagnosticEncoding(c.console, c.codePage));
}

constexpr DiagnosticEncoding cp932 = DiagnosticEncoding::kCodePage932;
constexpr DiagnosticEncoding utf8 = DiagnosticEncoding::kUtf8;

// Trace of FileUnderUtf8Console: console is false, so 65001 does not lead to UTF-8 and the
// expected result is code page 932. ConsoleEnglish shows that a console in an unlisted page such
// as 437 also expects 932.
INSTANTIATE_TEST_SUITE_P(Cases, ChooseDiagnosticEncodingTest,
                         ::testing::Values(EncodingCase{"ConsoleUtf8", true, 65001, utf8},
                                           EncodingCase{"ConsoleJapanese", true, 932, cp932},
                                           EncodingCase{"ConsoleEnglish", true, 437, cp932},
                                           EncodingCase{"FileUnderUtf8Console", false, 65001, cp932},
                                           EncodingCase{"File", false, 0, cp932}),
                         [](const ::testing::TestParamInfo<EncodingCase>& info) {
                           // This builds the test name from the case's name, as for the locale
                           // cases.
                           return std::string(info.param.name);
                         });

}  // namespace
