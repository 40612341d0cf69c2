#include "model/start_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "model/file_error.h"
#include "model/file_io.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace {

TEST(StartFile, HoldsExactlyTheNameWithoutALineEnd) {
  TempFolder dir;
  Model m;
  m.StartFilePath = dir / "Start.gwom";
  m.StartFileName = "/data/ring.gwo";
  WriteStartFile(m);
  EXPECT_EQ(ReadBytes(m.StartFilePath), "/data/ring.gwo");  // 14 bytes
  EXPECT_EQ(ReadBytes(m.StartFilePath).size(), 14u);
}

TEST(StartFile, WriteThenReadGivesTheSameBytes) {
  TempFolder dir;
  Model m;
  m.StartFilePath = dir / "Start.gwom";
  for (const std::string name : {"", "/data/ring.gwo", "/daten/gr\xC3\xBC\x6E.gwo", "a\nb"}) {
    m.StartFileName = name;
    WriteStartFile(m);
    m.StartFileName = "something else";
    ReadStartFile(m);
    EXPECT_EQ(m.StartFileName, name);
  }
}

struct ReadCase {
  std::string content;
  std::string name;
};

class StartFileContent : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StartFileContent, NameEndsAtCarriageReturnOrCtrlZOrTheEnd) {
  TempFolder dir;
  Model m;
  m.StartFilePath = dir / "Start.gwom";
  WriteBytes(m.StartFilePath, GetParam().content);
  m.StartFileName = "stale";
  ReadStartFile(m);
  EXPECT_EQ(m.StartFileName, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, StartFileContent,
    ::testing::Values(ReadCase{"/data/ring.gwo", "/data/ring.gwo"},
                      ReadCase{"/data/ring.gwo\r\n", "/data/ring.gwo"},
                      ReadCase{"/data/ring.gwo\rjunk", "/data/ring.gwo"},
                      ReadCase{"/data/ring.gwo\x1A\r\nmore", "/data/ring.gwo"},
                      ReadCase{"/data/a\nb.gwo", "/data/a\nb.gwo"},  // LF is part of the name
                      ReadCase{"/data/ring.gwo\n", "/data/ring.gwo\n"}, ReadCase{"", ""},
                      ReadCase{"\r\n/data/ring.gwo", ""}, ReadCase{"\x1A", ""}));

TEST(StartFile, AMissingStartFileCannotBeOpenedAndKeepsTheName) {
  TempFolder dir;
  Model m;
  m.StartFilePath = dir / "Start.gwom";
  m.StartFileName = "kept";
  try {
    ReadStartFile(m);
    FAIL() << "read succeeded";
  } catch (const FileError& e) {
    EXPECT_TRUE(e.CannotOpen());
  }
  EXPECT_EQ(m.StartFileName, "kept");
}

TEST(StartFile, AnEndlessStartFileIsReadOnlyAsFarAsAnyNameCouldGo) {
  TempFolder dir;
  Model m;
  m.StartFilePath = dir / "Start.gwom";
  std::filesystem::create_symlink("/dev/zero", m.StartFilePath);
  ReadStartFile(m);
  EXPECT_GT(m.StartFileName.size(), 4096u);  // longer than any name a file can be opened by
  EXPECT_THROW(ReadFileBytes(m.StartFileName, 1), FileError);
}

TEST(StartFile, AFailedWriteKeepsTheOldStartFile) {
  TempFolder dir;
  Model m;
  m.StartFilePath = dir / "Start.gwom";
  WriteBytes(m.StartFilePath, "/data/old.gwo");
  m.StartFileName = "/data/new.gwo";
  SetWriteFaultAfter(3);
  EXPECT_THROW(WriteStartFile(m), FileError);
  SetWriteFaultAfter(std::nullopt);
  EXPECT_EQ(ReadBytes(m.StartFilePath), "/data/old.gwo");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"Start.gwom"}));
}

// The start file's folder, missing: a write makes it, and where its parent refuses it, says
// so. A config folder that refused it read "No such file or directory" of the start file.
TEST(StartFile, AWriteMakesTheMissingFolderOrSaysWhyItCannot) {
  TempFolder dir("/tmp");
  GiveToUnprivileged(dir.path());
  RunUnprivileged([&] {
    Model m;
    m.StartFileName = "/data/ring.gwo";
    m.StartFilePath = dir / "config/Orvendel/Start.gwom";
    WriteStartFile(m);
    EXPECT_EQ(ReadBytes(m.StartFilePath), "/data/ring.gwo");
    m.StartFilePath = dir / "fresh/Orvendel/Start.gwom";
    CreateEmptyStartFile(m);
    EXPECT_EQ(ReadBytes(m.StartFilePath), "");

    const std::string locked = dir / "locked";
    std::filesystem::create_directory(locked);
    ASSERT_EQ(::chmod(locked.c_str(), 0500), 0);
    m.StartFilePath = locked + "/Orvendel/Start.gwom";
    const std::string said = "Cannot create folder \"" + locked + "/Orvendel\": Permission denied";
    for (void (*write)(Model&) :
         {+[](Model& s) { WriteStartFile(s); }, +[](Model& s) { CreateEmptyStartFile(s); }}) {
      try {
        write(m);
        ADD_FAILURE() << "the write succeeded";
      } catch (const FileError& e) {
        EXPECT_EQ(e.what(), said);
      }
    }
    EXPECT_TRUE(std::filesystem::is_empty(locked));
    ::chmod(locked.c_str(), 0700);
  });
}

// The config folder, or a folder above it, a link to a folder not made yet (dotfiles linked
// before their checkout): followed, as a link at the start file is. The write said "File exists"
// of the link.
TEST(StartFile, ALinkToAMissingFolderIsFollowedOrSaysWhatIsMissing) {
  TempFolder dir;
  namespace fs = std::filesystem;
  Model m;
  m.StartFileName = "/data/ring.gwo";
  fs::create_symlink("dotfiles", dir / "Orvendel");
  fs::create_directory(dir / "config");
  fs::create_symlink(dir / "elsewhere", dir / "config/home");
  for (const std::string& path : {dir / "Orvendel/Start.gwom", dir / "config/home/O/Start.gwom"}) {
    m.StartFilePath = path;
    WriteStartFile(m);
    EXPECT_EQ(ReadBytes(path), "/data/ring.gwo") << path;
  }
  EXPECT_TRUE(fs::is_regular_file(dir / "dotfiles/Start.gwom"));
  EXPECT_TRUE(fs::is_regular_file(dir / "elsewhere/O/Start.gwom"));

  // Where the folder that would hold the link's folder is missing too, that is said.
  fs::create_symlink(dir / "gone/deeper", dir / "Linked");
  m.StartFilePath = dir / "Linked/Start.gwom";
  try {
    CreateEmptyStartFile(m);
    ADD_FAILURE() << "the write succeeded";
  } catch (const FileError& e) {
    EXPECT_EQ(e.what(), "Cannot create folder \"" + (dir / "gone/deeper") + "\", which \"" +
                            (dir / "Linked") + "\" links to: No such file or directory");
  }
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

}  // namespace
