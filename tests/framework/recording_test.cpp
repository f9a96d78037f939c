// The recording file (writer, encoder, strict parser) and the session's command-line options.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "recording.h"
#include "replay_session.h"

namespace {

using namespace recording;

// Three frames: two events before the first, a reading in the second, a hash on the third.
Recording sample() {
  // Frames index into the shared events and readings arrays: frame 0 takes events 0 and 1, frame 1
  // takes event 2 and one reading, and frame 2 has no events but carries a hash; event values may
  // be negative.
  Recording r;
  r.program = "gloopspire";
  r.seed = 0xdeadbeef;
  r.events = {{RESHAPE, {800, 800, 0, 0, 0}}, {MOUSE, {0, 0, 400, -3, 2}}, {KEY_DOWN, {'w', 1, 2, 0, 0}}};
  const uint8_t bytes[] = {9, 8, 7};
  r.reading_bytes.assign(bytes, bytes + 3);
  r.readings = {{5, 0, 3}};
  r.frames.resize(3);
  r.frames[0] = {0.016, 0, 2, 0, 0, false, 0};
  r.frames[1] = {0.5, 2, 1, 0, 1, false, 0};
  r.frames[2] = {0.0, 3, 0, 1, 0, true, 0x0123456789abcdefull};
  r.final_hash = 42;
  return r;
}

// Expects parse to refuse the bytes and hands back the error it set.
std::string parse_error(const std::vector<uint8_t>& bytes) {
  Recording out;
  std::string error;
  EXPECT_FALSE(parse(bytes.data(), bytes.size(), out, error));
  return error;
}

// Offsets into sample()'s bytes: the header is 4 + 2 + 1 + 10 + 4 = 21 bytes, an event 22.
constexpr size_t HEADER = 21, EVENT = 22, FRAME = 9;

}  // namespace

TEST(Recording, EncodedRecordingParsesBackToTheSameData) {
  const Recording r = sample();
  const std::vector<uint8_t> bytes = encode(r);
  Recording out;
  std::string error;
  ASSERT_TRUE(parse(bytes.data(), bytes.size(), out, error)) << error;
  EXPECT_EQ(out.program, "gloopspire");
  EXPECT_EQ(out.seed, 0xdeadbeefu);
  EXPECT_EQ(out.final_hash, 42u);
  ASSERT_EQ(out.frames.size(), 3u);
  EXPECT_EQ(out.frames[1].dt, 0.5);
  EXPECT_EQ(out.frames[0].event_count, 2u);
  EXPECT_EQ(out.frames[1].first_event, 2u);
  EXPECT_EQ(out.events[1].v[3], -3);
  EXPECT_EQ(out.events[1].v[4], 2);
  ASSERT_EQ(out.frames[1].reading_count, 1u);
  EXPECT_EQ(out.readings[0].channel, 5);
  EXPECT_EQ(out.reading_bytes, r.reading_bytes);
  EXPECT_TRUE(out.frames[2].has_hash);
  EXPECT_EQ(out.frames[2].hash, 0x0123456789abcdefull);
  // Encoding what was parsed must give the same bytes, so parse drops or alters nothing that
  // encode writes.
  EXPECT_EQ(encode(out), bytes);
}

TEST(Recording, WriterWritesWhatEncodeDoes) {
  const std::string path = testing::TempDir() + "writer.rec";
  const Recording r = sample();
  Writer w;
  // Each frame is written as its events, then frame with dt, then its readings and hash, then
  // frame_done to complete it.
  ASSERT_TRUE(w.open(path.c_str(), r.program, r.seed));
  for (size_t i = 0; i < r.frames.size(); ++i) {
    const Frame& f = r.frames[i];
    for (uint32_t e = 0; e < f.event_count; ++e) w.event(r.events[f.first_event + e]);
    w.frame(f.dt);
    if (f.reading_count) w.reading(5, r.reading_bytes.data(), 3);
    // Frames are numbered from 1, so the hash after the third frame names 3, as the parser
    // requires.
    if (f.has_hash) w.hash(static_cast<uint32_t>(i + 1), f.hash);
    w.frame_done();
  }
  // A frame cut short, as by an exit in its middle: left out, so the file is whole and replays.
  w.event({MOTION, {1, 2, 0, 0, 0}});
  w.frame(0.5);
  w.reading(5, r.reading_bytes.data(), 3);
  // close takes the frame count and final hash for the end record.
  ASSERT_TRUE(w.close(3, 42));
  Recording out;
  std::string error;
  ASSERT_TRUE(load(path.c_str(), out, error)) << error;
  EXPECT_EQ(encode(out), encode(r));
  // The MOTION event of the unfinished frame is dropped along with it.
  EXPECT_EQ(out.events.size(), 3u);
}

// Every cut of a valid file is refused as truncated: the end record is what says it is whole.
TEST(Recording, EveryTruncationIsRefused) {
  const std::vector<uint8_t> bytes = encode(sample());
  for (size_t size = 0; size < bytes.size(); ++size) {
    Recording out;
    std::string error;
    ASSERT_FALSE(parse(bytes.data(), size, out, error)) << size;
    // Below four bytes the magic cannot be checked, so only the failure, not the message, is
    // asserted.
    if (size >= 4) {
      EXPECT_EQ(error, "truncated") << size;
    }
  }
}

TEST(Recording, DamagedFilesAreRefusedWithTheirReason) {
  const std::vector<uint8_t> good = encode(sample());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    size_t at;                     // byte to overwrite
    std::vector<uint8_t> bytes;    // written there
    const char* error;             // start of the message
  };
  auto f64 = [](double v) {
    std::vector<uint8_t> b(8);
    std::memcpy(b.data(), &v, 8);
    return b;
  };
  // Offset of the first frame record, after two events of 22 bytes each.
  const size_t first_frame = HEADER + 2 * EVENT;
  // Errors report where the damaged record or field starts, not the byte changed: a mouse state at
  // 49 is reported at 43, the second event's start, a step at 66 at 65, its record's tag, and a
  // control character at 8 at 7, where the name begins after its length byte. The version is
  // little-endian, so {2, 0} reads as 2.
  const std::vector<Case> cases = {
      {"other magic", 0, {'P', 'N', 'G', ' '}, "not a recording"},
      {"newer version", 4, {2, 0}, "made by format version 2, this build reads version 1"},
      {"empty name", 6, {0}, "damaged at byte 6: bad program name"},
      {"long name", 6, {33}, "damaged at byte 6: bad program name"},
      {"control character in name", 8, {1}, "damaged at byte 7: bad program name"},
      {"unknown record", HEADER, {'X'}, "damaged at byte 21: unknown record"},
      {"unknown event kind", HEADER + 1, {EVENT_KIND_END}, "damaged at byte 21: bad input event"},
      {"mouse state 7", HEADER + EVENT + 2 + 4, {7}, "damaged at byte 43: bad input event"},
      {"negative step", first_frame + 1, f64(-0.1), "damaged at byte 65: bad time step"},
      {"not a number step", first_frame + 1, f64(nan), "damaged at byte 65: bad time step"},
      {"step of two hours", first_frame + 1, f64(7200.0), "damaged at byte 65: bad time step"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + c.at);
    // rfind at 0 checks that the message starts with the expected text.
    EXPECT_EQ(parse_error(bytes).rfind(c.error, 0), 0u) << c.name << ": " << parse_error(bytes);
  }
}

TEST(Recording, RecordsOutOfPlaceAreRefused) {
  Recording r = sample();
  r.frames[2].has_hash = false;
  const std::vector<uint8_t> base = encode(r);
  // Without frame 2's hash the file is 21 + 3 · 22 + 3 · 9 + 7 for the reading + 13 = 134 bytes,
  // so the end record starts at 121, where insertions go.
  const size_t end = base.size() - 13;  // the end record: tag, u32 count, u64 hash
  auto with = [&](size_t at, std::vector<uint8_t> insert) {
    std::vector<uint8_t> bytes = base;
    bytes.insert(bytes.begin() + at, insert.begin(), insert.end());
    return parse_error(bytes);
  };
  // A hash must name the frame it follows (3 here) and come once.
  EXPECT_EQ(with(end, {'H', 2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}), "damaged at byte 121: hash out of place");
  // The first hash for frame 3 is accepted and fills bytes 121 to 133, so the duplicate is
  // reported at 134.
  EXPECT_EQ(with(end, {'H', 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 'H', 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}),
            "damaged at byte 134: hash out of place");
  // A reading before any frame, or after the next frame's events began.
  EXPECT_EQ(with(HEADER, {'R', 0, 0, 0}), "damaged at byte 21: reading outside a frame");
  // Offset 96 lies after frame 0's record and frame 1's event, before frame 1's record, so the
  // reading follows events that began the next frame.
  EXPECT_EQ(with(HEADER + 2 * EVENT + FRAME + EVENT, {'R', 0, 0, 0}),
            "damaged at byte 96: reading outside a frame");
  // A reading larger than any program writes is refused before its bytes are read.
  EXPECT_EQ(with(end, {'R', 0, 0xff, 0xff}), "damaged at byte 121: reading too large");
  // The end record: its frame count, and nothing after it.
  std::vector<uint8_t> count = base;
  // Sets the low byte of the end record's frame count to 4 while only 3 frames precede it.
  count[end + 1] = 4;
  EXPECT_EQ(parse_error(count), "damaged at byte 121: frame count does not match");
  std::vector<uint8_t> trailing = base;
  trailing.push_back('F');
  EXPECT_EQ(parse_error(trailing), "damaged at byte 134: data after the end");
}

// A missing path and a folder both fail with the same message.
TEST(Recording, MissingFileAndForeignFileAreRefused) {
  Recording out;
  std::string error;
  EXPECT_FALSE(load("/nonexistent/x.rec", out, error));
  EXPECT_EQ(error, "cannot read the file");
  EXPECT_FALSE(load("/", out, error));  // a folder
  EXPECT_EQ(error, "cannot read the file");
}

// open refuses an empty name, one longer than PROGRAM_NAME_MAX, and a path that cannot be created.
TEST(Recording, WriterRefusesNamesTheFormatCannotHold) {
  Writer w;
  const std::string path = testing::TempDir() + "names.rec";
  EXPECT_FALSE(w.open(path.c_str(), "", 1));
  EXPECT_FALSE(w.open(path.c_str(), std::string(PROGRAM_NAME_MAX + 1, 'a'), 1));
  EXPECT_FALSE(w.open("/nonexistent/folder/x.rec", "gloopspire", 1));
}

namespace {

// Builds a writable argv ending in a null pointer, as main receives it; kept reads back the first
// argc entries after parse_session_options has moved them.
struct Args {
  explicit Args(std::vector<std::string> a) : strings(std::move(a)) {
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    argc = static_cast<int>(strings.size());
  }
  std::vector<std::string> kept() const { return {pointers.begin(), pointers.begin() + argc}; }
  std::vector<std::string> strings;
  std::vector<char*> pointers;
  int argc = 0;
};

}  // namespace

TEST(SessionOptions, KnownOptionsAreTakenAndTheOthersLeftInOrder) {
  const std::string cwd = std::filesystem::current_path().string();
  Args a({"./game", "--sensitivity", "2", "--record", "out.rec", "--fast", "--shot", "12:shots/a.png",
          "--shot", "3:/tmp/b.png", "--cues", "../c.txt", "-x"});
  SessionOptions o;
  std::string error;
  ASSERT_TRUE(parse_session_options(a.argc, a.pointers.data(), o, error)) << error;
  EXPECT_EQ(a.kept(), (std::vector<std::string>{"./game", "--sensitivity", "2", "-x"}));
  EXPECT_EQ(a.pointers[a.argc], nullptr);
  EXPECT_EQ(o.record, cwd + "/out.rec");
  EXPECT_TRUE(o.replay.empty());
  EXPECT_TRUE(o.fast);
  ASSERT_EQ(o.shots.size(), 2u);
  EXPECT_EQ(o.shots[0].frame, 12);
  EXPECT_EQ(o.shots[0].path, cwd + "/shots/a.png");
  EXPECT_EQ(o.shots[1].path, "/tmp/b.png");
  EXPECT_EQ(o.cues, std::filesystem::path(cwd).parent_path().string() + "/c.txt");
  EXPECT_FALSE(o.shots_only);

  // The same options object is reused; --shots-only is accepted alongside --replay.
  Args b({"./game", "--shots-only", "--replay", "in.rec"});
  ASSERT_TRUE(parse_session_options(b.argc, b.pointers.data(), o, error)) << error;
  EXPECT_EQ(b.argc, 1);
  EXPECT_TRUE(o.shots_only);
}

TEST(SessionOptions, MalformedOptionsAreRefusedAndArgvKept) {
  // Refused: a missing or empty path, a shot without a frame, with frame 0 or a negative one, or
  // without a path, record with replay, and shots-only without replay or with record; each failure
  // leaves argv as it was.
  const std::vector<std::vector<std::string>> bad = {
      {"g", "--record"},          {"g", "--replay", ""},          {"g", "--shot", "x.png"},
      {"g", "--shot", "0:x.png"}, {"g", "--shot", "5:"},          {"g", "--shot", "-1:x.png"},
      {"g", "--record", "a", "--replay", "b"}, {"g", "--shots-only"},
      {"g", "--record", "a", "--shots-only"},
  };
  for (const auto& args : bad) {
    Args a(args);
    SessionOptions o;
    std::string error;
    EXPECT_FALSE(parse_session_options(a.argc, a.pointers.data(), o, error)) << args[1];
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(a.kept(), args);
  }
}

TEST(SessionOptions, NoOptionsLeaveTheCommandLineAlone) {
  Args a({"./game"});
  SessionOptions o;
  std::string error;
  ASSERT_TRUE(parse_session_options(a.argc, a.pointers.data(), o, error));
  EXPECT_EQ(a.argc, 1);
  EXPECT_TRUE(o.record.empty() && o.replay.empty() && o.shots.empty() && o.cues.empty() && !o.fast);
}
