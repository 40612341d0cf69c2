// Whole-file reads and all-or-nothing writes of bytes, failing with a FileError.
#include "model/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "model/file_error.h"

namespace {

std::optional<std::size_t> writeFaultAfter;

std::string Quoted(const std::string& name) {
  return "\"" + name + "\"";
}

[[noreturn]] void Fail(const char* what, const std::string& name, int error, bool cannotOpen) {
  throw FileError(std::string(what) + " " + Quoted(name) + ": " + std::strerror(error), cannotOpen);
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Close reports deferred write errors (NFS, quotas), so a writer must look at it.
  int Close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }

 private:
  int fd_;
};

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string LeafOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path that a write really replaces: links followed to their end, so that a link to a
// structure file stays a link. A missing path is a new file. `existing` gets the target's stat.
std::string ResolveTarget(const std::string& name, std::optional<struct stat>& existing) {
  std::string path = name;
  // The same bound the kernel uses before it reports a loop.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) {
        existing.reset();
        return path;
      }
      Fail("Cannot create file", name, errno, false);
    }
    if (S_ISLNK(st.st_mode)) {
      std::string link(PATH_MAX, '\0');
      const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
      if (n < 0) Fail("Cannot create file", name, errno, false);
      link.resize(static_cast<std::size_t>(n));
      path = (link.empty() || link.front() == '/' || path.find('/') == std::string::npos)
                 ? link
                 : FolderOf(path) + "/" + link;
      continue;
    }
    if (S_ISDIR(st.st_mode)) Fail("Cannot create file", name, EISDIR, false);
    existing = st;
    return path;
  }
  Fail("Cannot create file", name, ELOOP, false);
}

mode_t NewFileMode() {
  // The mode a plain create would give: 0666 less the umask, which can only be read by setting it.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writes everything, honouring the test seam; returns false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::size_t chunk = bytes.size() - done;
    if (writeFaultAfter) {
      if (done >= *writeFaultAfter) {
        errno = ENOSPC;
        return false;
      }
      chunk = std::min(chunk, *writeFaultAfter - done);
    }
    const ssize_t n = ::write(fd, bytes.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string ReadFileBytes(const std::string& name, std::size_t limit) {
  Descriptor fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) Fail("Cannot open file", name, errno, true);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) Fail("Cannot read file", name, errno, false);
  // Linux opens a folder for reading; to the user it is a file that cannot be opened.
  if (S_ISDIR(st.st_mode)) Fail("Cannot open file", name, EISDIR, true);

  std::string bytes;
  char buffer[65536];
  while (bytes.size() < limit) {
    const std::size_t want = std::min(sizeof buffer, limit - bytes.size());
    const ssize_t n = ::read(fd.get(), buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read file", name, errno, errno == EISDIR);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

void WriteFileAtomically(const std::string& name, std::string_view bytes) {
  std::optional<struct stat> existing;
  const std::string target = ResolveTarget(name, existing);

  std::string temp = FolderOf(target) + "/." + LeafOf(target) + ".XXXXXX";
  Descriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) Fail("Cannot create file", name, errno, false);

  auto failAndClean = [&](const char* what, int error) {
    ::unlink(temp.c_str());
    Fail(what, name, error, false);
  };
  const mode_t mode = existing ? (existing->st_mode & 07777) : NewFileMode();
  if (::fchmod(fd.get(), mode) != 0) failAndClean("Cannot create file", errno);
  if (!WriteAll(fd.get(), bytes)) failAndClean("Cannot write file", errno);
  if (::fsync(fd.get()) != 0) failAndClean("Cannot write file", errno);
  if (fd.Close() != 0) failAndClean("Cannot write file", errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) failAndClean("Cannot replace file", errno);

  // Make the rename itself durable; the file is already complete, so a failure here is moot.
  Descriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());
}

void SetWriteFaultAfter(std::optional<std::size_t> bytes) {
  writeFaultAfter = bytes;
}
