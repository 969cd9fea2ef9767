// Unit tests of the system's calls against a temporary folder, and of what
// an image's write asks of the system, watched through a table of calls that
// records each one on its way to the system's own.
#include "romimage/system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "romimage/romimage.h"
#include "romimage/run.h"
#include "testutil.h"

using testutil::Pattern;
using testutil::ReadFile;
using testutil::TempDir;
using testutil::WriteFile;

namespace {

const System& sys = PlatformSystem();

// A result freed on every way out of a test.
struct LibraryResultOf {
  explicit LibraryResultOf(qv2gen_result* made) : result(made) {}
  ~LibraryResultOf() { qv2gen_free(result); }
  LibraryResultOf(const LibraryResultOf&) = delete;
  LibraryResultOf& operator=(const LibraryResultOf&) = delete;
  const qv2gen_result* get() const { return result; }
  qv2gen_result* result;
};

// The folder of dir, as a run takes it.
struct OpenFolder {
  explicit OpenFolder(const TempDir& dir) { EXPECT_EQ(0, sys.openFolder(dir.path().string(), &folder)); }
  ~OpenFolder() { sys.closeFolder(&folder); }
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  Folder folder;
};

TEST(SystemTest, OpensReadsSeeksAndClosesAnInput) {
  TempDir dir;
  WriteFile(dir / "IN", "abcdef");
  const OpenFolder at(dir);
  const int fd = sys.openForReading(at.folder, "IN");
  ASSERT_GE(fd, 0);
  unsigned char buffer[8] = {};
  EXPECT_EQ(6, sys.read(fd, buffer, sizeof buffer));
  EXPECT_TRUE(sys.seek(fd, 4));
  EXPECT_EQ(2, sys.read(fd, buffer, sizeof buffer));
  EXPECT_EQ('e', buffer[0]);
  EXPECT_EQ(0, sys.read(fd, buffer, sizeof buffer));
  EXPECT_EQ(0, sys.close(fd));
}

// Each call that fails says why, as errno.
TEST(SystemTest, EachFailureHasItsReason) {
  TempDir dir;
  WriteFile(dir / "FILE", "x");
  const OpenFolder at(dir);
  errno = 0;
  EXPECT_EQ(-1, sys.openForReading(at.folder, "MISSING"));
  EXPECT_EQ(ENOENT, errno);
  errno = 0;
  EXPECT_EQ(-1, sys.probe(at.folder, "MISSING"));
  EXPECT_EQ(ENOENT, errno);
  errno = 0;
  EXPECT_EQ(-1, sys.createNew(at.folder, "FILE"));
  EXPECT_EQ(EEXIST, errno);
  errno = 0;
  EXPECT_EQ(-1, sys.rename(at.folder, "MISSING", "OTHER"));
  EXPECT_EQ(ENOENT, errno);
  errno = 0;
  EXPECT_EQ(-1, sys.read(-1, nullptr, 0));
  EXPECT_EQ(EBADF, errno);
  errno = 0;
  EXPECT_EQ(-1, sys.close(-1));
  EXPECT_EQ(EBADF, errno);
  Folder nowhere;
  errno = 0;
  EXPECT_EQ(-1, sys.openFolder((dir.path() / "MISSING").string(), &nowhere));
  EXPECT_EQ(ENOENT, errno);
}

// A new file is made, written, synced and put in the old one's place, which
// keeps its permission bits; the folder is then synced.
TEST(SystemTest, ReplacesAFileWholeAndKeepsItsMode) {
  TempDir dir;
  WriteFile(dir / "IMAGE", "old");
  ASSERT_EQ(0, chmod((dir / "IMAGE").c_str(), 0640));
  const OpenFolder at(dir);
  const int probe = sys.probe(at.folder, "IMAGE");
  ASSERT_GE(probe, 0);
  OldFile old;
  ASSERT_TRUE(sys.describe(probe, &old));
  EXPECT_TRUE(old.regular);
  EXPECT_EQ(0640u, old.mode);
  EXPECT_EQ(0, sys.close(probe));
  const int fd = sys.createNew(at.folder, "IMAGE.new");
  ASSERT_GE(fd, 0);
  sys.keepMode(fd, old);
  const unsigned char bytes[] = {'n', 'e', 'w'};
  EXPECT_EQ(3, sys.write(fd, bytes, 3));
  EXPECT_EQ(0, sys.sync(fd));
  EXPECT_EQ(0, sys.close(fd));
  EXPECT_EQ(0, sys.rename(at.folder, "IMAGE.new", "IMAGE"));
  EXPECT_EQ(0, sys.syncFolderOf(at.folder, "IMAGE"));
  EXPECT_EQ("new", ReadFile(dir.path() / "IMAGE"));
  struct stat status {};
  ASSERT_EQ(0, stat((dir / "IMAGE").c_str(), &status));
  EXPECT_EQ(0640u, status.st_mode & 07777);
  sys.remove(at.folder, "IMAGE");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "IMAGE"));
}

// A name is found in another case, and through a link to the file it stands for.
TEST(SystemTest, FindsNamesIgnoringCaseAndThroughLinks) {
  TempDir dir;
  WriteFile(dir / "subsys_c.rom", "a");
  WriteFile(dir / "Subsys_C.ROM", "b");
  WriteFile(dir / "other", "c");
  ASSERT_EQ(0, symlink("other", (dir / "LINK").c_str()));
  const OpenFolder at(dir);
  EXPECT_EQ((std::vector<std::string>{"Subsys_C.ROM", "subsys_c.rom"}),
            sys.matchesIgnoringCase(at.folder, "SUBSYS_C.ROM"));
  EXPECT_EQ(std::vector<std::string>{}, sys.matchesIgnoringCase(at.folder, "NONE"));
  EXPECT_EQ("other", sys.finalPath(at.folder, "LINK"));
  EXPECT_EQ("other", sys.finalPath(at.folder, "other"));
}

// ---- What an image's write asks of the system -------------------------------------

// One call: its name, the descriptor it used or made, and the name it was given.
struct Call {
  std::string what;
  int fd;
  std::string name;
};
std::vector<Call> calls;

// The system's own table, each call of an image's write recorded first.
System Recording() {
  System recording = PlatformSystem();
  recording.createNew = [](const Folder& folder, const std::string& path) {
    const int fd = PlatformSystem().createNew(folder, path);
    calls.push_back({"create", fd, path});
    return fd;
  };
  recording.write = [](int fd, const unsigned char* buffer, std::size_t size) {
    calls.push_back({"write", fd, ""});
    return PlatformSystem().write(fd, buffer, size);
  };
  recording.copyInKernel = [](int input, int output) {
    calls.push_back({"write", output, ""});
    return PlatformSystem().copyInKernel(input, output);
  };
  recording.sync = [](int fd) {
    calls.push_back({"sync", fd, ""});
    return PlatformSystem().sync(fd);
  };
  recording.close = [](int fd) {
    calls.push_back({"close", fd, ""});
    return PlatformSystem().close(fd);
  };
  recording.rename = [](const Folder& folder, const std::string& from, const std::string& to) {
    calls.push_back({"rename", -1, from + " to " + to});
    return PlatformSystem().rename(folder, from, to);
  };
  recording.syncFolderOf = [](const Folder& folder, const std::string& path) {
    calls.push_back({"sync folder", -1, path});
    return PlatformSystem().syncFolderOf(folder, path);
  };
  return recording;
}

// The calls that image's write made, in order, each run of writes as one.
std::vector<std::string> CallsFor(const std::string& image) {
  std::vector<std::string> made;
  int fd = -1;
  std::string temporary;
  std::string renamed;  // the rename's record: "TEMPORARY to IMAGE"
  for (const Call& call : calls) {
    std::string what;
    if (call.what == "create" && call.name.rfind(image + ".quorvel-", 0) == 0) {
      fd = call.fd;
      temporary = call.name;
      renamed = temporary;
      renamed += " to ";
      renamed += image;
      what = "create aside";
    } else if (fd >= 0 && call.fd == fd) {
      what = call.what;
      if (what == "close") fd = -1;  // the number may be another file's from here
    } else if (!temporary.empty() && call.what == "rename" && call.name == renamed) {
      what = "rename into place";
    } else if (!temporary.empty() && call.what == "sync folder" && call.name == image) {
      what = "sync folder";
    }
    if (!what.empty() && (made.empty() || made.back() != what || what != "write")) made.push_back(what);
  }
  return made;
}

// Created aside, written, synced, closed, renamed into place, the folder
// synced: without any one of them a failure or a power cut could lose an
// image that the run called written.
TEST(SystemTest, AnImageIsWrittenAsideSyncedAndPutInPlaceDurably) {
  TempDir dir;
  WriteFile(dir / "SUBSYS_C.ROM", Pattern(10240, 1));
  WriteFile(dir / "INITIATE.BIN", Pattern(4000, 2));
  WriteFile(dir / "BOOT_BAS.ROM", Pattern(512, 3));
  WriteFile(dir / "BOOT_DOS.ROM", Pattern(512, 4));
  WriteFile(dir / "SUBSYS_A.ROM", "an old image");
  const System recording = Recording();
  calls.clear();
  ::Run run;
  run.system = &recording;
  ASSERT_EQ(0, recording.openFolder(dir.path().string(), &run.folder));
  const bool made = GenerateSubsysRom(run, false) && GenerateInitiateRom(run);
  recording.closeFolder(&run.folder);
  ASSERT_TRUE(made);
  const std::vector<std::string> expected = {"create aside",      "write",      "sync", "close",
                                             "rename into place", "sync folder"};
  for (const char* image : {"SUBSYSCG.ROM", "SUBSYS_A.ROM", "SUBSYS_B.ROM", "INITIATE.ROM"})
    EXPECT_EQ(expected, CallsFor(image)) << image;
}

// A new file that cannot be put in place is removed; where even the removal
// fails, the run says so and names the file that it leaves, for the user to
// remove: a run never leaves a file of its own unsaid.
TEST(SystemTest, ANewFileThatCannotBeRemovedIsNamed) {
  for (const bool removable : {true, false}) {
    TempDir dir;
    WriteFile(dir / "SUBSYS_C.ROM", Pattern(10240, 1));
    WriteFile(dir / "INITIATE.BIN", Pattern(4000, 2));
    WriteFile(dir / "BOOT_BAS.ROM", Pattern(512, 3));
    WriteFile(dir / "BOOT_DOS.ROM", Pattern(512, 4));
    System failing = PlatformSystem();
    failing.rename = [](const Folder&, const std::string&, const std::string&) {
      errno = EXDEV;
      return -1;
    };
    if (!removable)
      failing.remove = [](const Folder&, const std::string&) {
        errno = EBUSY;
        return -1;
      };
    ::Run run;
    run.system = &failing;
    ASSERT_EQ(0, failing.openFolder(dir.path().string(), &run.folder));
    const LibraryResultOf result(GenerateIn(run, QV2GEN_COMPATIBLE));
    failing.closeFolder(&run.folder);
    std::vector<std::string> left;
    for (const auto& item : std::filesystem::directory_iterator(dir.path()))
      if (item.path().filename().string().find(".quorvel-") != std::string::npos)
        left.push_back(item.path().filename().string());
    ASSERT_EQ(0, qv2gen_succeeded(result.get()));
    ASSERT_EQ(removable ? 1u : 2u, qv2gen_diagnostic_count(result.get())) << removable;
    const qv2gen_diagnostic* renamed = qv2gen_diagnostic_at(result.get(), 0);
    EXPECT_EQ(QV2GEN_CANNOT_RENAME, renamed->code);
    EXPECT_STREQ("SUBSYSCG.ROM", renamed->file);
    EXPECT_EQ(EXDEV, renamed->error);
    if (removable) {
      EXPECT_TRUE(left.empty()) << (left.empty() ? "" : left.front());
      continue;
    }
    ASSERT_EQ(1u, left.size());
    const qv2gen_diagnostic* removed = qv2gen_diagnostic_at(result.get(), 1);
    EXPECT_EQ(QV2GEN_FAILURE, removed->kind);
    EXPECT_EQ(QV2GEN_CANNOT_REMOVE, removed->code);
    EXPECT_EQ(left.front(), removed->file);
    EXPECT_EQ(EBUSY, removed->error);
    char line[256];
    qv2gen_render(removed, QV2GEN_ENGLISH, line, sizeof line);
    EXPECT_EQ("quorvel-v2gen: " + left.front() + ": cannot remove: Device or resource busy",
              std::string(line));
    qv2gen_render(removed, QV2GEN_JAPANESE, line, sizeof line);
    EXPECT_EQ("quorvel-v2gen: " + left.front() + u8": 削除できません: デバイスやリソースが使用中です",
              std::string(line));
  }
}

}  // namespace
