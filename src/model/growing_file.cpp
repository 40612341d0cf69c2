// A file that grows by whole pieces: a trajectory's frames, a report's rows, each there entirely
// or not at all.
#include "model/growing_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "model/file_error.h"
#include "model/file_io.h"

namespace {

// Holds back the signals whose default is to end the program while it lives.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, s);
    pthread_sigmask(SIG_BLOCK, &ending, &saved_);
  }
  ~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

 private:
  sigset_t saved_;
};

}  // namespace

GrowingFile::GrowingFile(const std::string& name) : name_(name) {
  fd_ = OpenWithoutWaiting(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) ThrowFileError("Cannot create file", name, errno, true);
}

GrowingFile::~GrowingFile() {
  if (fd_ >= 0) ::close(fd_);
}

void GrowingFile::Append(std::string_view bytes) {
  int error = 0;
  {
    EndingSignalsHeld held;
    if (!WriteAllTo(fd_, bytes)) {
      error = errno;
      // Devices such as /dev/full cannot be cut; there is nothing of the piece to take back.
      if (::ftruncate(fd_, size_) == 0) ::lseek(fd_, size_, SEEK_SET);
    }
  }
  if (error != 0) ThrowFileError("Cannot write file", name_, error, false);
  size_ += static_cast<long long>(bytes.size());
}
