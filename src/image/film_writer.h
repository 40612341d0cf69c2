// The pictures of a film encoded and saved behind the run that draws them: encoding a PNG
// costs far more than a step, so a film would otherwise run at the encoder's pace.
#pragma once

#include <QImage>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FilmWriter {
 public:
  // The images waiting may together hold this much, or one when it alone is larger: a film of
  // large pictures keeps its memory small, one of small pictures keeps every encoder busy.
  static constexpr std::size_t QueuedBytesAtMost = std::size_t{64} << 20;

  // Encoding and writing on `encoders` threads (at least one), each picture's bytes what
  // SavePng saves; they are put in place one at a time, in the order given (PreparedSave).
  explicit FilmWriter(int encoders);
  // Saves what was given before it returns, as Wait does, but says nothing of a failure.
  ~FilmWriter();
  FilmWriter(const FilmWriter&) = delete;
  FilmWriter& operator=(const FilmWriter&) = delete;

  // Queues the picture for `name`, waiting while the queue is full. Once a picture has failed,
  // none after it is saved: this throws that picture's FileError instead.
  void Add(QImage image, std::string name);
  // Returns once every picture given is saved; throws the FileError of the first that failed.
  void Wait();

 private:
  struct Picture {
    QImage image;
    std::string name;
  };
  void Work();
  bool Full(const QImage& next) const;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Picture> waiting_;  // not yet taken by an encoder
  std::size_t queuedBytes_ = 0;  // of the images given and not yet saved
  long long given_ = 0, taken_ = 0, saved_ = 0;
  std::exception_ptr failure_;
  bool ending_ = false;
  std::vector<std::thread> encoders_;
};
