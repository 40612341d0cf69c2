// Frames of extended XYZ, the trajectory format that ASE, OVITO, VMD and Avogadro read.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

// What a frame's comment line says besides the columns.
struct XyzFrameInfo {
  int step = 0;          // the step count of the state
  long double time = 0;  // simulated time of the state
  long double dt = 0;    // the time step the run uses
  std::string formula;   // the pair law's name, "PE-Gravons"
  bool cool = false;
  bool blockade = true;
};

// The comment line's column list: species, pos, velo, A, B and the taon's number as id.
inline constexpr const char* XyzProperties = "species:S:1:pos:R:3:velo:R:3:A:R:1:B:R:1:id:I:1";

// The text of every real a recorder's frames wrote last in each place (time, dt, each taon's
// eight values), kept with the value's bytes: a value with the same bytes at the next frame
// (A and B during a run, dt, a held taon's position) takes that text instead of being
// formatted again, as ShortestText costs far more than a step's arithmetic. Bytes, not ==, so
// that -0 and +0, and NaNs of other payloads, each keep their own text.
class XyzTextMemo {
 public:
  static constexpr int Places = 2 + 8 * (MaxTaons + 1);
  // ShortestText(x) appended to out, from the memo when place last saw the same bytes.
  void Append(std::string& out, int place, long double x);

 private:
  // The bytes that hold a real's value: an x87 extended real's padding after its ten is anything.
  static constexpr std::size_t ValueBytes =
      std::numeric_limits<long double>::digits == 64 ? 10 : sizeof(long double);
  struct Entry {
    unsigned char bytes[ValueBytes];
    unsigned char length = 0;  // of text; 0 for none yet
    char text[37];
  };
  Entry entries_[Places] = {};
};

// One frame: the count of present taons, the comment line, and one line per present taon in
// increasing number, species "X" (no element), position, velocity (V, U, W), A, B, number.
// Every real, time and dt too, is the extended value itself in ShortestText, which the comment
// line says with "exact=T": frames written before held the nearest doubles and lack it.
std::string XyzFrame(const Model& m, const XyzFrameInfo& info);
// The same frame added to the end of `out`: a recorder that keeps one buffer for its frames
// allocates nothing for the next frame of a size it has had.
void AppendXyzFrame(std::string& out, const Model& m, const XyzFrameInfo& info,
                    XyzTextMemo* memo = nullptr);

// The comment line and count of a frame, as AppendXyzFrame begins it.
void AppendXyzHeader(std::string& out, const Model& m, const XyzFrameInfo& info,
                     XyzTextMemo* memo = nullptr);
// The lines of the present taons first..last, as AppendXyzFrame writes them: a frame's header
// and then the lines of 1..k, k+1..TaonCount is the frame.
void AppendXyzLines(std::string& out, const Model& m, int first, int last,
                    XyzTextMemo* memo = nullptr);

// A trajectory's frame read back: its comment line, whether its reals are exact (see XyzFrame),
// and its taons in increasing number, each with X, Y, Z, V, U, W, A, B.
struct XyzTaon {
  int id = 0;
  long double values[8] = {};
};
struct XyzFrameRead {
  XyzFrameInfo info;
  bool exact = false;
  std::vector<XyzTaon> taons;
  long long line = 0;  // of its count, from 1
  // Of a frame that XyzReader::Skim checked: its comment line and taons' lines, whose time, dt
  // and values XyzReader::Read reads.
  std::string unread;
};

// A file that is not a trajectory XyzFrame wrote, or one that ends inside a frame (a recording
// cut off by SIGKILL or a crash): the message names the file and the line.
class XyzFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The file ends inside a frame: the frames before it are whole.
class XyzCutOffError : public XyzFormatError {
 public:
  using XyzFormatError::XyzFormatError;
};

// The frames of a trajectory file, one by one, however long the file is.
class XyzReader {
 public:
  // Throws FileError "Cannot open file ...".
  explicit XyzReader(const std::string& name);
  XyzReader(const XyzReader&) = delete;
  XyzReader& operator=(const XyzReader&) = delete;
  ~XyzReader();

  // The next frame, or nothing at the end of the file. Throws XyzFormatError, FileError.
  std::optional<XyzFrameRead> Next();
  // The next frame as Next gives it, refused as Next refuses it, but with its step and taons'
  // numbers only: the rest is left in `unread` for Read. Converting the reals is most of the
  // cost, which a reader of one frame in thousands need not pay for the others.
  std::optional<XyzFrameRead> Skim();
  // The time, dt and values of a frame of Skim, as Next would have given them.
  void Read(XyzFrameRead& frame) const;
  // What was passed over so far, a message for each frame cut off (a killed run) where another
  // recording, joined after it into one file, goes on, naming the line of each.
  const std::vector<std::string>& PassedOver() const { return passedOver_; }

 private:
  std::optional<XyzFrameRead> Frame(bool read);
  std::optional<XyzFrameRead> Lines(bool read);
  // After a refusal: whether the line refused, or the next, is a comment line that begins the
  // frame of a recording joined after a cut one, which Lines then reads.
  bool Rejoin(const std::string& refusal);
  // The next line, not taken; nothing where none ends in the bytes at hand or that can be.
  std::optional<std::string_view> Peek();
  bool IsComment(std::string_view text) const;
  // More bytes after those not yet taken; false at the end of the file.
  bool Fill();
  // The comment line's values into frame; its time and dt only checked unless `read`.
  void Comment(std::string_view text, long long line, bool read, XyzFrameRead& frame) const;
  // A taon's line; its values only checked unless `read`.
  XyzTaon Taon(std::string_view text, long long line, bool read) const;
  // The next line without its line end, valid until the next call; nothing at the end of the
  // file. `whole` is false for a last line without one.
  std::optional<std::string_view> Line(bool& whole);
  [[noreturn]] void Refuse(long long line, const std::string& why) const;

  std::string name_;
  int fd_ = -1;
  // The bytes read and not yet taken as lines are those from at_ to end_.
  std::unique_ptr<char[]> buffer_;
  std::size_t at_ = 0, end_ = 0;
  bool ended_ = false;
  long long line_ = 0;
  // The last line taken, and whether it had its line end; nothing after a line too long.
  std::optional<std::string_view> last_;
  bool lastWhole_ = false;
  long long frameLine_ = 0;  // of the frame being read
  // A recording joined after a cut frame: the comment line of its first frame, whose count was
  // lost in the cut line and is that of the taons' lines after it. `merged` is the line that
  // holds the cut one's start and that count's digits, where Lines can check them.
  struct Rejoined {
    std::string comment;
    long long line = 0;
    std::optional<std::string> merged;
    long long cutFrame = 0;
  };
  std::optional<Rejoined> rejoined_;
  std::optional<Rejoined> resumed_;  // that of the frame Lines read last
  // The refusal of the first line taken for a cut one, which the file gets if it is refused.
  std::string firstRefusal_;
  std::vector<std::string> passedOver_;
};
