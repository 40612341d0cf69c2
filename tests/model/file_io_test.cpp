/*
 * Checks the functions that read and write whole files: ReadFileBytes, CheckCanWrite,
 * WriteFileAtomically, its two-step form PreparedSave, and MakeFolders. A write normally puts a
 * new file in the old one's place, but writes into the existing one where it is a FIFO, a
 * descriptor, another user's, or cannot be replaced; comparing inodes tells the two ways apart.
 * Tests about permissions run their body through RunUnprivileged, because root is not bound by
 * mode bits. The write fault, umask, current folder and size limit reach beyond one test, so
 * whoever changes them puts them back.
 */
#include "model/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "model/file_error.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace {

// Clears the write fault even when a test fails half-way.
struct WriteFault {
  explicit WriteFault(std::size_t after) { SetWriteFaultAfter(after); }
  ~WriteFault() { SetWriteFaultAfter(std::nullopt); }
};

// The mask drops the file type and keeps the set-id and sticky bits besides the nine permission
// bits, so a mode such as 06750 can be compared whole.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// The inode is the file's identity behind its name: it stays when bytes are written into the file
// and differs when another file has been moved onto the name while the old one existed.
ino_t InodeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

// The paths of everything in the folder and its subfolders, hidden files included.
std::set<std::string> EveryEntry(const TempFolder& dir) {
  // Errors end the walk instead of throwing. The set is compared before and after a write, so a
  // leftover anywhere below the folder shows.
  std::set<std::string> paths;
  std::error_code ignored;
  for (auto it = std::filesystem::recursive_directory_iterator(dir.path(), ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    paths.insert(it->path().string());
  return paths;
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
    // Callers tell a file that could not be opened from one that failed later by this flag, so
    // each reason here has to set it.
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
                         // Linux lets a folder be opened for reading and fails only when bytes are
                         // asked for, yet it has to be reported as a file that cannot be opened.
                         std::filesystem::create_directory(d / "sub.gwo");
                         return d / "sub.gwo";
                       },
                       EISDIR},
        UnopenableCase{"LinkLoop",
                       [](const TempFolder& d) {
                         // The two links name each other, so following them never reaches a file
                         // and the system gives up with ELOOP.
                         std::filesystem::create_symlink(d / "b", d / "a");
                         std::filesystem::create_symlink(d / "a", d / "b");
                         return d / "a";
                       },
                       ELOOP},
        UnopenableCase{"MissingFolder", [](const TempFolder& d) { return d / "gone/ring.gwo"; },
                       ENOENT}),
    [](const auto& info) { return std::string(info.param.label); });

// Reaching the limit is no error: the first 4 bytes of "abcdef" come back as "abcd", with nothing
// to say that there was more.
TEST(ReadFileBytes, StopsAtTheLimitAndReadsShortFilesWhole) {
  TempFolder dir;
  WriteBytes(dir / "f", "abcdef");
  EXPECT_EQ(ReadFileBytes(dir / "f", 4), "abcd");
  EXPECT_EQ(ReadFileBytes(dir / "f", 100), "abcdef");
  WriteBytes(dir / "empty", "");
  EXPECT_EQ(ReadFileBytes(dir / "empty", 100), "");
}

// The first three bytes, read on a thread, so that a read which waits for a writer fails the
// test instead of hanging it.
std::optional<std::string> ReadWithin(const std::string& path, std::chrono::seconds limit) {
  // The thread shares ownership of the promise and has its own copy of the path, because after a
  // timeout this function returns while the read may still be waiting.
  auto done = std::make_shared<std::promise<std::string>>();
  std::future<std::string> result = done->get_future();
  // The thread is detached, since joining it, or using std::async, whose future waits in its
  // destructor, would hang on the very read this is meant to survive.
  std::thread([done, path] {
    try {
      done->set_value(ReadFileBytes(path, 3));
    } catch (...) {
      // An exception must not leave the thread, which would end the program; it is handed over and
      // thrown again by result.get().
      done->set_exception(std::current_exception());
    }
  }).detach();
  if (result.wait_for(limit) != std::future_status::ready) return std::nullopt;
  return result.get();
}

TEST(ReadFileBytes, AFifoWithoutAWriterReadsAsEmptyAndOneWithAWriterReadsItsBytes) {
  TempFolder dir;
  const std::string fifo = dir / "pipe.gwo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ReadWithin(fifo, std::chrono::seconds(10)), std::optional<std::string>(""));

  // A writer that is there before the read: the shell's <(...) gives such a FIFO.
  const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  // While the writer stays open the FIFO has no end of file, so the read must stop by its limit,
  // the three bytes that ReadWithin asks for.
  ASSERT_EQ(::write(writer, "abc", 3), 3);
  EXPECT_EQ(ReadWithin(fifo, std::chrono::seconds(10)), std::optional<std::string>("abc"));
  ::close(writer);
}

TEST(CheckCanWrite, RefusesWhatNoWriteCouldDoAndWritesNothing) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "sub.gwo");
  WriteBytes(dir / "plain", "x");
  const struct {
    std::string name;
    int error;  // 0: allowed
  } cases[] = {
      {dir / "sub.gwo", EISDIR},
      {dir / "gone/ring.gwo", ENOENT},
      {dir / "plain/ring.gwo", ENOTDIR},
      {dir / "new.gwo", 0},
      {dir / "plain", 0},
  };
  // One loop serves both outcomes. A case that should be refused but is let through fails at the
  // EXPECT_EQ on c.error, and an allowed one that throws fails on the message.
  for (const auto& c : cases) {
    try {
      CheckCanWrite(c.name);
      EXPECT_EQ(c.error, 0) << c.name;
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Cannot create file \"" + c.name + "\": " + std::strerror(c.error));
    }
  }
  // "new.gwo" is allowed but must not be there: the check may not leave behind a file made to try
  // the folder.
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"sub.gwo", "plain"}));
  EXPECT_EQ(ReadBytes(dir / "plain"), "x");
}

// Each case leaves the folder in some state and names the target of a write that must fail, and
// the system's reason. They run as a user whom permissions bind.
struct FailedWriteCase {
  // A case without faultAfter fails for a reason visible beforehand, such as a mode or a missing
  // folder. One with it fails only after that many bytes, as a full disk does, which no check can
  // foresee.
  const char* label;
  std::function<std::string(const TempFolder&)> make;
  int error;
  std::optional<std::size_t> faultAfter = std::nullopt;
};

class FailedWrite : public ::testing::TestWithParam<FailedWriteCase> {};

TEST_P(FailedWrite, ThrowsAndLeavesTheFolderAsItWas) {
  TempFolder dir("/tmp");
  // The user owns the folder, so that only what the case itself sets up stands in the way of the
  // write.
  GiveToUnprivileged(dir.path());
  RunUnprivileged([&] {
    WriteBytes(dir / "other.gwo", "untouched");
    const std::string target = GetParam().make(dir);
    // The state is recorded after make has run, as make itself adds files, links and folders.
    const auto before = EveryEntry(dir);
    const std::string oldBytes = ReadBytes(target);
    // Zero stands for no mode to compare: a target without readable bytes may not exist at all,
    // and ModeOf would then report a failure of its own.
    const mode_t oldMode = ReadBytes(target).empty() ? 0 : ModeOf(target);
    // The check before a write says the same, except where only the write can tell.
    try {
      CheckCanWrite(target);
      EXPECT_TRUE(GetParam().faultAfter) << "the check let through what the write refuses";
    } catch (const FileError& e) {
      EXPECT_FALSE(GetParam().faultAfter) << e.what();
      EXPECT_NE(
          std::string(e.what()).find("\"" + target + "\": " + std::strerror(GetParam().error)),
          std::string::npos)
          << e.what();
    }
    {
      std::optional<WriteFault> fault;
      if (GetParam().faultAfter) fault.emplace(*GetParam().faultAfter);
      try {
        // The 5000 bytes go well past the largest fault in the cases, 1000, so the write cannot
        // finish before the fault strikes.
        WriteFileAtomically(target, std::string(5000, 'x'));
        ADD_FAILURE() << "write succeeded";
      } catch (const FileError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("\"" + target + "\": " + std::strerror(GetParam().error)),
                  std::string::npos)
            << what;
      }
    }
    // Saved in two halves, it fails alike, at the commit, and leaves nothing either.
    {
      // The fault is set anew so that its count of bytes starts again for the second save.
      std::optional<WriteFault> fault;
      if (GetParam().faultAfter) fault.emplace(*GetParam().faultAfter);
      try {
        PreparedSave save(target, std::string(5000, 'x'));
        save.Commit();
        ADD_FAILURE() << "prepared save succeeded";
      } catch (const FileError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("\"" + target + "\": " + std::strerror(GetParam().error)),
                  std::string::npos)
            << what;
      }
    }
    // Neither way of saving may leave a temporary, hidden or not, nor a half-written target.
    EXPECT_EQ(EveryEntry(dir), before);
    EXPECT_EQ(ReadBytes(target), oldBytes);
    if (oldMode) {
      EXPECT_EQ(ModeOf(target), oldMode);
    }
    EXPECT_EQ(ReadBytes(dir / "other.gwo"), "untouched");
  });
}

// Returns the path so that a case can end with it as its target.
std::string ReadOnly(const std::string& path) {
  EXPECT_EQ(::chmod(path.c_str(), 0444), 0) << path;
  return path;
}
// Mode 0555 still lets the user enter and list the folder, but create, rename or remove nothing in
// it.
std::string ReadOnlyFolder(const std::string& path) {
  EXPECT_EQ(::chmod(path.c_str(), 0555), 0) << path;
  return path;
}

INSTANTIATE_TEST_SUITE_P(
    Causes, FailedWrite,
    ::testing::Values(FailedWriteCase{"IntoAMissingFolder",
                                      [](const TempFolder& d) { return d / "gone/ring.gwo"; },
                                      ENOENT},
                      FailedWriteCase{"OntoAFolder",
                                      [](const TempFolder& d) {
                                        std::filesystem::create_directory(d / "ring.gwo");
                                        // The file inside shows whether a failed write emptied or
                                        // removed the folder that has the target's name.
                                        WriteBytes(d / "ring.gwo/inside", "kept");
                                        return d / "ring.gwo";
                                      },
                                      EISDIR},
                      FailedWriteCase{"ThroughALinkLoop",
                                      [](const TempFolder& d) {
                                        std::filesystem::create_symlink(d / "b", d / "a");
                                        std::filesystem::create_symlink(d / "a", d / "b");
                                        return d / "a";
                                      },
                                      ELOOP},
                      FailedWriteCase{"PartWayOverAnOldFile",
                                      [](const TempFolder& d) {
                                        // 1000 of the 5000 new bytes are let through. The old
                                        // contents must survive, so the new bytes cannot have gone
                                        // over them.
                                        WriteBytes(d / "ring.gwo", "old contents");
                                        return d / "ring.gwo";
                                      },
                                      ENOSPC, 1000},
                      FailedWriteCase{"BeforeTheFirstByteOfANewFile",
                                      [](const TempFolder& d) { return d / "ring.gwo"; }, ENOSPC,
                                      0},
                      // The folder would let a rename replace it: the file's own bits say no.
                      FailedWriteCase{"OntoAReadOnlyFile",
                                      [](const TempFolder& d) {
                                        WriteBytes(d / "ring.gwo", "old contents");
                                        return ReadOnly(d / "ring.gwo");
                                      },
                                      EACCES},
                      FailedWriteCase{"ThroughALinkToAReadOnlyFile",
                                      [](const TempFolder& d) {
                                        WriteBytes(d / "ring.gwo", "old contents");
                                        ReadOnly(d / "ring.gwo");
                                        // A link has no useful permission bits of its own, so the
                                        // refusal must come from the file it leads to.
                                        std::filesystem::create_symlink("ring.gwo", d / "link.gwo");
                                        return d / "link.gwo";
                                      },
                                      EACCES},
                      FailedWriteCase{"OntoAReadOnlyFileInAReadOnlyFolder",
                                      [](const TempFolder& d) {
                                        // The order matters: once the folder is read-only, the
                                        // user could no longer make the file in it.
                                        std::filesystem::create_directory(d / "sub");
                                        WriteBytes(d / "sub/ring.gwo", "old contents");
                                        ReadOnly(d / "sub/ring.gwo");
                                        ReadOnlyFolder(d / "sub");
                                        return d / "sub/ring.gwo";
                                      },
                                      EACCES},
                      FailedWriteCase{"ANewFileInAReadOnlyFolder",
                                      [](const TempFolder& d) {
                                        std::filesystem::create_directory(d / "sub");
                                        ReadOnlyFolder(d / "sub");
                                        return d / "sub/ring.gwo";
                                      },
                                      EACCES}),
    [](const auto& info) { return std::string(info.param.label); });

// The file appears whole at the commit, not before; uncommitted, nothing of it stays. What
// changed between the halves is met as the whole save meets it then.
TEST(PreparedSave, TheFileAppearsAtTheCommitAndWhatChangedMeanwhileIsMetThen) {
  TempFolder dir;
  {
    // The constructor takes the bytes, and Commit puts them under the name. Until then a reader of
    // the folder finds no "a.png".
    PreparedSave save(dir / "a.png", "new bytes");
    EXPECT_EQ(dir.Entries().count("a.png"), 0u);
    save.Commit();
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"a.png"}));
    EXPECT_EQ(ReadBytes(dir / "a.png"), "new bytes");
  }
  { PreparedSave dropped(dir / "b.png", "never"); }
  // The whole tree is listed, so a temporary that a dropped save left under a hidden name or in a
  // subfolder would be found.
  EXPECT_EQ(EveryEntry(dir), (std::set<std::string>{dir / "a.png"}));

  {
    // Nothing had this name when the save was prepared. The file made since is replaced, and its
    // mode 0640 is kept, so the mode has to be looked up at the commit and not in the constructor.
    PreparedSave save(dir / "c.png", "new bytes");
    WriteBytes(dir / "c.png", "made meanwhile");
    ASSERT_EQ(::chmod((dir / "c.png").c_str(), 0640), 0);
    save.Commit();
  }
  EXPECT_EQ(ReadBytes(dir / "c.png"), "new bytes");
  EXPECT_EQ(ModeOf(dir / "c.png"), 0640u);

  std::filesystem::create_directory(dir / "film");
  PreparedSave save(dir / "film/d.png", "new bytes");
  // With the folder gone, the commit must report the missing folder and not make it again.
  std::filesystem::remove_all(dir / "film");
  try {
    save.Commit();
    ADD_FAILURE() << "the commit succeeded";
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot create file \"" + (dir / "film/d.png") + "\": No such file or directory");
  }
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"a.png", "c.png"}));
}

TEST(WriteFileAtomically, FailurePartWayNamesTheFileAndTheCause) {
  TempFolder dir;
  // Ten of the 19 bytes are let through.
  WriteFault fault(10);
  try {
    WriteFileAtomically(dir / "ring.gwo", "more than ten bytes");
    FAIL() << "write succeeded";
  } catch (const FileError& e) {
    // The file could be created and failed only later, so this must not count as a file that
    // cannot be opened.
    EXPECT_FALSE(e.CannotOpen());
    EXPECT_EQ(std::string(e.what()),
              "Cannot write file \"" + (dir / "ring.gwo") + "\": " + std::strerror(ENOSPC));
  }
}

TEST(WriteFileAtomically, ReplacesAnOldFileWithExactlyTheNewBytes) {
  TempFolder dir;
  // The old file is far longer than the new bytes, so any of it left at the end would show.
  WriteBytes(dir / "ring.gwo", std::string(9000, 'o'));
  // The length is given because the text contains a NUL, at which a string made from the literal
  // alone would stop, leaving "new". The 11 bytes are 3 + 1 + 5 + 2.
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
  // Moving a new file onto the link's own name would turn the link into a plain file, so the write
  // has to follow it first and replace what it leads to.
  WriteFileAtomically(dir / "link.gwo", "new");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.gwo"));
  EXPECT_EQ(ReadBytes(dir / "real/ring.gwo"), "new");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"real", "link.gwo"}));
}

TEST(WriteFileAtomically, AFifoIsWrittenIntoAndStaysAFifoNamedDirectlyOrThroughALink) {
  TempFolder dir;
  const std::string fifo = dir / "pipe.gwo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("pipe.gwo", dir / "link.gwo");
  // The reader must be open before the writes, which are refused on a FIFO that nobody reads, and
  // O_NONBLOCK lets it open without a writer.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  for (const char* name : {"pipe.gwo", "link.gwo"}) {
    CheckCanWrite(dir / name);
    WriteFileAtomically(dir / name, "abc");
    // The array starts as zeros, which ends the three bytes for the string comparison. It has room
    // for more, so a read of exactly 3 shows that nothing else was sent.
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 3) << name;
    EXPECT_STREQ(got, "abc") << name;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << name;
  }
  ::close(reader);
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"pipe.gwo", "link.gwo"}));
}

// As the shell's >> hands a file to the program: written on where it is, not replaced.
TEST(WriteFileAtomically, ADescriptorsNameWritesIntoTheDescriptor) {
  TempFolder dir;
  WriteBytes(dir / "log.bin", "pre ");
  const ino_t inode = InodeOf(dir / "log.bin");
  const int appending = ::open((dir / "log.bin").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  const int reading = ::open((dir / "log.bin").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(appending, 0);
  ASSERT_GE(reading, 0);
  // On Linux, opening such a name opens the file afresh, at its start and without O_APPEND, which
  // would overwrite "pre ". The bytes land at the end, once for each name, only if they go through
  // the descriptor itself.
  for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::string name = folder + std::to_string(appending);
    CheckCanWrite(name);
    WriteFileAtomically(name, "new ");
  }
  EXPECT_EQ(ReadBytes(dir / "log.bin"), "pre new new ");
  EXPECT_EQ(InodeOf(dir / "log.bin"), inode);
  // The file could be written, but this descriptor was opened for reading only. The descriptor
  // decides, and the check and the write must both refuse it.
  const std::string readOnly = "/dev/fd/" + std::to_string(reading);
  EXPECT_THROW(CheckCanWrite(readOnly), FileError);
  EXPECT_THROW(WriteFileAtomically(readOnly, "x"), FileError);
  ::close(appending);
  ::close(reading);
  EXPECT_EQ(ReadBytes(dir / "log.bin"), "pre new new ");
}

TEST(WriteFileAtomically, AFifoThatNobodyReadsIsRefusedAtOnce) {
  TempFolder dir;
  const std::string fifo = dir / "pipe.gwo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A plain open for writing waits until a reader comes, so the write runs on another thread and
  // is given ten seconds to return.
  auto write = std::async(std::launch::async, [&] {
    try {
      WriteFileAtomically(fifo, "abc");
    } catch (const FileError& e) {
      return std::string(e.what());
    }
    return std::string("written");
  });
  ASSERT_EQ(write.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // This is the system's text for ENXIO, which an open for writing with O_NONBLOCK gives when the
  // FIFO has no reader.
  EXPECT_EQ(write.get(), "Cannot create file \"" + fifo + "\": No such device or address");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST(WriteFileAtomically, ADanglingLinkGetsItsFileCreated) {
  TempFolder dir;
  std::filesystem::create_symlink(dir / "target.gwo", dir / "link.gwo");
  // The link leads to a name that does not exist yet, and the file must appear there while the
  // link stays a link.
  WriteFileAtomically(dir / "link.gwo", "made");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.gwo"));
  EXPECT_EQ(ReadBytes(dir / "target.gwo"), "made");
}

// The link's folder missing: said of the file the link names, not of the link, which is there.
TEST(WriteFileAtomically, ADanglingLinkIntoAMissingFolderSaysWhichFileCannotBeMade) {
  TempFolder dir;
  const std::string link = dir / "link.gwo", target = dir / "gone/target.gwo";
  std::filesystem::create_symlink(target, link);
  const std::string said = "Cannot create file \"" + target + "\", which \"" + link +
                           "\" links to: No such file or directory";
  // The check and the write must say the same. The plus turns each lambda into a function pointer,
  // as two lambdas differ in type and could not share one list.
  for (void (*write)(const std::string&) :
       {+[](const std::string& n) { CheckCanWrite(n); },
        +[](const std::string& n) { WriteFileAtomically(n, "made"); }}) {
    try {
      write(link);
      ADD_FAILURE() << "the write succeeded";
    } catch (const FileError& e) {
      EXPECT_EQ(e.what(), said);
    }
  }
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"link.gwo"}));
}

// A link to a folder not made yet that cannot be made: what the link names is a folder, and the
// message says so of it. A path through a file was "Cannot create file "LINK": Not a directory".
TEST(MakeFolders, ALinkToAFolderThatCannotBeMadeNamesThatFolder) {
  namespace fs = std::filesystem;
  // Here points is where the link leads first, and named is the folder the message must give. They
  // differ only for "hop", itself a link, which is followed to "gone/made".
  struct Case {
    const char* label;
    const char* points;  // the link's target, in the test's folder
    const char* named;   // the folder the message names, where the links end
    const char* cause;
  };
  const Case cases[] = {
      {"through a file", "file/made", "file/made", "Not a directory"},
      {"into a missing folder", "gone/made", "gone/made", "No such file or directory"},
      {"through a link to nothing", "second/made", "second/made", "No such file or directory"},
      // hop links on, relative to its own folder, into the missing one.
      {"to a further link", "hop", "gone/made", "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempFolder dir;
    WriteBytes(dir / "file", "");
    // "second" is a link in the middle of a path, not at its end, so the message keeps
    // "second/made" as written instead of turning it into "gone/made".
    fs::create_symlink(dir / "gone", dir / "second");
    fs::create_symlink("gone/made", dir / "hop");
    fs::create_symlink(dir / c.points, dir / "link");
    try {
      // The folder asked for lies below the link, so what the link leads to has to be made first,
      // and that is the step that fails.
      MakeFolders(dir / "link/Orvendel");
      ADD_FAILURE() << "the folder was made";
    } catch (const FileError& e) {
      EXPECT_EQ(e.what(), "Cannot create folder \"" + (dir / c.named) + "\", which \"" +
                              (dir / "link") + "\" links to: " + c.cause);
    }
    // Nothing may have been made on the way, neither the folder the link leads to nor the missing
    // one above it.
    EXPECT_FALSE(fs::exists(dir / c.points));
    EXPECT_FALSE(fs::exists(dir / "gone"));
  }
}

TEST(WriteFileAtomically, KeepsTheOldPermissionBitsAndGivesNewFilesTheUsualOnes) {
  TempFolder dir;
  WriteBytes(dir / "kept.gwo", "old");
  ASSERT_EQ(::chmod((dir / "kept.gwo").c_str(), 0640), 0);
  WriteFileAtomically(dir / "kept.gwo", "new");
  EXPECT_EQ(ModeOf(dir / "kept.gwo"), 0640u);

  // The mask is the process's own and differs between machines, so it is fixed for the one write:
  // 0666 without the bits of 022 is 0644. Then the old mask returns.
  const mode_t mask = ::umask(022);
  WriteFileAtomically(dir / "fresh.gwo", "new");
  ::umask(mask);
  EXPECT_EQ(ModeOf(dir / "fresh.gwo"), 0644u);
}

// The access list as the system keeps it, or empty where the file has none beyond its mode.
std::string AccessListOf(const std::string& path) {
  // An access list takes 4 bytes and 8 for each entry, so the five entries of AccessList need 44
  // and fit easily. Without a list getxattr gives -1, which becomes the empty string.
  char list[512];
  const ssize_t n = ::getxattr(path.c_str(), "system.posix_acl_access", list, sizeof list);
  return n > 0 ? std::string(list, static_cast<std::size_t>(n)) : std::string();
}

// An access list as the system stores it: owner, one named user, group, mask and others, each
// with its permission bits (4 read, 2 write, 1 execute).
std::string AccessList(int owner, std::uint32_t user, int userBits, int group, int others) {
  // Two fields of 2 bytes and one of 4 make 8 with no padding between them, so the array can be
  // copied out as the stored form.
  struct Entry {
    std::uint16_t tag, permissions;
    std::uint32_t id;
  };
  // Only the entry for the named user has an id; the others carry this value in its place.
  constexpr std::uint32_t NoId = ~0u;
  // The entries must be in this order of tags for the system to accept the list. The mask is 7, so
  // it takes nothing away from the named user or the group.
  const Entry entries[] = {{0x01, static_cast<std::uint16_t>(owner), NoId},
                           {0x02, static_cast<std::uint16_t>(userBits), user},
                           {0x04, static_cast<std::uint16_t>(group), NoId},
                           {0x10, 7, NoId},
                           {0x20, static_cast<std::uint16_t>(others), NoId}};
  std::string list("\x02\0\0\0", 4);  // version 2
  list.append(reinterpret_cast<const char*>(entries), sizeof entries);
  return list;
}

// A shared folder whose default access list lets another user write its new files: a new
// structure came out readable to that user alone, as its temporary was made with mode 0600.
TEST(WriteFileAtomically, ANewFileGetsWhatTheFoldersDefaultAccessListGivesAnyNewFile) {
  TempFolder dir;
  const std::string list = AccessList(7, 1234, 6, 5, 5);
  if (::setxattr(dir.path().c_str(), "system.posix_acl_default", list.data(), list.size(), 0) != 0)
    GTEST_SKIP() << "this file system keeps no access lists: " << std::strerror(errno);

  // An ordinary file made in the same folder is the yardstick, so the test need not work out what
  // the system derives from the folder's list.
  const int plain = ::open((dir / "plain.gwo").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_GE(plain, 0);
  ::close(plain);
  WriteFileAtomically(dir / "saved.gwo", "new");
  // Without this check two files with no list at all would compare as equal and the test would
  // show nothing.
  ASSERT_NE(AccessListOf(dir / "plain.gwo"), "");
  EXPECT_EQ(AccessListOf(dir / "saved.gwo"), AccessListOf(dir / "plain.gwo"));
  EXPECT_EQ(ModeOf(dir / "saved.gwo"), ModeOf(dir / "plain.gwo"));

  // A file there from before the list, which it never had, is replaced without one.
  ASSERT_EQ(::removexattr((dir / "plain.gwo").c_str(), "system.posix_acl_access"), 0);
  ASSERT_EQ(::chmod((dir / "plain.gwo").c_str(), 0640), 0);
  // A new file in this folder is given a list by the system, so a replacement has to lose it again
  // to match the old file, which has none.
  WriteFileAtomically(dir / "plain.gwo", "newer");
  EXPECT_EQ(AccessListOf(dir / "plain.gwo"), "");
  EXPECT_EQ(ModeOf(dir / "plain.gwo"), 0640u);
}

TEST(WriteFileAtomically, ARelativeNameWritesIntoTheCurrentFolder) {
  TempFolder dir;
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  WriteFileAtomically("ThetraSp.txt", "here");
  // The current folder belongs to the whole process, so it is put back before anything is checked.
  std::filesystem::current_path(cwd);
  EXPECT_EQ(ReadBytes(dir / "ThetraSp.txt"), "here");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ThetraSp.txt"}));
}

// In a folder where no file may be made or replaced, a file the user may write.
TEST(InPlaceWrite, WritesTheFileWhereItIsWithAnyLengthAndKeepsItsMode) {
  TempFolder dir("/tmp");
  GiveToUnprivileged(dir.path());
  RunUnprivileged([&] {
    WriteBytes(dir / "ring.gwo", "old contents of middling length");
    ASSERT_EQ(::chmod((dir / "ring.gwo").c_str(), 0640), 0);
    const ino_t inode = InodeOf(dir / "ring.gwo");
    // The folder is closed only once the file is in place and has its mode. From here on the user
    // can write into the file but not put another on its name.
    ReadOnlyFolder(dir.path());
    // The short text needs the rest of the old one cut off, and the 5000 bytes that follow need
    // the file to grow.
    for (const std::string& bytes : {std::string("short"), std::string(5000, 'L')}) {
      WriteFileAtomically(dir / "ring.gwo", bytes);
      EXPECT_EQ(ReadBytes(dir / "ring.gwo"), bytes);
    }
    EXPECT_EQ(InodeOf(dir / "ring.gwo"), inode);
    EXPECT_EQ(ModeOf(dir / "ring.gwo"), 0640u);
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ring.gwo"}));
  });
}

TEST(InPlaceWrite, AFailurePartWayLeavesTheNewBytesUpToItAndTheOldOnesAfter) {
  TempFolder dir("/tmp");
  GiveToUnprivileged(dir.path());
  RunUnprivileged([&] {
    WriteBytes(dir / "ring.gwo", "0123456789abcdef");
    ReadOnlyFolder(dir.path());
    {
      WriteFault fault(4);
      try {
        WriteFileAtomically(dir / "ring.gwo", "NEWBYTES");
        ADD_FAILURE() << "write succeeded";
      } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot write file \"" + (dir / "ring.gwo") + "\": " + std::strerror(ENOSPC));
      }
    }
    // Four of the eight new bytes were let through. The old ones from "4" on are still there, so
    // the file is not emptied before the write, and is cut to length only after it.
    EXPECT_EQ(ReadBytes(dir / "ring.gwo"), "NEWB456789abcdef");
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ring.gwo"}));
  });
}

// A longer text written in place past the file size limit stopped at the limit, and the file
// held the new text's start alone; a full disk or quota cut it off the same way.
TEST(InPlaceWrite, BytesThatCannotAllFitAreRefusedBeforeAnyIsWritten) {
  TempFolder dir;
  GiveToUnprivileged(dir.path());
  RunUnprivileged([&] {
    WriteBytes(dir / "ring.txt", "0123456789abcdef");
    ReadOnlyFolder(dir.path());
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit limit = old;
    // Only the soft limit is lowered, as a user without privilege could not raise the hard one
    // again.
    limit.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // Going past the limit sends this signal, which by default ends the process. Ignored, it
    // leaves the call to fail with EFBIG.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    try {
      WriteFileAtomically(dir / "ring.txt", std::string(5000, 'L'));
      ADD_FAILURE() << "write succeeded";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Cannot write file \"" + (dir / "ring.txt") + "\": " + std::strerror(EFBIG));
    }
    // The results are kept and compared only after the limit and the signal are back, since both
    // hold for the whole process and would also bind any file the test run itself writes.
    const std::string refused = ReadBytes(dir / "ring.txt");
    // A write that fits goes on as before, shorter or longer.
    WriteFileAtomically(dir / "ring.txt", std::string(90, 'S'));
    // The 90 bytes fit under the limit of 100 and are longer than the 16 there before, so the room
    // is counted for the new length and growing is still allowed.
    const std::string after = ReadBytes(dir / "ring.txt");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(refused, "0123456789abcdef");
    EXPECT_EQ(after, std::string(90, 'S'));
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ring.txt"}));
  });
}

// A file mounted on the name, as a container binds a single file of its host: it cannot be
// replaced ("Device or resource busy"), so a save could never be made there.
TEST(InPlaceWrite, AFileMountedOnItsNameIsWrittenWhereItIs) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can mount";
  TempFolder dir;
  WriteBytes(dir / "host.gwo", "the host's old bytes");
  // A file can only be mounted on one that exists, so an empty one is made for the purpose.
  WriteBytes(dir / "ring.gwo", "");
  if (::mount((dir / "host.gwo").c_str(), (dir / "ring.gwo").c_str(), nullptr, MS_BIND, nullptr) !=
      0)
    GTEST_SKIP() << "no bind mount here: " << std::strerror(errno);
  // Declared after dir, it is destroyed first, so the mount is gone before the folder is removed,
  // even when a check fails.
  struct Unmount {
    std::string at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{dir / "ring.gwo"};
  WriteFileAtomically(dir / "ring.gwo", "new");
  // The bytes are read under the other name, which shows that they reached the mounted file and
  // not one that took its place.
  EXPECT_EQ(ReadBytes(dir / "host.gwo"), "new");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"host.gwo", "ring.gwo"}));
}

TEST(WriteFileAtomically, TheWritersOwnFileKeepsItsSetIdBits) {
  TempFolder dir("/tmp");
  GiveToUnprivileged(dir.path());
  RunUnprivileged([&] {
    WriteBytes(dir / "ring.gwo", "old");
    // The bits are set after the bytes, because a write by a user without privilege clears them.
    // The save has to respect the same order.
    ASSERT_EQ(::chmod((dir / "ring.gwo").c_str(), 06750), 0);
    WriteFileAtomically(dir / "ring.gwo", "new");  // the write would clear them
    EXPECT_EQ(ModeOf(dir / "ring.gwo"), 06750u);
  });
}

// A new file starts without the old one's attributes, so a save that replaces the file has to
// carry them over.
TEST(WriteFileAtomically, KeepsTheExtendedAttributes) {
  TempFolder dir;
  const std::string name = dir / "ring.gwo";
  WriteBytes(name, "old");
  if (::setxattr(name.c_str(), "user.note", "kept", 4, 0) != 0)
    GTEST_SKIP() << "this file system keeps no user attributes: " << std::strerror(errno);
  WriteFileAtomically(name, "new");
  // The attribute is stored as four bytes without a NUL; the zeros of the array end it for the
  // comparison.
  char value[16] = {};
  EXPECT_EQ(::getxattr(name.c_str(), "user.note", value, sizeof value), 4);
  EXPECT_STREQ(value, "kept");
}

TEST(WriteFileAtomically, AnExistingFileWithANameOfTheLongestLengthIsReplaced) {
  TempFolder dir;
  // The name is exactly NAME_MAX long with its ending, so a temporary named by adding anything to
  // it would be refused as too long.
  const std::string name = dir / (std::string(NAME_MAX - 4, 'a') + ".gwo");
  WriteBytes(name, "old");
  WriteFileAtomically(name, "new");
  EXPECT_EQ(ReadBytes(name), "new");
  EXPECT_EQ(dir.Entries().size(), 1u);
}

// A NUL ends a name for the system, which would read and write the file named before it.
TEST(FileNames, ANameThatNoFileCanHaveReachesNone) {
  TempFolder dir;
  WriteBytes(dir / "ring.gwo", "old");
  // The length 13 takes in the NUL: 8 for "ring.gwo", 1 for the NUL and 4 for ".txt".
  for (const std::string& name : {std::string(), dir / std::string("ring.gwo\0.txt", 13)}) {
    SCOPED_TRACE(name.size());
    try {
      ReadFileBytes(name, 100);
      ADD_FAILURE() << "read";
    } catch (const FileError& e) {
      EXPECT_TRUE(e.CannotOpen());
    }
    EXPECT_THROW(CheckCanWrite(name), FileError);
    try {
      WriteFileAtomically(name, "new");
      ADD_FAILURE() << "written";
    } catch (const FileError& e) {
      // The whole message, with the NUL shown: cut there, it named only the structure file.
      EXPECT_EQ(std::string(e.what()), name.empty()
                                           ? "Cannot create file \"\": No such file or directory"
                                           : "Cannot create file \"" + (dir / "ring.gwo") +
                                                 "\\0.txt\": No such file or directory");
    }
  }
  EXPECT_EQ(ReadBytes(dir / "ring.gwo"), "old");
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ring.gwo"}));
}

TEST(WriteFileAtomically, AFileWithOtherHardLinksIsReplacedAndTheyKeepTheOldBytes) {
  TempFolder dir;
  WriteBytes(dir / "ring.gwo", "old");
  std::filesystem::create_hard_link(dir / "ring.gwo", dir / "snapshot.gwo");
  // The name gets a new file and the snapshot keeps the old one, which leaves a link count of 1.
  // Writing in place would have changed both.
  WriteFileAtomically(dir / "ring.gwo", "new");
  EXPECT_EQ(ReadBytes(dir / "ring.gwo"), "new");
  EXPECT_EQ(ReadBytes(dir / "snapshot.gwo"), "old");
  EXPECT_EQ(std::filesystem::hard_link_count(dir / "ring.gwo"), 1u);
}

// Files of another owner can only be made by root.
class OtherOwner : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the body of the test from running.
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file another owner";
  }
  static std::pair<uid_t, gid_t> OwnerOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_uid, st.st_gid};
  }
};

TEST_F(OtherOwner, RootsSaveKeepsTheOwnerTheGroupAndTheSetIdBits) {
  TempFolder dir;
  WriteBytes(dir / "ring.gwo", "old");
  // The owner comes before the mode, because Linux clears the set-id bits of an executable when
  // its owner changes, even for root. A save that restores both depends on the same order.
  ASSERT_EQ(::chown((dir / "ring.gwo").c_str(), NobodyId, NobodyId), 0);
  ASSERT_EQ(::chmod((dir / "ring.gwo").c_str(), 06750), 0);
  const ino_t inode = InodeOf(dir / "ring.gwo");
  WriteFileAtomically(dir / "ring.gwo", "new");
  EXPECT_NE(InodeOf(dir / "ring.gwo"), inode);  // replaced, not written over
  EXPECT_EQ(OwnerOf(dir / "ring.gwo"), std::make_pair(NobodyId, NobodyId));
  EXPECT_EQ(ModeOf(dir / "ring.gwo"), 06750u);
}

// Replaced, the file became the writer's, and its owner kept only what its mode gave others: a
// file that an access list alone let the writer into was the owner's no more.
TEST_F(OtherOwner, AnothersFileInAnOpenFolderIsWrittenInPlaceAndKeepsItsOwnerWithoutSetUid) {
  TempFolder dir("/tmp");
  // Without the sticky bit this folder would let the user replace the file, so it is the file's
  // owner, and not the folder, that makes the save write in place.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  WriteBytes(dir / "ring.gwo", "old contents");
  ASSERT_EQ(::chmod((dir / "ring.gwo").c_str(), 06666), 0);  // root's, but anyone may write it
  const ino_t inode = InodeOf(dir / "ring.gwo");
  RunUnprivileged([&] {
    WriteFileAtomically(dir / "ring.gwo", "new");
    EXPECT_EQ(ReadBytes(dir / "ring.gwo"), "new");
    EXPECT_EQ(InodeOf(dir / "ring.gwo"), inode);
    EXPECT_EQ(OwnerOf(dir / "ring.gwo"), std::make_pair(uid_t{0}, gid_t{0}));
    EXPECT_EQ(ModeOf(dir / "ring.gwo") & S_ISUID, 0u) << "no file runs as root for the writer";
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ring.gwo"}));
  });
}

// A user's file that an access list shares with one other: that other's save made the file
// theirs, and the owner, now one of the others, could no longer read it.
TEST_F(OtherOwner, AFileSharedByAnAccessListStaysItsOwnersWhenTheOtherSaves) {
  TempFolder dir("/tmp");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
  const std::string name = dir / "ring.gwo";
  WriteBytes(name, "old contents");
  // The owner is a third user, neither root, who runs the test, nor the one who saves.
  constexpr uid_t Owner = 1234;
  ASSERT_EQ(::chown(name.c_str(), Owner, Owner), 0);
  // The owner and the writer may read and write, the group and others nothing, so the list alone
  // lets the writer in. Had the file become the writer's, the owner would be left with no rights.
  const std::string list = AccessList(6, NobodyId, 6, 0, 0);
  if (::setxattr(name.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
    GTEST_SKIP() << "this file system keeps no access lists: " << std::strerror(errno);
  RunUnprivileged([&] {
    WriteFileAtomically(name, "new");
    EXPECT_EQ(ReadBytes(name), "new");
  });
  EXPECT_EQ(OwnerOf(name), std::make_pair(Owner, gid_t{Owner}));
  // The list is compared byte for byte with the one that was set, so the save may neither drop an
  // entry nor change one.
  EXPECT_EQ(AccessListOf(name), list);
}

TEST_F(OtherOwner, AnothersFileInAStickyFolderIsWrittenInPlaceAndKeepsItsOwner) {
  TempFolder dir("/tmp");
  // In a sticky folder a file may be renamed or removed only by its owner, the folder's owner or
  // root. The user can create a temporary here but not move it onto this name, which leaves
  // writing in place.
  ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
  WriteBytes(dir / "ring.gwo", "old contents");
  ASSERT_EQ(::chmod((dir / "ring.gwo").c_str(), 0666), 0);
  const ino_t inode = InodeOf(dir / "ring.gwo");
  RunUnprivileged([&] {
    WriteFileAtomically(dir / "ring.gwo", "new");
    EXPECT_EQ(ReadBytes(dir / "ring.gwo"), "new");
    EXPECT_EQ(InodeOf(dir / "ring.gwo"), inode);
    EXPECT_EQ(OwnerOf(dir / "ring.gwo"), std::make_pair(uid_t{0}, gid_t{0}));
    // A temporary that could not be moved onto the name must not stay in the folder.
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"ring.gwo"}));
  });
}

}  // namespace
