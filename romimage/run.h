// One generation: the folder its files are in, the system it calls, the
// images it has made and what it found to say.
#ifndef QUORVEL_ROMIMAGE_RUN_H
#define QUORVEL_ROMIMAGE_RUN_H

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "romimage/messages.h"
#include "romimage/system.h"

// The folder is on disk or, where memory is given, in memory: a map from
// each file's name to its bytes, which holds the inputs that are present and
// takes the images.
struct Run {
  Folder folder;
  const System* system = &PlatformSystem();
  std::map<std::string, std::string>* memory = nullptr;
  std::vector<Diagnostic> diagnostics;
  std::vector<std::string> images;  // the names of the images made, in order, as in the folder

  void Report(Diagnostic diagnostic) { diagnostics.push_back(std::move(diagnostic)); }
};

// Reports that attempt on file failed with error (errno, 0 for none).
inline void ReportFailure(Run& run, const std::string& file, Attempt attempt, int error) {
  Diagnostic d{Diagnostic::kFailure, file};
  d.attempt = attempt;
  d.error = error;
  run.Report(d);
}

#endif
