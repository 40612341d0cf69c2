/*
 * Checks that SavePng writes a PNG that reads back pixel for pixel, and that saving over something
 * already there follows set rules: a failed save leaves the old bytes, root's save keeps owner and
 * mode, and a FIFO or a picture in an unwritable folder is written into. Each test saves a small
 * image from Picture into its own TempFolder and loads it again, through Read or from the raw
 * bytes. The write fault outlasts the call that sets it, so WriteFault ties it to a scope.
 */
#include "image/picture_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <thread>

#include "model/file_error.h"
#include "model/file_io.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace {

// Clears the write fault even when a test fails half-way.
struct WriteFault {
  explicit WriteFault(std::size_t after) { SetWriteFaultAfter(after); }
  ~WriteFault() { SetWriteFaultAfter(std::nullopt); }
};

// A picture with pixels to tell it by.
QImage Picture(QRgb colour) {
  QImage image(300, 200, QImage::Format_RGB32);
  // A pixel is 0 where x * y divides by 7, else the colour: (7, 3) gives 21 % 7 = 0, while (2, 3)
  // gives 6 and takes the colour. Shifted or swapped pixels therefore show, as they would not in a
  // plain area.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, (x * y) % 7 ? colour : 0);
  return image;
}

// QImage's == also compares the pixel format, and a PNG may load in another one, so the picture is
// brought to the format that Picture uses.
QImage Read(const std::string& path) {
  return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

std::pair<uid_t, gid_t> OwnerOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return {st.st_uid, st.st_gid};
}

TEST(SavePng, HoldsExactlyThePixelsOfTheImage) {
  TempFolder dir;
  const QImage image = Picture(qRgb(200, 10, 30));
  SavePng(image, dir / "p.png");
  EXPECT_TRUE(Read(dir / "p.png") == image);
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"p.png"}));
}

TEST(SavePng, AFullDiskIsAnErrorAndTheOldPictureStays) {
  TempFolder dir;
  SavePng(Picture(qRgb(0, 255, 0)), dir / "p.png");
  const std::string old = ReadBytes(dir / "p.png");
  {
    // The fault lets 100 bytes through and then acts as a full disk, so the save fails after it
    // has begun to write.
    WriteFault fault(100);
    try {
      SavePng(Picture(qRgb(255, 0, 0)), dir / "p.png");
      FAIL() << "the save succeeded";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()),
                "Cannot write file \"" + (dir / "p.png") + "\": " + std::strerror(ENOSPC));
    }
  }
  EXPECT_EQ(ReadBytes(dir / "p.png"), old);
  // A temporary file left behind by the failed save would show up here.
  EXPECT_EQ(dir.Entries(), (std::set<std::string>{"p.png"}));
}

TEST(SavePng, RootsSaveKeepsTheOldPicturesOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file another owner";
  TempFolder dir;
  SavePng(Picture(qRgb(0, 255, 0)), dir / "p.png");
  ASSERT_EQ(::chown((dir / "p.png").c_str(), NobodyId, NobodyId), 0);
  ASSERT_EQ(::chmod((dir / "p.png").c_str(), 0640), 0);
  SavePng(Picture(qRgb(255, 0, 0)), dir / "p.png");
  EXPECT_EQ(OwnerOf(dir / "p.png"), std::make_pair(NobodyId, NobodyId));
  EXPECT_EQ(std::filesystem::status(dir / "p.png").permissions(), std::filesystem::perms(0640));
}

// As the structure and SVG files are: a user may write the picture, if not the folder.
TEST(SavePng, AWritablePictureInAFolderTheUserCannotWriteIsWrittenWhereItIs) {
  TempFolder dir("/tmp");
  // Others may enter this folder but not create or rename in it, so only writing into the picture
  // itself is left to them.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  SavePng(Picture(qRgb(0, 255, 0)), dir / "p.png");
  ASSERT_EQ(::chmod((dir / "p.png").c_str(), 0666), 0);
  const QImage red = Picture(qRgb(255, 0, 0));
  RunUnprivileged([&] {
    SavePng(red, dir / "p.png");
    EXPECT_TRUE(Read(dir / "p.png") == red);
  });
}

TEST(SavePng, AFifoIsWrittenIntoAndStaysAFifo) {
  TempFolder dir;
  const std::string fifo = dir / "p.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Without O_NONBLOCK this open would wait for a writer, and the save is only started further
  // down.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  // Read while the save writes, as a full pipe would hold it; the end is the first empty read
  // once the save is over.
  std::atomic<bool> saved = false;
  auto read = std::async(std::launch::async, [reader, &saved] {
    std::string bytes;
    char buffer[4096];
    for (;;) {
      // The flag is taken before the read. Taken after it, bytes written between an empty read and
      // the flag would be lost, since the loop would end without reading them.
      const bool over = saved;
      const ssize_t n = ::read(reader, buffer, sizeof buffer);
      if (n > 0)
        bytes.append(buffer, static_cast<std::size_t>(n));
      else if (n == 0 && over)
        return bytes;
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  const QImage image = Picture(qRgb(0, 0, 255));
  SavePng(image, fifo);
  saved = true;
  const std::string bytes = read.get();
  ::close(reader);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  const QImage got = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                      static_cast<int>(bytes.size()), "PNG");
  EXPECT_TRUE(got.convertToFormat(QImage::Format_RGB32) == image);
}

}  // namespace
