#include "model/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "model/file_error.h"
#include "temp_folder.h"

namespace {

// Clears the write fault even when a test fails half-way.
struct WriteFault {
  explicit WriteFault(std::size_t after) { SetWriteFaultAfter(after); }
  ~WriteFault() { SetWriteFaultAfter(std::nullopt); }
};

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

struct UnopenableCase {
  const char* label;
  std::function<std::string(const TempFolder&)> make;  // returns the path to read
  int error;
};

class UnopenableFile : public ::testing::TestWithParam<UnopenableCase> {};

TEST_P(UnopenableFile, ReadsAsCannotOpenWithTheSystemsReason) {
  TempFolder dir;
  const std::string path = GetParam().make(dir);
  try {
    ReadFileBytes(path, 100);
    FAIL() << "read succeeded";
  } catch (const FileError& e) {
    EXPECT_TRUE(e.CannotOpen());
    EXPECT_EQ(std::string(e.what()),
              "Cannot open file \"" + path + "\": " + std::strerror(GetParam().error));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, UnopenableFile,
    ::testing::Values(
        UnopenableCase{"Missing", [](const TempFolder& d) { return d / "none.gwo"; }, ENOENT},
        UnopenableCase{"Folder",
                       [](const TempFolder& d) {
                         std::filesystem::create_directory(d / "sub.gwo");
                         return d / "sub.gwo";
                       },
                       EISDIR},
        UnopenableCase{"LinkLoop",
                       [](const TempFolder& d) {
                         std::filesystem::create_symlink(d / "b", d / "a");
                         std::filesystem::create_symlink(d / "a", d / "b");
                         return d / "a";
                       },
                       ELOOP},
        UnopenableCase{"MissingFolder", [](const TempFolder& d) { return d / "gone/ring.gwo"; },
                       ENOENT}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ReadFileBytes, StopsAtTheLimitAndReadsShortFilesWhole) {
  TempFolder dir;
  WriteBytes(dir / "f", "abcdef");
  EXPECT_EQ(ReadFileBytes(dir / "f", 4), "abcd");
  EXPECT_EQ(ReadFileBytes(dir / "f", 100), "abcdef");
  WriteBytes(dir / "empty", "");
  EXPECT_EQ(ReadFileBytes(dir / "empty", 100), "");
}

// Each case leaves the folder in some state and names the target of a write that must fail.
struct FailedWriteCase {
  const char* label;
  std::function<std::string(const TempFolder&)> make;
  std::optional<std::size_t> faultAfter;
};

class FailedWrite : public ::testing::TestWithParam<FailedWriteCase> {};

TEST_P(FailedWrite, ThrowsAndLeavesTheFolderAsItWas) {
  TempFolder dir;
  WriteBytes(dir / "other.gwo", "untouched");
  const std::string target = GetParam().make(dir);
  const auto before = dir.Entries();
  const std::string oldBytes = ReadBytes(target);
  {
    std::optional<WriteFault> fault;
    if (GetParam().faultAfter) fault.emplace(*GetParam().faultAfter);
    EXPECT_THROW(WriteFileAtomically(target, std::string(5000, 'x')), FileError);
  }
  EXPECT_EQ(dir.Entries(), before);
  EXPECT_EQ(ReadBytes(target), oldBytes);
  EXPECT_EQ(ReadBytes(dir / "other.gwo"), "untouched");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedWrite,
    ::testing::Values(FailedWriteCase{"IntoAMissingFolder",
                                      [](const TempFolder& d) { return d / "gone/ring.gwo"; },
                                      std::nullopt},
                      FailedWriteCase{"OntoAFolder",
                                      [](const TempFolder& d) {
                                        std::filesystem::create_directory(d / "ring.gwo");
                                        WriteBytes(d / "ring.gwo/inside", "kept");
                                        return d / "ring.gwo";
                                      },
                                      std::nullopt},
                      FailedWriteCase{"ThroughALinkLoop",
                                      [](const TempFolder& d) {
                                        std::filesystem::create_symlink(d / "b", d / "a");
                                        std::filesystem::create_symlink(d / "a", d / "b");
                                        return d / "a";
                                      },
                                      std::nullopt},
                      FailedWriteCase{"PartWayOverAnOldFile",
                                      [](const TempFolder& d) {
                                        WriteBytes(d / "ring.gwo", "old contents");
                                        return d / "ring.gwo";
                                      },
                                      1000},
                      FailedWriteCase{"BeforeTheFirstByteOfANewFile",
                                      [](const TempFolder& d) { return d / "ring.gwo"; }, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(WriteFileAtomically, FailurePartWayNamesTheFileAndTheCause) {
  TempFolder dir;
  WriteFault fault(10);
  try {
    WriteFileAtomically(dir / "ring.gwo", "more than ten bytes");
    FAIL() << "write succeeded";
  } catch (const FileError& e) {
    EXPECT_FALSE(e.CannotOpen());
    EXPECT_EQ(std::string(e.what()),
              "Cannot write file \"" + (dir / "ring.gwo") + "\": " + std::strerror(ENOSPC));
  }
}

TEST(WriteFileAtomically, ReplacesAnOldFileWithExactlyTheNewBytes) {
  TempFolder dir;
  WriteBytes(dir / "ring.gwo", std::string(9000, 'o'));
  const std::string bytes("new\0bytes\r\n", 11);
  WriteFileAtomically(dir / "ring.gwo", bytes);
  EXPECT_EQ(ReadBytes(dir / "ring.gwo"), bytes);
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ring.gwo"}));
}

TEST(WriteFileAtomically, ALinkStaysALinkAndItsFileIsReplaced) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "real");
  WriteBytes(dir / "real/ring.gwo", "old");
  std::filesystem::create_symlink("real/ring.gwo", dir / "link.gwo");  // relative to its folder
  WriteFileAtomically(dir / "link.gwo", "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.gwo"));
  EXPECT_EQ(ReadBytes(dir / "real/ring.gwo"), "new");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"real", "link.gwo"}));
}

TEST(WriteFileAtomically, ADanglingLinkGetsItsFileCreated) {
  TempFolder dir;
  std::filesystem::create_symlink(dir / "target.gwo", dir / "link.gwo");
  WriteFileAtomically(dir / "link.gwo", "made");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.gwo"));
  EXPECT_EQ(ReadBytes(dir / "target.gwo"), "made");
}

TEST(WriteFileAtomically, KeepsTheOldPermissionBitsAndGivesNewFilesTheUsualOnes) {
  TempFolder dir;
  WriteBytes(dir / "kept.gwo", "old");
  ASSERT_EQ(::chmod((dir / "kept.gwo").c_str(), 0640), 0);
  WriteFileAtomically(dir / "kept.gwo", "new");
  EXPECT_EQ(ModeOf(dir / "kept.gwo"), 0640u);

  const mode_t mask = ::umask(022);
  WriteFileAtomically(dir / "fresh.gwo", "new");
  ::umask(mask);
  EXPECT_EQ(ModeOf(dir / "fresh.gwo"), 0644u);
}

TEST(WriteFileAtomically, ARelativeNameWritesIntoTheCurrentFolder) {
  TempFolder dir;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  WriteFileAtomically("ThetraSp.txt", "here");
  std::filesystem::current_path(cwd);
  EXPECT_EQ(ReadBytes(dir / "ThetraSp.txt"), "here");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ThetraSp.txt"}));
}

}  // namespace
