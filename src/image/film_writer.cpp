/*
 * Encodes pictures on several threads at once but puts their files in place strictly in the order
 * given. Add queues a picture, an encoder running Work takes it and prepares its file without the
 * lock, then waits for its turn to commit. The counters given_, taken_ and saved_, guarded by
 * mutex_, number the pictures and decide whose turn it is. The first failure is kept in failure_,
 * stops later commits and is rethrown to the caller by Add or Wait.
 */
#include "image/film_writer.h"

#include <QByteArray>
#include <algorithm>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "image/picture_files.h"
#include "model/file_io.h"

FilmWriter::FilmWriter(int encoders) {
  // Reserved first, so that emplace_back cannot run out of memory while threads already run:
  // destroying a joinable std::thread ends the program.
  encoders_.reserve(static_cast<std::size_t>(std::max(encoders, 1)));
  for (int k = 0; k < std::max(encoders, 1); ++k) {
    // Where the system gives no more threads (a limit on processes), the film makes do with
    // those it has; with none, each picture is saved as it is given.
    try {
      encoders_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      break;
    }
  }
}

FilmWriter::~FilmWriter() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return saved_ == given_; });
    ending_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : encoders_) t.join();
}

bool FilmWriter::Full(const QImage& next) const {
  const long long queued = given_ - saved_;
  // With nothing pending, a picture of any size is let in; otherwise one larger than the limit
  // would wait forever.
  if (queued == 0) return false;
  // Pictures being encoded count too. With 8 encoders the count allows 16, but at 1920 x 1080 in
  // 32 bits (8,294,400 bytes) the ninth already exceeds 64 MiB and waits.
  return queued >= 2 * static_cast<long long>(encoders_.size()) ||
         queuedBytes_ + static_cast<std::size_t>(next.sizeInBytes()) > QueuedBytesAtMost;
}

void FilmWriter::Add(QImage image, std::string name) {
  if (encoders_.empty()) {
    if (failure_) std::rethrow_exception(failure_);
    try {
      SavePng(image, name);
    } catch (...) {
      failure_ = std::current_exception();
      throw;
    }
    return;
  }
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return failure_ || !Full(image); });
    if (failure_) std::rethrow_exception(failure_);
    // Counted before the move, which leaves the image empty.
    queuedBytes_ += static_cast<std::size_t>(image.sizeInBytes());
    waiting_.push_back({std::move(image), std::move(name)});
    ++given_;
  }
  // Encoders, Add and Wait all sleep on this one condition, so notify_one could wake a thread that
  // cannot proceed.
  changed_.notify_all();
}

void FilmWriter::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return saved_ == given_; });
  if (failure_) std::rethrow_exception(failure_);
}

void FilmWriter::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    if (waiting_.empty()) return;
    Picture picture = std::move(waiting_.front());
    waiting_.pop_front();
    // Taken under the same lock as the pop, so the number matches the picture's place in the order
    // given.
    const long long number = taken_++;
    const bool skip = failure_ != nullptr;
    lock.unlock();

    std::optional<PreparedSave> save;
    std::exception_ptr failed;
    if (!skip) {
      try {
        const QByteArray png = EncodePng(picture.image, picture.name);
        save.emplace(picture.name,
                     std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
      } catch (...) {
        failed = std::current_exception();
      }
    }
    const auto bytes = static_cast<std::size_t>(picture.image.sizeInBytes());
    // Frees the pixels before what may be a long wait for the turn; the size had to be read first.
    picture.image = QImage();

    lock.lock();
    // Put in place in the order given, so that a failure leaves the pictures before it and
    // none after; the bytes were written and flushed side by side.
    changed_.wait(lock, [&] { return saved_ == number; });
    if (!failure_ && failed) failure_ = failed;
    if (!failure_) {
      // Committing without the lock is still exclusive: the other encoders wait until saved_ moves
      // on. save holds a value here, since a skipped or failed picture implies failure_ is set.
      lock.unlock();
      try {
        save->Commit();
      } catch (...) {
        failed = std::current_exception();
      }
      lock.lock();
      if (failed) failure_ = failed;
    }
    queuedBytes_ -= bytes;
    // Advanced after a failure as well, or the next encoder, Wait and the destructor would never
    // wake.
    ++saved_;
    changed_.notify_all();
    lock.unlock();
    save.reset();
    lock.lock();
  }
}
