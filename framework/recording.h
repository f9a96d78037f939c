// The recording file of a played session: a header (program, format version, random seed), then
// frame by frame the input events that reached the program before the frame, the frame's time
// step, the outside readings the step used (a microphone, a music level) and, every
// HASH_INTERVAL frames, the state hash; an end record closes it with the frame count and the
// final hash. Free of GL and GLUT: the writer, the strict parser and the data they share.
//
// Byte layout, all integers little-endian, floats IEEE 754:
//   header   "RPLY", u16 version, u8 name length (1..PROGRAM_NAME_MAX), name, u32 seed
//   'E'      u8 kind, 5 x i32 (the event's values, below)
//   'F'      f64 time step in seconds (finite, 0..STEP_MAX)
//   'R'      u8 channel, u16 length (0..READING_MAX), bytes: belongs to the latest frame
//   'H'      u32 frame number (the frames so far), u64 hash: belongs to the latest frame
//   'Z'      u32 frame count, u64 final hash: last record of the file
// Events before an 'F' belong to that frame; events after the last frame are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace recording {

constexpr uint16_t VERSION = 1;
constexpr size_t PROGRAM_NAME_MAX = 32;
constexpr size_t READING_MAX = 8192;
constexpr double STEP_MAX = 3600.0;
constexpr int HASH_INTERVAL = 60;
constexpr size_t FILE_MAX = size_t{1} << 30;  // a ten-minute microphone session is ~80 MB

// What GLUT delivered, one kind per input callback. Values: pointer events (x, y); MOUSE (button,
// state, x, y, modifiers); keys (key, x, y, modifiers); RESHAPE (width, height).
enum EventKind : uint8_t {
  MOTION = 1,
  PASSIVE_MOTION,
  MOUSE,
  KEY_DOWN,
  KEY_UP,
  SPECIAL_DOWN,
  SPECIAL_UP,
  RESHAPE,
  EVENT_KIND_END,  // one past the last kind
};

struct Event {
  EventKind kind = MOTION;
  int32_t v[5] = {};
};

struct Reading {
  uint8_t channel = 0;
  uint32_t offset = 0;  // into Recording::reading_bytes
  uint32_t size = 0;
};

struct Frame {
  double dt = 0.0;
  uint32_t first_event = 0, event_count = 0;
  uint32_t first_reading = 0, reading_count = 0;
  bool has_hash = false;
  uint64_t hash = 0;
};

struct Recording {
  std::string program;
  uint16_t version = VERSION;
  uint32_t seed = 0;
  std::vector<Frame> frames;
  std::vector<Event> events;
  std::vector<Reading> readings;
  std::vector<uint8_t> reading_bytes;
  uint64_t final_hash = 0;
};

// Parses a whole file's bytes. On failure returns false with `error` saying what is wrong in a
// few words ("truncated", "damaged at byte 812: unknown record", ...).
bool parse(const uint8_t* data, size_t size, Recording& out, std::string& error);
// Reads and parses the file at `path`; `error` also covers a missing or unreadable file.
bool load(const char* path, Recording& out, std::string& error);

// Writes a recording as it is played. Every call appends one record; close writes the end record.
class Writer {
 public:
  Writer() = default;
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Creates the file and writes the header; false when it cannot be created.
  bool open(const char* path, const std::string& program, uint32_t seed);
  bool is_open() const { return file_ != nullptr; }
  void event(const Event& e);
  void frame(double dt);
  void reading(uint8_t channel, const void* bytes, size_t size);
  void hash(uint32_t frame_number, uint64_t value);
  // The frame's records (its events, the frame, its readings and hash) go to the file: until then
  // they are held, so a program that ends in the middle of a frame leaves a file of whole frames.
  void frame_done();
  // The end record, then the file is closed; the records of a frame not done are left out. False
  // when any write failed.
  bool close(uint32_t frame_count, uint64_t final_hash);

 private:
  void hold(const void* bytes, size_t size);
  void put(const void* bytes, size_t size);
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::vector<uint8_t> held_;  // the records of the frame not yet done (its room kept)
};

// The bytes of a whole recording (tests and the fuzz seeds build their files with it).
std::vector<uint8_t> encode(const Recording& r);

}  // namespace recording
