// Whole-file reads and all-or-nothing writes of bytes, failing with a FileError.
#include "model/file_io.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "model/file_error.h"
#include "model/file_names.h"

namespace {

std::optional<std::size_t> writeFaultAfter;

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

// A new file beside `target`, named after it, created with `mode` as open(2) creates files: a
// new structure gets what the umask and the folder's default access list give any new file,
// where mkstemp's 0600 narrowed that list's grants to reading once the mode was widened again.
int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& temp) {
  // A leaf near the system's bound of 255 bytes still gets a temporary name within it.
  const std::string leaf = LeafOf(target).substr(0, NAME_MAX - std::strlen("..XXXXXX"));
  static constexpr char Letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Not std::random_device, which throws where the system gives no randomness (a bare chroot);
  // O_EXCL keeps the name unique, the seed only makes a clash with another writer unlikely.
  static std::atomic<unsigned> calls{0};
  std::mt19937_64 random(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<std::uint64_t>(::getpid()) << 32) ^ calls++);
  for (int tries = 0; tries < 100; ++tries) {
    temp = FolderOf(target) + "/." + leaf + ".";
    for (int i = 0; i < 6; ++i) temp += Letters[random() % (sizeof Letters - 1)];
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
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

// Gives the new file the old one's owner and group where the system allows it: root may give
// any, others only a group they belong to. `kept` says whether both were kept. A set-id bit
// whose id could not be kept is dropped from `mode`, so that no file runs as the writer where it
// ran as someone else. False (with errno) only when the new file cannot be looked at.
bool KeepOwner(int fd, const struct stat& old, mode_t& mode, bool& kept) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  struct stat now;
  if (::fstat(fd, &now) != 0) return false;
  if (now.st_uid != old.st_uid) mode &= ~S_ISUID;
  if (now.st_gid != old.st_gid) mode &= ~S_ISGID;
  kept = now.st_uid == old.st_uid && now.st_gid == old.st_gid;
  return true;
}

// Gives the new file the old one's extended attributes, its access control list among them, so
// that a save takes no one's access away. Best effort, as cp -a: an attribute that the system
// keeps for itself or for the privileged is left as the new file has it.
void KeepExtendedAttributes(const std::string& old, int fd) {
  // The new file took its folder's default access list, which the old one may never have had.
  constexpr const char* AccessList = "system.posix_acl_access";
  if (::getxattr(old.c_str(), AccessList, nullptr, 0) < 0 && errno == ENODATA)
    ::fremovexattr(fd, AccessList);
  const ssize_t size = ::listxattr(old.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::string names(static_cast<std::size_t>(size), '\0');
  const ssize_t got = ::listxattr(old.c_str(), names.data(), names.size());
  if (got <= 0) return;
  names.resize(static_cast<std::size_t>(got));
  for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const char* attribute = names.c_str() + at;
    const ssize_t length = ::getxattr(old.c_str(), attribute, nullptr, 0);
    if (length < 0) continue;
    std::string value(static_cast<std::size_t>(length), '\0');
    const ssize_t read = ::getxattr(old.c_str(), attribute, value.data(), value.size());
    if (read >= 0) ::fsetxattr(fd, attribute, value.data(), static_cast<std::size_t>(read), 0);
  }
}

// Bytes that would grow the file past the room on its disk, the user's quota or the size limit
// would fail part-way through the write in place and cut the old text off after the new bytes
// written; they are refused before any is written. The room is reserved where the file system
// can reserve it; elsewhere the write finds out.
void ReserveRoom(const std::string& name, int fd, std::size_t size) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || size <= static_cast<std::size_t>(st.st_size)) return;
  struct rlimit limit;
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      size > limit.rlim_cur)
    ThrowFileError("Cannot write file", name, EFBIG, false);
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
      (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
    ThrowFileError("Cannot write file", name, errno, false);
}

// Where the folder does not let the file be replaced but the file itself may be written, it is
// written where it is, as QSaveFile's direct-write fallback does. This write is not atomic: the
// new bytes go over the old from the start and the file is cut to their length only at the end,
// so a failure part-way leaves the new bytes up to the failure and the old ones after them; the
// room for a longer file is made sure of first.
void WriteInPlace(const std::string& name, const std::string& target, std::string_view bytes) {
  Descriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) ThrowFileError("Cannot create file", name, errno, false);
  ReserveRoom(name, fd.get(), bytes.size());
  if (!WriteAll(fd.get(), bytes)) ThrowFileError("Cannot write file", name, errno, false);
  if (::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0)
    ThrowFileError("Cannot write file", name, errno, false);
  if (::fsync(fd.get()) != 0) ThrowFileError("Cannot write file", name, errno, false);
  if (fd.Close() != 0) ThrowFileError("Cannot write file", name, errno, false);
}

// A FIFO that nobody reads fails at once ("No such device or address").
void WriteIntoStream(const std::string& name, std::string_view bytes) {
  Descriptor fd(OpenWithoutWaiting(name, O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) ThrowFileError("Cannot create file", name, errno, false);
  if (!WriteAll(fd.get(), bytes)) ThrowFileError("Cannot write file", name, errno, false);
  if (fd.Close() != 0) ThrowFileError("Cannot write file", name, errno, false);
}

// A new file that a link names is the one that cannot be made: "Cannot create file "LINK": No
// such file or directory" named a file that the folder lists, where the link's folder was missing.
[[noreturn]] void CannotCreate(const std::string& name, const std::string& target, int error) {
  if (target == name) ThrowFileError("Cannot create file", name, error, false);
  throw FileError("Cannot create file \"" + target + "\", which \"" + name +
                      "\" links to: " + std::strerror(error),
                  false);
}

// ResolveTarget, refusing an existing file the user may not write: as QSaveFile does, such a
// file is not replaced behind its back, even where the folder would let the rename through.
std::string WritableTarget(const std::string& name, std::optional<struct stat>& existing) {
  const std::string target = ResolveTarget(name, existing);
  if (existing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    ThrowFileError("Cannot create file", name, errno, false);
  return target;
}

// The nearest of the folder and the folders above it that is a link to nothing (dotfiles linked
// before their checkout is made); empty where the first of them that exists is no such link.
std::filesystem::path DanglingLinkAbove(std::filesystem::path folder) {
  namespace fs = std::filesystem;
  for (; !folder.empty(); folder = folder.parent_path()) {
    std::error_code error;
    const fs::file_status own = fs::symlink_status(folder, error);
    if (own.type() == fs::file_type::not_found) {
      if (folder == folder.parent_path()) break;
      continue;
    }
    if (own.type() == fs::file_type::symlink &&
        fs::status(folder, error).type() == fs::file_type::not_found)
      return folder;
    break;
  }
  return {};
}

// Where the link leads, through further links: a folder's name, so a path that runs through a
// file is said by the mkdir of it, not as a file that cannot be made (ResolveTarget's words).
std::string FolderLinkedTo(const std::filesystem::path& link) {
  namespace fs = std::filesystem;
  fs::path path = link;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path.string();
    const fs::path next = fs::read_symlink(path, error);
    if (error) ThrowFileError("Cannot create folder", link.string(), error.value(), false);
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  ThrowFileError("Cannot create folder", link.string(), ELOOP, false);
}

}  // namespace

std::string ReadFileBytes(const std::string& name, std::size_t limit) {
  // A FIFO without a writer reads as empty; one with a writer (a shell's <(...)) reads as before.
  if (NamesNoFile(name)) ThrowFileError("Cannot open file", name, ENOENT, true);
  Descriptor fd(OpenWithoutWaiting(name, O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) ThrowFileError("Cannot open file", name, errno, true);
  struct stat st;
  if (::fstat(fd.get(), &st) != 0) ThrowFileError("Cannot read file", name, errno, false);
  // Linux opens a folder for reading; to the user it is a file that cannot be opened.
  if (S_ISDIR(st.st_mode)) ThrowFileError("Cannot open file", name, EISDIR, true);

  std::string bytes;
  char buffer[65536];
  while (bytes.size() < limit) {
    const std::size_t want = std::min(sizeof buffer, limit - bytes.size());
    const ssize_t n = ::read(fd.get(), buffer, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError("Cannot read file", name, errno, errno == EISDIR);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

void MakeFolders(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error) return;
  const std::filesystem::path link = DanglingLinkAbove(folder);
  if (link.empty()) ThrowFileError("Cannot create folder", folder, error.value(), false);
  const std::string target = FolderLinkedTo(link);
  if (::mkdir(target.c_str(), 0777) != 0 && errno != EEXIST)
    throw FileError("Cannot create folder \"" + target + "\", which \"" + link.string() +
                        "\" links to: " + std::strerror(errno),
                    false);
  std::filesystem::create_directories(folder, error);
  if (error) ThrowFileError("Cannot create folder", folder, error.value(), false);
}

void CheckCanWrite(const std::string& name) {
  if (const int fd = DescriptorNamed(name); fd >= 0) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) ThrowFileError("Cannot create file", name, errno, false);
    if ((flags & O_ACCMODE) == O_RDONLY) ThrowFileError("Cannot create file", name, EBADF, false);
    return;
  }
  if (IsStream(name)) {
    if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0)
      ThrowFileError("Cannot create file", name, errno, false);
    return;
  }
  std::optional<struct stat> existing;
  const std::string target = WritableTarget(name, existing);
  const std::string folder = FolderOf(target);
  const auto cannot = [&](int error) {
    if (existing) ThrowFileError("Cannot create file", name, error, false);
    CannotCreate(name, target, error);
  };
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) cannot(errno);
  if (!S_ISDIR(st.st_mode)) cannot(ENOTDIR);
  // A new file needs a folder that lets it be made.
  if (!existing && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    cannot(errno);
}

void WriteFileAtomically(const std::string& name, std::string_view bytes) {
  if (const int fd = DescriptorNamed(name); fd >= 0) {
    CheckCanWrite(name);
    if (!WriteAll(fd, bytes)) ThrowFileError("Cannot write file", name, errno, false);
    return;
  }
  if (IsStream(name)) return WriteIntoStream(name, bytes);
  std::optional<struct stat> existing;
  const std::string target = WritableTarget(name, existing);
  const bool inPlacePossible = existing && S_ISREG(existing->st_mode);

  // A file with other hard links is replaced like any other, so its other names keep the old
  // bytes: writing in place would keep the links but give up the all-or-nothing save, and it
  // would change every snapshot that a hard-linking backup (rsync --link-dest, cp -al) made.
  // An old file's copy is its owner's alone until it has the old file's owner and mode.
  std::string temp;
  Descriptor fd(CreateTemporaryBeside(target, existing ? 0600 : 0666, temp));
  if (fd.get() < 0) {
    const int error = errno;
    if (inPlacePossible && (error == EACCES || error == EPERM))
      return WriteInPlace(name, target, bytes);
    if (!existing) CannotCreate(name, target, error);
    ThrowFileError("Cannot create file", name, error, false);
  }

  auto failAndClean = [&](const char* what, int error) {
    ::unlink(temp.c_str());
    ThrowFileError(what, name, error, false);
  };
  mode_t mode = 0;
  if (existing) {
    mode = existing->st_mode & 07777;
    bool ownerKept = false;
    if (!KeepOwner(fd.get(), *existing, mode, ownerKept)) failAndClean("Cannot create file", errno);
    // Replaced, another user's file would become the writer's, and its owner could lose what
    // its mode and access list gave them (all of it, where the list alone let the writer in):
    // it is written where it is and stays theirs, as editors write such files.
    if (!ownerKept && inPlacePossible) {
      ::unlink(temp.c_str());
      return WriteInPlace(name, target, bytes);
    }
    KeepExtendedAttributes(target, fd.get());
  }
  if (!WriteAll(fd.get(), bytes)) failAndClean("Cannot write file", errno);
  // After the owner and the write, each of which clears the set-id bits.
  if (existing && ::fchmod(fd.get(), mode) != 0) failAndClean("Cannot create file", errno);
  if (::fsync(fd.get()) != 0) failAndClean("Cannot write file", errno);
  if (fd.Close() != 0) failAndClean("Cannot write file", errno);
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    // A sticky folder (such as /tmp) lets only a file's owner replace it; a file mounted on its
    // name (a container's single bound file) cannot be replaced at all.
    if (inPlacePossible && (error == EACCES || error == EPERM || error == EBUSY)) {
      ::unlink(temp.c_str());
      return WriteInPlace(name, target, bytes);
    }
    failAndClean("Cannot replace file", error);
  }

  // Make the rename itself durable; the file is already complete, so a failure here is moot.
  Descriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());
}

PreparedSave::PreparedSave(std::string name, std::string_view bytes)
    : name_(std::move(name)), bytes_(bytes) {
  if (DescriptorNamed(name_) >= 0 || IsStream(name_)) return;
  std::optional<struct stat> existing;
  try {
    target_ = WritableTarget(name_, existing);
  } catch (const FileError&) {
    return;
  }
  // An existing file keeps its owner, mode and attributes, which only the whole save sees to.
  if (existing) return;
  std::string temp;
  Descriptor fd(CreateTemporaryBeside(target_, 0666, temp));
  if (fd.get() < 0) return;
  if (!WriteAll(fd.get(), bytes_) || ::fsync(fd.get()) != 0 || fd.Close() != 0) {
    ::unlink(temp.c_str());
    return;
  }
  temp_ = std::move(temp);
}

PreparedSave::~PreparedSave() {
  if (!temp_.empty()) ::unlink(temp_.c_str());
  if (!renamed_) return;
  Descriptor folder(::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());
}

void PreparedSave::Commit() {
  if (!temp_.empty()) {
    const std::string temp = std::move(temp_);
    temp_.clear();
    // Still a new file at the same place: what the whole save would do now is the rename.
    std::optional<struct stat> existing;
    std::string target;
    try {
      target = ResolveTarget(name_, existing);
    } catch (const FileError&) {
    }
    if (!existing && target == target_ && ::rename(temp.c_str(), target_.c_str()) == 0) {
      renamed_ = true;
      return;
    }
    ::unlink(temp.c_str());
  }
  WriteFileAtomically(name_, bytes_);
}

int OpenWithoutWaiting(const std::string& name, int flags, mode_t mode) {
  const int fd = ::open(name.c_str(), flags | O_NONBLOCK, mode);
  if (fd < 0) return -1;
  const int now = ::fcntl(fd, F_GETFL);
  if (now < 0 || ::fcntl(fd, F_SETFL, now & ~O_NONBLOCK) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

bool WriteAllTo(int fd, std::string_view bytes) {
  return WriteAll(fd, bytes);
}

void SetWriteFaultAfter(std::optional<std::size_t> bytes) {
  writeFaultAfter = bytes;
}
