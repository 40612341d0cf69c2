// Frames of extended XYZ, the trajectory format that ASE, OVITO, VMD and Avogadro read.
#include "model/xyz_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "model/file_error.h"
#include "model/file_io.h"
#include "model/file_names.h"
#include "model/real_text.h"

namespace {

// Long enough for any int.
constexpr int TextRoom = 32;

void AddInt(std::string& out, int n) {
  char text[TextRoom];
  out.append(text, std::to_chars(text, text + TextRoom, n).ptr);
}

// The very extended value, so that a frame can be a structure again. A reader of doubles reads
// the double nearest the text: the one nearest the value, or for a value half-way between two
// doubles possibly the other.
void AddReal(std::string& out, long double x, XyzTextMemo* memo, int place) {
  if (memo) return memo->Append(out, place, x);
  char text[ShortestTextRoom];
  out.append(text, WriteShortestText(text, x));
}

// The places of time and dt in a memo, then each taon's eight.
constexpr int TimePlace = 0, DtPlace = 1;
constexpr int TaonPlace(int i, int value) {
  return 2 + 8 * i + value;
}

}  // namespace

void XyzTextMemo::Append(std::string& out, int place, long double x) {
  Entry& e = entries_[place];
  unsigned char bytes[ValueBytes];
  std::memcpy(bytes, &x, ValueBytes);
  if (e.length != 0 && std::memcmp(bytes, e.bytes, ValueBytes) == 0) {
    out.append(e.text, e.length);
    return;
  }
  char text[ShortestTextRoom];
  const char* end = WriteShortestText(text, x);
  const auto length = static_cast<std::size_t>(end - text);
  out.append(text, length);
  // Longer texts than any to_chars writes for these reals are only not kept.
  if (length > sizeof e.text) {
    e.length = 0;
    return;
  }
  std::memcpy(e.bytes, bytes, ValueBytes);
  std::memcpy(e.text, text, length);
  e.length = static_cast<unsigned char>(length);
}

std::string XyzFrame(const Model& m, const XyzFrameInfo& info) {
  std::string frame;
  AppendXyzFrame(frame, m, info);
  return frame;
}

void AppendXyzFrame(std::string& out, const Model& m, const XyzFrameInfo& info, XyzTextMemo* memo) {
  AppendXyzHeader(out, m, info, memo);
  AppendXyzLines(out, m, 1, Model::TaonCount, memo);
}

void AppendXyzHeader(std::string& out, const Model& m, const XyzFrameInfo& info,
                     XyzTextMemo* memo) {
  int present = 0;
  for (int i = 1; i <= Model::TaonCount; ++i) present += m.DaoPresent[i] ? 1 : 0;

  AddInt(out, present);
  out += "\nProperties=";
  out += XyzProperties;
  out += " step=";
  AddInt(out, info.step);
  out += " time=";
  AddReal(out, info.time, memo, TimePlace);
  out += " dt=";
  AddReal(out, info.dt, memo, DtPlace);
  out += " formula=";
  out += info.formula;
  out += info.cool ? " cool=T" : " cool=F";
  out += info.blockade ? " blockade=T" : " blockade=F";
  out += " exact=T";
  out += " pbc=\"F F F\"\n";
}

void AppendXyzLines(std::string& out, const Model& m, int first, int last, XyzTextMemo* memo) {
  for (int i = std::max(first, 1); i <= std::min(last, Model::TaonCount); ++i) {
    if (!m.DaoPresent[i]) continue;
    out += 'X';
    int value = 0;
    for (long double x :
         {m.DaoX[i], m.DaoY[i], m.DaoZ[i], m.DaoV[i], m.DaoU[i], m.DaoW[i], m.DaoA[i], m.DaoB[i]}) {
      out += ' ';
      AddReal(out, x, memo, TaonPlace(i, value++));
    }
    out += ' ';
    AddInt(out, i);
    out += '\n';
  }
}

namespace {

// Longer than any line XyzFrame writes by far: a file without line ends is not one of ours, and
// is not read whole into memory to find that out.
constexpr std::size_t LongestLine = 4096;
// What one read takes. Which lines are too long depends on it: a line is taken whole when its end
// comes with the bytes at hand, and refused when more than LongestLine of it are at hand without.
constexpr std::size_t Chunk = 65536;

// The fields of a line between single spaces, at most N of them; the count, N + 1 for more.
template <std::size_t N>
std::size_t Fields(std::string_view line, std::string_view (&fields)[N]) {
  std::size_t n = 0;
  for (std::size_t start = 0;;) {
    if (n == N) return N + 1;
    const std::size_t space = line.find(' ', start);
    fields[n++] = line.substr(start, space - start);
    if (space == std::string_view::npos) return n;
    start = space + 1;
  }
}

// The start of a line as a message shows it: a binary file's bytes as \xNN, not raw on a terminal.
std::string Quoted(std::string_view text) {
  std::string shown = "'";
  for (const char c : text.substr(0, 60)) {
    if (c >= ' ' && c <= '~') {
      shown += c;
      continue;
    }
    static const char hex[] = "0123456789abcdef";
    const auto byte = static_cast<unsigned char>(c);
    shown += "\\x";
    shown += hex[byte >> 4];
    shown += hex[byte & 15];
  }
  return shown + (text.size() > 60 ? "...'" : "'");
}

}  // namespace

XyzReader::XyzReader(const std::string& name) : name_(name) {
  if (NamesNoFile(name)) ThrowFileError("Cannot open file", name, ENOENT, true);
  fd_ = OpenWithoutWaiting(name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) ThrowFileError("Cannot open file", name, errno, true);
  struct stat st;
  if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd_);
    ThrowFileError("Cannot open file", name, error, true);
  }
  buffer_ = std::make_unique<char[]>(LongestLine + Chunk);
}

XyzReader::~XyzReader() {
  if (fd_ >= 0) ::close(fd_);
}

void XyzReader::Refuse(long long line, const std::string& why) const {
  throw XyzFormatError("\"" + name_ + "\" line " + std::to_string(line) + ": " + why);
}

bool XyzReader::Fill() {
  const std::size_t left = end_ - at_;
  std::memmove(buffer_.get(), buffer_.get() + at_, left);
  at_ = 0;
  end_ = left;
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.get() + end_, Chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowFileError("Cannot read file", name_, errno, false);
    }
    if (n == 0) ended_ = true;
    end_ += static_cast<std::size_t>(n);
    return n != 0;
  }
}

std::optional<std::string_view> XyzReader::Line(bool& whole) {
  for (;;) {
    const char* const begin = buffer_.get() + at_;
    const std::size_t left = end_ - at_;
    const auto* end = static_cast<const char*>(std::memchr(begin, '\n', left));
    if (end || ended_) {
      if (!end && left == 0) return std::nullopt;
      whole = end != nullptr;
      const std::size_t length = whole ? static_cast<std::size_t>(end - begin) : left;
      at_ += whole ? length + 1 : length;
      ++line_;
      last_ = std::string_view(begin, length);
      lastWhole_ = whole;
      return last_;
    }
    if (left > LongestLine) {
      last_.reset();
      Refuse(line_ + 1, "a line longer than any of a trajectory that orvendel wrote");
    }
    Fill();
  }
}

std::optional<std::string_view> XyzReader::Peek() {
  for (;;) {
    const char* const begin = buffer_.get() + at_;
    const std::size_t left = end_ - at_;
    if (const auto* end = static_cast<const char*>(std::memchr(begin, '\n', left)))
      return std::string_view(begin, static_cast<std::size_t>(end - begin));
    if (ended_ || left > LongestLine) return std::nullopt;
    Fill();
  }
}

void XyzReader::Comment(std::string_view text, long long line, bool read,
                        XyzFrameRead& frame) const {
  static const std::string head = std::string("Properties=") + XyzProperties + ' ';
  static constexpr std::string_view tail = " pbc=\"F F F\"";
  const auto notOurs = [&](const std::string& what) {
    Refuse(line, what + " of a trajectory that orvendel wrote (Properties=" + XyzProperties +
                     " step=... time=... dt=... formula=... cool=... blockade=... pbc=\"F F F\")");
  };
  if (text.size() < head.size() + tail.size() || text.substr(0, head.size()) != head ||
      text.substr(text.size() - tail.size()) != tail)
    notOurs("not the comment line");
  const std::string_view keys = text.substr(head.size(), text.size() - head.size() - tail.size());
  std::string_view pairs[7];
  const std::size_t count = Fields(keys, pairs);
  static constexpr std::string_view Names[] = {"step", "time",     "dt",   "formula",
                                               "cool", "blockade", "exact"};
  if (count != 6 && count != 7) notOurs("not the comment line");
  for (std::size_t k = 0; k < count; ++k) {
    const std::string_view name = Names[k];
    if (pairs[k].substr(0, name.size()) != name || pairs[k].substr(name.size(), 1) != "=")
      notOurs("not the comment line");
    const std::string_view value = pairs[k].substr(name.size() + 1);
    const auto truth = [&](bool& flag) {
      if (value != "T" && value != "F")
        notOurs(Quoted(pairs[k]) + " is not " + std::string(name) + "=T or F");
      flag = value == "T";
    };
    try {
      if (k == 0) {
        const std::optional<int> step = ParseWholeNumber(value);
        if (!step || *step < 0) notOurs(Quoted(pairs[k]) + " is not the step");
        frame.info.step = *step;
      } else if (k == 1 || k == 2) {
        if (read)
          (k == 1 ? frame.info.time : frame.info.dt) = ParseShortestText(value);
        else if (!IsShortestText(value))
          throw ConversionError("");
      } else if (k == 3) {
        if (value.empty()) notOurs("an empty formula= is not the law");
        frame.info.formula = std::string(value);
      } else if (k == 4) {
        truth(frame.info.cool);
      } else if (k == 5) {
        truth(frame.info.blockade);
      } else if (value != "T") {
        notOurs(Quoted(pairs[k]) + " is not exact=T");
      }
    } catch (const ConversionError&) {
      notOurs(Quoted(pairs[k]) + " is not the " + std::string(name));
    }
  }
  frame.exact = count == 7;
}

XyzTaon XyzReader::Taon(std::string_view text, long long line, bool read) const {
  std::string_view fields[10];
  const auto notATaon = [&] {
    Refuse(line, Quoted(text) + " is not a taon's line, X then X Y Z V U W A B and its number");
  };
  if (Fields(text, fields) != 10 || fields[0] != "X") notATaon();
  XyzTaon taon;
  try {
    for (int v = 0; v < 8; ++v) {
      if (read)
        taon.values[v] = ParseShortestText(fields[1 + v]);
      else if (!IsShortestText(fields[1 + v]))
        notATaon();
    }
  } catch (const ConversionError&) {
    notATaon();
  }
  const std::optional<int> id = ParseWholeNumber(fields[9]);
  if (!id || *id < 1 || *id > Model::TaonCount) notATaon();
  taon.id = *id;
  return taon;
}

std::optional<XyzFrameRead> XyzReader::Next() {
  return Frame(true);
}

std::optional<XyzFrameRead> XyzReader::Skim() {
  return Frame(false);
}

bool XyzReader::IsComment(std::string_view text) const {
  if (text.substr(0, 11) != "Properties=") return false;
  try {
    XyzFrameRead frame;
    Comment(text, line_, false, frame);
    return true;
  } catch (const XyzFormatError&) {
    return false;
  }
}

bool XyzReader::Rejoin(const std::string& refusal) {
  if (!last_ || !lastWhole_) return false;
  const std::string refused(*last_);
  if (IsComment(refused)) {
    rejoined_ = Rejoined{refused, line_, std::nullopt, frameLine_};
  } else {
    const std::optional<std::string_view> next = Peek();
    if (!next || !IsComment(*next)) return false;
    rejoined_ = Rejoined{std::string(*next), line_ + 1, refused, frameLine_};
    bool whole = true;
    Line(whole);
  }
  if (firstRefusal_.empty()) firstRefusal_ = refusal;
  return true;
}

// A run killed part-way through a frame leaves the start of a line at the file's end; a recording
// joined after it continues that line with its own first frame's count. Such a frame is passed
// over, and the other recording's frames are read from its comment line on.
std::optional<XyzFrameRead> XyzReader::Frame(bool read) {
  for (;;) {
    std::optional<XyzFrameRead> frame;
    try {
      frame = Lines(read);
    } catch (const XyzCutOffError&) {
      throw;
    } catch (const XyzFormatError& e) {
      if (Rejoin(e.what())) continue;
      // A file refused after all is refused for its first fault, not taken for a cut then.
      if (!firstRefusal_.empty()) throw XyzFormatError(firstRefusal_);
      throw;
    }
    if (!frame) return frame;
    if (resumed_) {
      // The cut line ends in the count of the taons' lines after the comment line.
      const std::string count = std::to_string(frame->taons.size());
      const std::optional<std::string>& merged = resumed_->merged;
      if (merged && (merged->size() < count.size() ||
                     merged->compare(merged->size() - count.size(), count.size(), count) != 0))
        throw XyzFormatError(firstRefusal_);
      passedOver_.push_back("\"" + name_ + "\" line " + std::to_string(resumed_->cutFrame) +
                            ": the frame that begins there is cut off (a killed run, a full "
                            "disk), and another recording goes on from line " +
                            std::to_string(frame->line) + "; the cut frame is passed over");
      resumed_.reset();
    }
    // A comment line where the next count should be: this frame's last line took that count.
    if (const std::optional<std::string_view> next = Peek(); next && IsComment(*next)) {
      const std::string comment(*next);
      bool whole = true;
      Line(whole);
      rejoined_ = Rejoined{comment, line_, std::nullopt, frame->line};
      if (firstRefusal_.empty())
        firstRefusal_ = "\"" + name_ + "\" line " + std::to_string(line_) + ": " + Quoted(comment) +
                        " is not the count of taons that begins a frame of a trajectory that "
                        "orvendel wrote";
      continue;
    }
    return frame;
  }
}

std::optional<XyzFrameRead> XyzReader::Lines(bool read) {
  bool whole = true;
  XyzFrameRead frame;
  resumed_.reset();
  std::swap(resumed_, rejoined_);
  const std::optional<Rejoined>& rejoined = resumed_;
  std::optional<int> taons;
  std::string_view comment;
  if (rejoined) {
    frame.line = frameLine_ = rejoined->line - 1;
    comment = rejoined->comment;
  } else {
    const std::optional<std::string_view> count = Line(whole);
    if (!count) return std::nullopt;
    frame.line = frameLine_ = line_;
    taons = ParseWholeNumber(*count);
    if (!taons || *taons < 0 || *taons > Model::TaonCount)
      Refuse(line_, Quoted(*count) + " is not the count of taons that begins a frame of a " +
                        "trajectory that orvendel wrote");
  }
  const auto cutOff = [&] {
    throw XyzCutOffError("\"" + name_ + "\" ends inside the frame that begins on line " +
                         std::to_string(frame.line) +
                         ": the recording was cut off there (a killed run, a full disk)");
  };
  if (!rejoined) {
    if (!whole) cutOff();
    const std::optional<std::string_view> line = Line(whole);
    if (!line || !whole) cutOff();
    comment = *line;
  }
  Comment(comment, frame.line + 1, read, frame);
  // Its count is that of the taons' lines that follow.
  const int most = taons ? *taons : Model::TaonCount;
  if (!read) {
    // Room for lines a little longer than the comment line, which a taon's seldom exceeds.
    frame.unread.reserve((comment.size() + 64) * static_cast<std::size_t>(most + 1));
    frame.unread.append(comment) += '\n';
  }

  frame.taons.reserve(static_cast<std::size_t>(most));
  for (int k = 0; k < most; ++k) {
    if (!taons) {
      while (at_ == end_ && !ended_) Fill();
      if (at_ == end_ || buffer_[at_] != 'X') break;
    }
    const std::optional<std::string_view> line = Line(whole);
    if (!line || !whole) cutOff();
    const XyzTaon taon = Taon(*line, line_, read);
    if (!frame.taons.empty() && taon.id <= frame.taons.back().id)
      Refuse(line_, "taon " + std::to_string(taon.id) + " comes after taon " +
                        std::to_string(frame.taons.back().id) +
                        ": the taons go in increasing number");
    frame.taons.push_back(taon);
    if (!read) frame.unread.append(*line) += '\n';
  }
  return frame;
}

void XyzReader::Read(XyzFrameRead& frame) const {
  std::string_view text = frame.unread;
  long long line = frame.line;
  const auto next = [&] {
    const std::size_t end = text.find('\n');
    const std::string_view got = text.substr(0, end);
    text.remove_prefix(end + 1);
    ++line;
    return got;
  };
  const std::string_view comment = next();
  Comment(comment, line, true, frame);
  for (XyzTaon& taon : frame.taons) {
    const std::string_view taonLine = next();
    taon = Taon(taonLine, line, true);
  }
  frame.unread.clear();
  frame.unread.shrink_to_fit();
}
