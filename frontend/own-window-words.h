// What the tool says, in English and in Japanese, in a console window that
// Windows opened for it alone (quorvel-v2gen.exe double-clicked in Explorer)
// before that window closes.
#ifndef QUORVEL_FRONTEND_OWN_WINDOW_WORDS_H
#define QUORVEL_FRONTEND_OWN_WINDOW_WORDS_H

#include <string>
#include <vector>

#include "romimage/messages.h"

// The lines, in UTF-8, that end a run in folder: where the images are after
// it made them (succeeded), or else where it looked for the dumps and how to
// run it in theirs; then how to close the window.
std::vector<std::string> OwnWindowWords(Language language, bool succeeded, const std::string& folder);

#endif
