// What a file's name reaches: the file a write lands in, through links and the names of the
// program's own descriptors, whether two names are one file, and a picture's kind by its name.
#include "model/file_names.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

#include "model/file_error.h"

// ResolveTarget, IsStream and SameFile ask this before they pass c_str() to a system call, which
// would stop at the first NUL.
bool NamesNoFile(const std::string& name) {
  return name.empty() || name.find('\0') != std::string::npos;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // The root keeps its slash: for "/a" the cut below would leave an empty string, not a folder.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string LeafOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows one link per pass, looking at each path with lstat so that a link is seen itself and not
// what it leads to. Errors name the path the caller gave, not the link reached.
std::string ResolveTarget(const std::string& name, std::optional<struct stat>& existing) {
  if (NamesNoFile(name)) ThrowFileError("Cannot create file", name, ENOENT, false);
  std::string path = name;
  // The same bound the kernel uses before it reports a loop.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
      // Nothing is there, perhaps at the end of a dangling link: the write is to make the file the
      // link names.
      if (errno == ENOENT) {
        existing.reset();
        return path;
      }
      ThrowFileError("Cannot create file", name, errno, false);
    }
    if (S_ISLNK(st.st_mode)) {
      std::string link(PATH_MAX, '\0');
      const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
      if (n < 0) ThrowFileError("Cannot create file", name, errno, false);
      // readlink ends its result with no NUL and returns its length, so the buffer is cut to that.
      link.resize(static_cast<std::size_t>(n));
      // A relative link counts from the folder it lies in: "a/b" linked to "c" leads to "a/c". A
      // bare name has no folder to put before it.
      path = (link.empty() || link.front() == '/' || path.find('/') == std::string::npos)
                 ? link
                 : FolderOf(path) + "/" + link;
      continue;
    }
    if (S_ISDIR(st.st_mode)) ThrowFileError("Cannot create file", name, EISDIR, false);
    existing = st;
    return path;
  }
  ThrowFileError("Cannot create file", name, ELOOP, false);
}

int DescriptorNamed(const std::string& name) {
  if (name == "/dev/stdout") return STDOUT_FILENO;
  if (name == "/dev/stderr") return STDERR_FILENO;
  for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::size_t n = std::strlen(folder);
    // At most six digits pass, so stoi cannot overflow; "/dev/fd/" with no number is passed over.
    if (name.compare(0, n, folder) != 0 || name.size() == n || name.size() > n + 6) continue;
    if (name.find_first_not_of("0123456789", n) != std::string::npos) continue;
    return std::stoi(name.substr(n));
  }
  return -1;
}

bool IsStream(const std::string& name) {
  struct stat st;
  return !NamesNoFile(name) && ::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
         !S_ISDIR(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat x, y;
  // Where either stat fails, only the spelling counts: a missing "a" and "./a" are two files.
  if (!NamesNoFile(a) && !NamesNoFile(b) && ::stat(a.c_str(), &x) == 0 &&
      ::stat(b.c_str(), &y) == 0)
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
  return a == b;
}

namespace {

bool EndsWith(const std::string& name, const char* extension) {
  const std::string e(extension);
  // Also keeps the comparison below from reading past the start of a shorter name.
  if (name.size() <= e.size()) return false;
  return std::equal(e.rbegin(), e.rend(), name.rbegin(), [](char a, char b) {
    // tolower is undefined for a negative char, which a UTF-8 byte can be; hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

bool IsSvgName(const std::string& name) {
  return EndsWith(name, ".svg");
}
bool IsPngName(const std::string& name) {
  return EndsWith(name, ".png");
}
