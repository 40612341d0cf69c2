#include "image/film_writer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QImage>
#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "image/picture_files.h"
#include "model/file_error.h"
#include "model/file_io.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace {

// Pictures told apart by their pixels; a noisy one encodes to many more bytes than the others.
QImage Picture(int n, bool noisy = false) {
  QImage image(200, 120, QImage::Format_RGB32);
  unsigned seed = static_cast<unsigned>(n) * 2654435761u;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      seed = seed * 1103515245u + 12345u;
      image.setPixel(x, y, noisy ? seed >> 8 : (x + y + n) % 9 ? qRgb(n * 8, 40, 200) : 0);
    }
  return image;
}

std::string Name(const TempFolder& dir, int n) {
  return dir / ("p" + std::to_string(n) + ".png");
}

TEST(FilmWriter, SavesEveryPictureAsSavePngWould) {
  TempFolder dir;
  {
    FilmWriter film(3);
    for (int n = 0; n < 40; ++n) film.Add(Picture(n), Name(dir, n));
    film.Wait();
  }
  for (int n = 0; n < 40; ++n) {
    const QByteArray png = EncodePng(Picture(n), Name(dir, n));
    EXPECT_EQ(ReadBytes(Name(dir, n)), png.toStdString()) << n;
  }
}

// The pictures given after one that failed are not saved, though encoders had them already: a
// film is cut where it failed, as it was when each was saved before the next step.
TEST(FilmWriter, APictureThatFailsEndsTheFilmThereAndSaysWhy) {
  const struct {
    bool folderGone;
    const char* why;
  } cases[] = {{true, "Cannot create file \"%\": No such file or directory"},
               {false, "Cannot write file \"%\": No space left on device"}};
  for (const auto& c : cases) {
    TempFolder dir;
    const int failing = 7;
    // Only the noisy picture is larger than the disk has room for.
    const std::size_t room = EncodePng(Picture(0), "").size() * 4;
    ASSERT_GT(static_cast<std::size_t>(EncodePng(Picture(failing, true), "").size()), room);
    SetWriteFaultAfter(c.folderGone ? std::nullopt : std::optional<std::size_t>(room));
    std::string said;
    {
      FilmWriter film(4);
      try {
        for (int n = 0; n < 30; ++n) {
          const std::string name = c.folderGone && n == failing ? dir / "gone/p.png" : Name(dir, n);
          film.Add(Picture(n, n == failing), name);
        }
        film.Wait();
      } catch (const FileError& e) {
        said = e.what();
      }
      // Asked again, as the run asks once it has ended.
      EXPECT_THROW(film.Wait(), FileError);
    }
    SetWriteFaultAfter(std::nullopt);
    std::string why = c.why;
    why.replace(why.find('%'), 1, c.folderGone ? dir / "gone/p.png" : Name(dir, failing));
    EXPECT_EQ(said, why);
    std::set<std::string> before;
    for (int n = 0; n < failing; ++n) before.insert("p" + std::to_string(n) + ".png");
    EXPECT_EQ(dir.Entries(), before);
  }
}

// A limit on processes that leaves no thread to start: the pictures are saved as they come.
TEST(FilmWriter, WithoutThreadsEachPictureIsSavedAsItIsGiven) {
  TempFolder dir;
  GiveToUnprivileged(dir.path());
  RunUnprivileged([&] {
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_NPROC, &old), 0);
    struct rlimit none = old;
    none.rlim_cur = 1;
    ASSERT_EQ(::setrlimit(RLIMIT_NPROC, &none), 0);
    {
      FilmWriter film(4);
      for (int n = 0; n < 3; ++n) {
        film.Add(Picture(n), Name(dir, n));
        EXPECT_EQ(ReadBytes(Name(dir, n)), EncodePng(Picture(n), "").toStdString()) << n;
      }
      EXPECT_THROW(film.Add(Picture(3), dir / "gone/p.png"), FileError);
      EXPECT_THROW(film.Add(Picture(4), Name(dir, 4)), FileError);
      EXPECT_THROW(film.Wait(), FileError);
    }
    ::setrlimit(RLIMIT_NPROC, &old);
    EXPECT_EQ(dir.Entries(), (std::set<std::string>{"p0.png", "p1.png", "p2.png"}));
  });
}

}  // namespace
