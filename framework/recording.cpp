// The recording file: record encoding shared by the writer and encode, and the strict parser.
#include "recording.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "file_bytes.h"

namespace recording {

namespace {

// Each record opens with one of these tag bytes; parse switches on it, and any other value is an
// unknown record.
constexpr char MAGIC[4] = {'R', 'P', 'L', 'Y'};
constexpr uint8_t TAG_EVENT = 'E', TAG_FRAME = 'F', TAG_READING = 'R', TAG_HASH = 'H', TAG_END = 'Z';

// One record's fixed part, built on the stack (no allocation while a frame is recorded).
struct Bytes {
  // 64 bytes holds the largest fixed part, the header: 4 magic + 2 version + 1 length + at most 32
  // name bytes + 4 seed = 43. A reading's payload is held separately and never goes through this
  // buffer.
  uint8_t b[64];
  size_t n = 0;

  Bytes& u8(uint8_t v) {
    b[n++] = v;
    return *this;
  }
  // Little-endian by composition: the low half is written first. For example, u16(0x1234) appends
  // 0x34, then 0x12, and u32 and u64 split the same way.
  Bytes& u16(uint16_t v) { return u8(v & 0xff).u8(v >> 8); }
  Bytes& u32(uint32_t v) { return u16(v & 0xffff).u16(v >> 16); }
  Bytes& u64(uint64_t v) { return u32(static_cast<uint32_t>(v)).u32(static_cast<uint32_t>(v >> 32)); }
  // The double's bit pattern is copied, not converted. The file then carries the exact IEEE 754
  // value, so a replayed time step equals the recorded one bit for bit.
  Bytes& f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return u64(bits);
  }
};

Bytes header_bytes(const std::string& program, uint32_t seed) {
  Bytes h;
  for (char c : MAGIC) h.u8(static_cast<uint8_t>(c));
  // Clamped so the length byte and the name agree even if called with a longer name. The writer
  // itself rejects longer names in open, and encode relies on this clamp.
  const size_t size = std::min(program.size(), PROGRAM_NAME_MAX);  // the writer refuses longer ones
  h.u16(VERSION).u8(static_cast<uint8_t>(size));
  for (size_t i = 0; i < size; ++i) h.u8(static_cast<uint8_t>(program[i]));
  return h.u32(seed);
}

Bytes event_bytes(const Event& e) {
  Bytes r;
  r.u8(TAG_EVENT).u8(e.kind);
  // Each signed value is stored as its two's-complement bits; the parser casts back to int32_t to
  // restore negatives.
  for (int32_t v : e.v) r.u32(static_cast<uint32_t>(v));
  return r;
}

Bytes frame_bytes(double dt) { return Bytes().u8(TAG_FRAME).f64(dt); }
Bytes reading_head(uint8_t channel, size_t size) {
  // The payload bytes follow this head separately (hold in the writer, a vector insert in encode).
  // The length is cut to 16 bits, so callers keep size within READING_MAX.
  return Bytes().u8(TAG_READING).u8(channel).u16(static_cast<uint16_t>(size));
}
Bytes hash_bytes(uint32_t frame, uint64_t value) { return Bytes().u8(TAG_HASH).u32(frame).u64(value); }
Bytes end_bytes(uint32_t frames, uint64_t hash) { return Bytes().u8(TAG_END).u32(frames).u64(hash); }

void append(std::vector<uint8_t>& out, const Bytes& b) { out.insert(out.end(), b.b, b.b + b.n); }

// Reads little-endian values from a buffer; every read checks the bytes left first.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  size_t position() const { return pos_; }
  bool at_end() const { return pos_ == size_; }
  // Written as size_ - pos_ >= n rather than pos_ + n <= size_, so a huge n from the file cannot
  // overflow the sum. pos_ never exceeds size_ while callers check before reading.
  bool has(size_t n) const { return size_ - pos_ >= n; }

  // No bounds check here: every caller tests has() for the whole record first, and the main loop
  // reads a tag only while not at_end().
  uint8_t u8() { return data_[pos_++]; }
  uint16_t u16() {
    // The low byte is read in its own statement because the order of two u8() calls inside one
    // expression is unspecified; reading both in one line could swap the bytes.
    const uint16_t lo = u8();
    return static_cast<uint16_t>(lo | (u8() << 8));
  }
  uint32_t u32() {
    const uint32_t lo = u16();
    return lo | (static_cast<uint32_t>(u16()) << 16);
  }
  uint64_t u64() {
    const uint64_t lo = u32();
    return lo | (static_cast<uint64_t>(u32()) << 32);
  }
  double f64() {
    const uint64_t bits = u64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // Returns a pointer into the caller's buffer, not a copy, so it is valid only while that buffer
  // lives. parse copies the bytes out before returning.
  const uint8_t* take(size_t n) {
    const uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

bool valid_event(const Event& e) {
  // A kind outside MOTION..EVENT_KIND_END-1 would make an Event that no callback produced. For
  // example, 0 or 9 and above are rejected.
  if (e.kind < MOTION || e.kind >= EVENT_KIND_END) return false;
  switch (e.kind) {
    case MOUSE:
      // For MOUSE, v[1] is the button state, so only 0 and 1 pass. Other kinds' values, such as
      // coordinates, are not range-checked.
      return e.v[1] == 0 || e.v[1] == 1;  // GLUT_DOWN or GLUT_UP
    case KEY_DOWN:
    case KEY_UP:
      // A key event's v[0] is a key code that must fit in one byte.
      return e.v[0] >= 0 && e.v[0] <= 255;
    default:
      return true;
  }
}

// Record sizes after the tag.
constexpr size_t EVENT_SIZE = 1 + 5 * 4, FRAME_SIZE = 8, READING_HEAD = 3, HASH_SIZE = 12, END_SIZE = 12;

// Returns false so a check can set the message and return in one statement.
bool fail(std::string& error, const std::string& what) {
  error = what;
  return false;
}

// `at` is the byte offset of the record's tag, so the message points at the start of the bad
// record.
bool damaged(std::string& error, size_t at, const char* what) {
  return fail(error, "damaged at byte " + std::to_string(at) + ": " + what);
}

bool parse_header(Reader& in, Recording& out, std::string& error) {
  // take() is reached only when has(4) passed, because || short-circuits.
  if (!in.has(4) || std::memcmp(in.take(4), MAGIC, 4) != 0) return fail(error, "not a recording");
  // The 3 bytes checked here are the u16 version and the u8 name length.
  if (!in.has(3)) return fail(error, "truncated");
  out.version = in.u16();
  if (out.version != VERSION) {
    return fail(error, "made by format version " + std::to_string(out.version) + ", this build reads version " +
                           std::to_string(VERSION));
  }
  const size_t name_size = in.u8();
  // A zero or over-long length is reported at the length byte itself, one before the current
  // position.
  if (name_size == 0 || name_size > PROGRAM_NAME_MAX) return damaged(error, in.position() - 1, "bad program name");
  // The name and the following u32 seed are checked together, so the seed read below is in range.
  if (!in.has(name_size + 4)) return fail(error, "truncated");
  const uint8_t* name = in.take(name_size);
  out.program.assign(reinterpret_cast<const char*>(name), name_size);
  for (char c : out.program) {
    // Offset 7 (4 magic + 2 version + 1 length) is the name's first byte. Only printable ASCII
    // 0x20..0x7e is accepted.
    if (c < 0x20 || c > 0x7e) return damaged(error, 7, "bad program name");
  }
  out.seed = in.u32();
  return true;
}

}  // namespace

bool parse(const uint8_t* data, size_t size, Recording& out, std::string& error) {
  // Reset first, so a failed parse never leaves data from an earlier recording in `out`.
  out = Recording();
  Reader in(data, size);
  if (!parse_header(in, out, error)) return false;

  uint32_t pending_events = 0;  // events read since the latest frame record
  while (!in.at_end()) {
    const size_t at = in.position();
    const uint8_t tag = in.u8();
    switch (tag) {
      case TAG_EVENT: {
        // The tag is already consumed; EVENT_SIZE covers the kind byte and the five values (1 + 20
        // = 21).
        if (!in.has(EVENT_SIZE)) return fail(error, "truncated");
        Event e;
        e.kind = static_cast<EventKind>(in.u8());
        for (int32_t& v : e.v) v = static_cast<int32_t>(in.u32());
        if (!valid_event(e)) return damaged(error, at, "bad input event");
        out.events.push_back(e);
        ++pending_events;
        break;
      }
      case TAG_FRAME: {
        if (!in.has(FRAME_SIZE)) return fail(error, "truncated");
        Frame f;
        f.dt = in.f64();
        if (!std::isfinite(f.dt) || f.dt < 0.0 || f.dt > STEP_MAX) return damaged(error, at, "bad time step");
        // The pending events are the last ones pushed. For example, with 5 events stored and 3
        // pending, the frame takes events 2, 3 and 4 (first_event 2, event_count 3).
        f.first_event = static_cast<uint32_t>(out.events.size()) - pending_events;
        f.event_count = pending_events;
        // A frame's readings come right after it, so they start at the current end of readings.
        f.first_reading = static_cast<uint32_t>(out.readings.size());
        pending_events = 0;
        out.frames.push_back(f);
        break;
      }
      case TAG_READING: {
        if (!in.has(READING_HEAD)) return fail(error, "truncated");
        // A reading needs a frame to belong to, and a pending event would mean the next frame has
        // already begun.
        if (out.frames.empty() || pending_events > 0) return damaged(error, at, "reading outside a frame");
        Reading r;
        r.channel = in.u8();
        r.size = in.u16();
        if (r.size > READING_MAX) return damaged(error, at, "reading too large");
        if (!in.has(r.size)) return fail(error, "truncated");
        // Payloads are packed end to end in one buffer; the offset is where this one begins.
        r.offset = static_cast<uint32_t>(out.reading_bytes.size());
        const uint8_t* bytes = in.take(r.size);
        out.reading_bytes.insert(out.reading_bytes.end(), bytes, bytes + r.size);
        out.readings.push_back(r);
        ++out.frames.back().reading_count;
        break;
      }
      case TAG_HASH: {
        if (!in.has(HASH_SIZE)) return fail(error, "truncated");
        const uint32_t number = in.u32();
        const uint64_t value = in.u64();
        // The hash must come after its frame's readings, at most once per frame. Its number must
        // equal the frames read so far: the 60th frame's hash carries 60.
        if (out.frames.empty() || pending_events > 0 || out.frames.back().has_hash ||
            number != out.frames.size()) {
          return damaged(error, at, "hash out of place");
        }
        out.frames.back().has_hash = true;
        out.frames.back().hash = value;
        break;
      }
      case TAG_END: {
        if (!in.has(END_SIZE)) return fail(error, "truncated");
        const uint32_t count = in.u32();
        out.final_hash = in.u64();
        if (count != out.frames.size()) return damaged(error, at, "frame count does not match");
        // The end record must be the last bytes; anything after it is damage, not padding.
        if (!in.at_end()) return damaged(error, in.position(), "data after the end");
        // Events after the last frame reached no frame: nothing replays them.
        out.events.resize(out.events.size() - pending_events);
        return true;
      }
      default:
        return damaged(error, at, "unknown record");
    }
  }
  // The bytes ran out without an end record, for example a file cut off by a crash.
  return fail(error, "truncated");
}

bool load(const char* path, Recording& out, std::string& error) {
  std::vector<uint8_t> bytes;
  // FILE_MAX caps the read size.
  if (!read_file_bytes(path, bytes, FILE_MAX)) return fail(error, "cannot read the file");
  return parse(bytes.data(), bytes.size(), out, error);
}

Writer::~Writer() {
  if (file_) std::fclose(file_);
}

bool Writer::open(const char* path, const std::string& program, uint32_t seed) {
  if (program.empty() || program.size() > PROGRAM_NAME_MAX) return false;
  file_ = std::fopen(path, "wb");
  if (!file_) return false;
  // Reset so a writer reopened after an earlier session does not carry over its failure flag or
  // held bytes.
  failed_ = false;
  held_.clear();
  const Bytes h = header_bytes(program, seed);
  put(h.b, h.n);
  return true;
}

void Writer::put(const void* bytes, size_t size) {
  // Any short write marks the whole recording failed; close reports it. After a failed open, file_
  // is null and the write is skipped.
  if (file_ && size > 0 && std::fwrite(bytes, 1, size, file_) != size) failed_ = true;
}

void Writer::hold(const void* bytes, size_t size) {
  const uint8_t* b = static_cast<const uint8_t*>(bytes);
  held_.insert(held_.end(), b, b + size);
}

// Writes the held records of the finished frame in one call, then empties the buffer. clear keeps
// the capacity, so later frames need not allocate again.
void Writer::frame_done() {
  put(held_.data(), held_.size());
  held_.clear();
}

void Writer::event(const Event& e) {
  const Bytes b = event_bytes(e);
  hold(b.b, b.n);
}

void Writer::frame(double dt) {
  const Bytes b = frame_bytes(dt);
  hold(b.b, b.n);
}

void Writer::reading(uint8_t channel, const void* bytes, size_t size) {
  // An oversized reading is dropped and the recording marked failed. Its u16 length could not
  // describe it, and the parser would reject it.
  if (size > READING_MAX) {
    failed_ = true;
    return;
  }
  const Bytes b = reading_head(channel, size);
  hold(b.b, b.n);
  hold(bytes, size);
}

void Writer::hash(uint32_t frame_number, uint64_t value) {
  const Bytes b = hash_bytes(frame_number, value);
  hold(b.b, b.n);
}

bool Writer::close(uint32_t frame_count, uint64_t final_hash) {
  if (!file_) return false;
  // Drops the records of a frame that never reached frame_done, so the file ends on whole frames
  // only.
  held_.clear();
  const Bytes b = end_bytes(frame_count, final_hash);
  put(b.b, b.n);
  // The file is closed even when a write already failed; ok is true only if both the close and
  // every write succeeded.
  const bool ok = std::fclose(file_) == 0 && !failed_;
  file_ = nullptr;
  return ok;
}

std::vector<uint8_t> encode(const Recording& r) {
  std::vector<uint8_t> out;
  append(out, header_bytes(r.program, r.seed));
  for (size_t i = 0; i < r.frames.size(); ++i) {
    const Frame& f = r.frames[i];
    // Events are written before their frame record, the order parse expects, where pending events
    // attach to the next 'F'.
    for (uint32_t e = 0; e < f.event_count; ++e) append(out, event_bytes(r.events[f.first_event + e]));
    append(out, frame_bytes(f.dt));
    for (uint32_t k = 0; k < f.reading_count; ++k) {
      const Reading& rd = r.readings[f.first_reading + k];
      append(out, reading_head(rd.channel, rd.size));
      out.insert(out.end(), r.reading_bytes.begin() + rd.offset, r.reading_bytes.begin() + rd.offset + rd.size);
    }
    // Frame numbers count from 1 here, matching parse's check that a hash's number equals the
    // frames read so far.
    if (f.has_hash) append(out, hash_bytes(static_cast<uint32_t>(i + 1), f.hash));
  }
  append(out, end_bytes(static_cast<uint32_t>(r.frames.size()), r.final_hash));
  return out;
}

}  // namespace recording
