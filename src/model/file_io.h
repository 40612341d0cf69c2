// Whole-file reads and all-or-nothing writes of bytes, failing with a FileError.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// At most `limit` bytes from the start of the file. Throws FileError; CannotOpen() is true when
// the file is missing, is a folder or cannot be reached.
std::string ReadFileBytes(const std::string& name, std::size_t limit);

// Replaces the file with exactly these bytes, or leaves it as it was: the bytes go to a temporary
// file in the same folder, which is flushed to disk and renamed over the target. A symbolic link
// is followed, so the file it points to is replaced and the link stays. A new file gets the mode
// and access list that any file created in its folder gets. An existing file keeps its
// permission bits and extended attributes, and its owner and group; a file with other hard links
// is replaced, so they keep the old bytes. A file that the user may not write is refused
// ("Permission denied") and kept. Where the folder lets no file be made or replaced, where the
// file is another user's whose owner or group the writer cannot give back, or where a file is
// mounted on the name, but the file may be written, it is written in place, which is not
// all-or-nothing: a failure part-way leaves the new bytes up to the failure and the old ones
// after them (bytes that the disk's room, the quota or the file size limit cannot take are
// refused first). A device, FIFO or socket (or a link to one) is written into
// and stays what it is; a FIFO that nobody reads is refused at once. /dev/stdout, /dev/stderr
// and /dev/fd/N are written into the program's own descriptor, wherever it leads (a shell's >>
// appends). Throws FileError.
void WriteFileAtomically(const std::string& name, std::string_view bytes);

// WriteFileAtomically split in two, for files saved side by side that must appear one after
// another: the constructor writes the bytes of a new file to a temporary file beside it and
// flushes them to disk (the slow half, on any thread); Commit puts them in place. Where the file
// exists or anything fails, nothing is written ahead: Commit saves the bytes whole then, failing
// as WriteFileAtomically fails at that moment. Uncommitted, nothing of it stays. Commit throws
// FileError; the rename is flushed to disk when the PreparedSave goes, so that the next one's
// commit need not wait for that.
class PreparedSave {
 public:
  PreparedSave(std::string name, std::string_view bytes);
  ~PreparedSave();
  PreparedSave(const PreparedSave&) = delete;
  PreparedSave& operator=(const PreparedSave&) = delete;

  void Commit();

 private:
  std::string name_, bytes_;
  std::string target_, temp_;  // temp_ empty: saved whole by Commit
  bool renamed_ = false;
};

// Throws the FileError that WriteFileAtomically would certainly end in, without writing: the
// name is a folder, its folder is missing, or the permissions refuse it. What only a write can
// tell (room on the disk, a failing device) it leaves to the write.
void CheckCanWrite(const std::string& name);

// The folder, and those above it that are missing, as mkdir -p makes them; but a link to a
// missing folder (dotfiles linked before their checkout) is followed, as a write follows one to a
// missing file, and the folder it names made where the folder that would hold that exists.
// Throws FileError "Cannot create folder", naming the link's folder where that is the one missing.
void MakeFolders(const std::string& folder);

// open(2) that does not wait: a FIFO that nobody writes (reading) or reads (writing) would hold
// the caller for ever. Opened with O_NONBLOCK, which is then taken off again. -1 with errno set
// on failure.
int OpenWithoutWaiting(const std::string& name, int flags, mode_t mode = 0);

// Writes all the bytes to an open descriptor, honouring the test seam below; false with errno
// set when a write fails.
bool WriteAllTo(int fd, std::string_view bytes);

// Test seam: while set, every write fails with "No space left on device" after this many bytes.
void SetWriteFaultAfter(std::optional<std::size_t> bytes);
