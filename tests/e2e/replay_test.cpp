// Recorded sessions end to end: a session recorded by hand under Xvfb (real X input) replays to
// the same final hash, paced and unpaced, with the same frame pictures; the kept recording of each
// program replays to the hash it was recorded with; bad recordings end with one line and status 2,
// and a recording whose state no longer matches stops at the frame where it differs (status 3).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "harness.h"
#include "png_image.h"
#include "recording.h"
#include "replay_check.h"
#include "replay_session.h"

namespace {

constexpr double SHOW_TIMEOUT_S = 60.0;
constexpr double REPLAY_TIMEOUT_S = 300.0;  // a sanitizer build replays slowly
constexpr int FRAMES_TO_LOOK_AFTER = 10;     // frames a replay has played before its window is looked at

const char* const PROGRAMS[] = {"gloopspire", "coilspire", "primordia", "bellyburst",
                                "shovehall",  "puffquake", "petalrise"};

std::string kept(const std::string& program) { return std::string(RECORDINGS_DIR) + "/" + program + ".rec"; }

std::string hash_line(uint64_t hash) {
  char line[40];
  std::snprintf(line, sizeof line, "state hash %016llx", static_cast<unsigned long long>(hash));
  return line;
}

// The printed final hash, or "" when there is none.
std::string printed_hash(const std::string& out) {
  const size_t at = out.rfind("state hash ");
  return at == std::string::npos ? "" : out.substr(at, 27);
}

// A file beside the screenshots (the folder shot_path creates).
std::string scratch(const std::string& name) {
  return (std::filesystem::path(e2e::shot_path("replay")).parent_path() / ("replay_" + name)).string();
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The first `frames` frames of `rec`, ending on the hash stored with the last of them.
recording::Recording first_frames(recording::Recording rec, size_t frames) {
  rec.frames.resize(frames);
  rec.final_hash = rec.frames.back().hash;
  return rec;
}

struct Replayed {
  e2e::ExitStatus status;
  std::string out, err;
};

Replayed replay(const e2e::Xvfb& x, const std::string& program, const std::string& label,
                std::vector<std::string> args, std::vector<std::pair<std::string, std::string>> env = {}) {
  e2e::RunOptions options;
  options.args = std::move(args);
  options.env = std::move(env);
  e2e::ProgramRun run(x, program, label, options);
  Replayed r;
  EXPECT_TRUE(run.started()) << run.error();
  const std::optional<e2e::ExitStatus> status = run.wait_exit(REPLAY_TIMEOUT_S);
  EXPECT_TRUE(status.has_value()) << label << " did not end";
  if (status) r.status = *status;
  r.out = run.stdout_text();
  r.err = run.stderr_text();
  return r;
}

class KeptRecording : public ::testing::TestWithParam<const char*> {};

}  // namespace

// Each program's kept session replays unpaced to the final hash stored in it (and to every hash
// stored on the way), drawing only the frame it shoots. Drawing every frame plays the same game to
// the same picture: the session's stretch up to its first stored hash (past the clicks that begin
// play), drawn in full, ends on that hash and on the picture the whole replay shot there. (petalrise
// draws every frame, each over the last, whatever the option says: nothing to compare.)
TEST_P(KeptRecording, ReplaysToItsRecordedHash) {
  const std::string program = GetParam();
  recording::Recording rec;
  std::string error;
  ASSERT_TRUE(recording::load(kept(program).c_str(), rec, error)) << error;
  const size_t hashed = static_cast<size_t>(recording::HASH_INTERVAL);
  ASSERT_GT(rec.frames.size(), hashed);
  ASSERT_TRUE(rec.frames[hashed - 1].has_hash);
  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  const std::string shot = std::to_string(hashed) + ":";
  const Replayed whole = replay(x, program, program + "_kept",
                                {"--replay", kept(program), "--fast", "--shots-only", "--shot",
                                 shot + scratch(program + "_only.png")});
  EXPECT_TRUE(whole.status.exited && whole.status.code == 0) << e2e::to_string(whole.status) << "\n" << whole.err;
  EXPECT_EQ(printed_hash(whole.out), hash_line(rec.final_hash)) << whole.err;
  if (program == "petalrise") return;

  const std::vector<int> releases = e2e::event_frames(rec, e2e::left_release);
  ASSERT_GE(std::count_if(releases.begin(), releases.end(), [](int f) { return f < recording::HASH_INTERVAL; }), 2)
      << "the stretch drawn in full ends before the clicks that begin play";
  const std::string stretch = scratch(program + "_stretch.rec");
  write_bytes(stretch, recording::encode(first_frames(rec, hashed)));
  const Replayed drawn = replay(x, program, program + "_kept_drawn",
                                {"--replay", stretch, "--fast", "--shot", shot + scratch(program + "_all.png")});
  EXPECT_TRUE(drawn.status.exited && drawn.status.code == 0) << e2e::to_string(drawn.status) << "\n" << drawn.err;
  EXPECT_EQ(printed_hash(drawn.out), hash_line(rec.frames[hashed - 1].hash)) << drawn.err;
  const e2e::Capture all_drawn = e2e::read_png_capture(scratch(program + "_all.png"));
  ASSERT_FALSE(all_drawn.empty());
  EXPECT_EQ(e2e::difference(all_drawn, e2e::read_png_capture(scratch(program + "_only.png")), 0), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Programs, KeptRecording, ::testing::ValuesIn(PROGRAMS),
                         [](const auto& info) { return std::string(info.param); });

// --shots-only: a replayed frame that is not shot is not shown (the window stays black), whether
// the shell draws it or the game's own display callback does (shovehall). Paced, so that the
// window is looked at while the replay runs, a few frames in (each of them drawn and shown would
// show the title).
TEST(Replay, ShotsOnlyShowsNoFrameThatIsNotShot) {
  const std::pair<const char*, const char*> programs[] = {{"gloopspire", "Gloopspire!"}, {"shovehall", "Shove Hall"}};
  for (const auto& [program, title] : programs) {
    const std::string cues = e2e::live_cue_path();
    e2e::RunOptions options;
    options.args = {"--replay", kept(program), "--shots-only", "--cues", cues};
    e2e::Session s(program, title, options, SHOW_TIMEOUT_S);
    ASSERT_TRUE(s.ready()) << s.failure();
    ASSERT_TRUE(e2e::wait_for_frame(cues, FRAMES_TO_LOOK_AFTER)) << program;
    const e2e::Capture shown = s.window().capture();
    s.save(shown, program);
    ASSERT_FALSE(shown.empty()) << program;
    EXPECT_GT(shown.fraction_near({0, 0, 0}, 6), 0.99) << program << " showed a frame nobody asked for";
    EXPECT_TRUE(s.program().alive()) << program << ": " << s.program().stderr_text();
  }
}

// Recorded by hand with real X input; the frame count is the program's own, so the test waits on
// pictures, never on a number of seconds of play.
TEST(Replay, HandRecordedSessionReplaysToTheSameHashAndPictures) {
  const std::string rec = scratch("hand.rec");
  std::filesystem::remove(rec);
  e2e::RunOptions options;
  options.args = {"--record", rec};
  e2e::Session s("gloopspire", "Gloopspire!", options, SHOW_TIMEOUT_S);
  ASSERT_TRUE(s.ready()) << s.failure();
  const e2e::Window& w = s.window();
  e2e::Capture before = w.wait_for_stable();
  w.click_at(400, 400);
  before = w.wait_for_change(before);
  w.click_at(400, 400);
  before = w.wait_for_change(before);
  // Grab near the foot of the tower and drag up; let the tower swing for a few pictures.
  w.move_to(400, 760);
  w.press(1);
  w.move_to(430, 600);
  before = w.wait_for_change(before);
  w.move_to(420, 420);
  w.release(1);
  for (int i = 0; i < 3; ++i) before = w.wait_for_change(before);
  s.program().stop();
  ASSERT_TRUE(s.program().exit_status().has_value());
  EXPECT_EQ(s.program().exit_status()->code, 0) << s.program().stderr_text();
  const std::string recorded = printed_hash(s.program().stdout_text());
  ASSERT_FALSE(recorded.empty()) << s.program().stdout_text();

  recording::Recording parsed;
  std::string error;
  ASSERT_TRUE(recording::load(rec.c_str(), parsed, error)) << error;
  ASSERT_GE(parsed.frames.size(), 5u);
  EXPECT_EQ(hash_line(parsed.final_hash), recorded);
  const int shot_frame = static_cast<int>(parsed.frames.size()) - 1;
  const std::string shot_arg = std::to_string(shot_frame) + ":";

  const Replayed fast = replay(s.server(), "gloopspire", "hand_fast",
                               {"--replay", rec, "--fast", "--shot", shot_arg + scratch("fast.png")});
  const Replayed paced =
      replay(s.server(), "gloopspire", "hand_paced", {"--replay", rec, "--shot", shot_arg + scratch("paced.png")});
  EXPECT_EQ(fast.status.code, 0) << fast.err;
  EXPECT_EQ(printed_hash(fast.out), recorded);
  EXPECT_EQ(printed_hash(paced.out), recorded);

  const PngImage a = read_png_file(scratch("fast.png").c_str());
  const PngImage b = read_png_file(scratch("paced.png").c_str());
  ASSERT_EQ(a.width, 800);
  ASSERT_EQ(a.height, 800);
  EXPECT_TRUE(a.pixels == b.pixels) << "the same frame drawn twice differs";
}

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cue log and the pictures of a replay are the same with a sound device and without one,
// paced and unpaced. A short session on a small screen (the title, a click, a little play): the
// paced replay lasts as long as the session did, and petalrise draws every frame.
TEST(Replay, CuesAndPicturesDoNotDependOnTheSoundDeviceOrTheSpeed) {
  const std::string rec = e2e::kept_recording("petalrise-title");
  const recording::Recording parsed = e2e::load_recording(rec);
  ASSERT_GT(parsed.frames.size(), 20u) << "re-record with tools/record-sessions petalrise-title";
  // The last frame, in play: the vine and the rain over the sky.
  const std::string shot = std::to_string(parsed.frames.size()) + ":";
  const e2e::Size screen = e2e::recorded_window(parsed);
  e2e::Xvfb x(screen.w, screen.h);
  ASSERT_TRUE(x.running()) << x.error();
  const Replayed with_sound = replay(x, "petalrise", "cues_disk",
                                     {"--replay", rec, "--cues", scratch("disk.cues"), "--shot",
                                      shot + scratch("disk.png")});
  const Replayed silent = replay(x, "petalrise", "cues_dummy",
                                 {"--replay", rec, "--fast", "--cues", scratch("dummy.cues"), "--shot",
                                  shot + scratch("dummy.png")},
                                 {{"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_EQ(with_sound.status.code, 0) << with_sound.err;
  EXPECT_EQ(silent.status.code, 0) << silent.err;
  EXPECT_EQ(printed_hash(with_sound.out), hash_line(parsed.final_hash));
  EXPECT_EQ(printed_hash(with_sound.out), printed_hash(silent.out));
  const std::string cues = read_text(scratch("disk.cues"));
  EXPECT_EQ(cues, read_text(scratch("dummy.cues")));
  // The first frame starts the music at half volume; every frame has its line.
  const std::string first = e2e::cue_line(cues, 1);
  EXPECT_NE(first.find("music ./res/audio/EL_GIRADOR_SOLAR_loop.ogg 0.50"), std::string::npos) << cues.substr(0, 400);
  EXPECT_EQ(static_cast<size_t>(std::count(cues.begin(), cues.end(), '\n')), parsed.frames.size());
  const PngImage a = read_png_file(scratch("disk.png").c_str());
  const PngImage b = read_png_file(scratch("dummy.png").c_str());
  ASSERT_FALSE(a.empty());
  EXPECT_TRUE(a.pixels == b.pixels);
}

TEST(Replay, BadRecordingsEndWithOneLine) {
  recording::Recording good;
  std::string error;
  ASSERT_TRUE(recording::load(kept("gloopspire").c_str(), good, error)) << error;
  ASSERT_TRUE(good.frames[59].has_hash);
  const std::vector<uint8_t> bytes = recording::encode(good);

  write_bytes(scratch("cut.rec"), {bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)});
  std::vector<uint8_t> junk = bytes;
  junk[21] = 'X';  // the first record's tag, right after the 21 bytes of the header
  write_bytes(scratch("junk.rec"), junk);
  recording::Recording changed = good;
  changed.frames[59].hash ^= 1;  // as if the rules had changed since the recording
  write_bytes(scratch("changed.rec"), recording::encode(changed));

  struct Case {
    std::string program, file;
    int code;
    std::string line;  // the end of the one line on standard error
  };
  const std::vector<Case> cases = {
      {"gloopspire", scratch("missing.rec"), 2, "missing.rec: cannot read the file"},
      {"gloopspire", scratch("cut.rec"), 2, "cut.rec: truncated"},
      {"gloopspire", scratch("junk.rec"), 2, "junk.rec: damaged at byte 21: unknown record"},
      {"coilspire", kept("gloopspire"), 2, "gloopspire.rec: it is a recording of gloopspire"},
      {"gloopspire", scratch("changed.rec"), 3, "replay diverged at frame 60"},
  };
  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  for (const Case& c : cases) {
    const Replayed r = replay(x, c.program, "bad_" + std::filesystem::path(c.file).stem().string(),
                              {"--replay", c.file, "--fast"});
    EXPECT_TRUE(r.status.exited) << c.file << ": " << e2e::to_string(r.status);
    EXPECT_EQ(r.status.code, c.code) << c.file << "\n" << r.err;
    // Only the one line of ours (the sound layer may add its own lines about a missing device).
    const size_t at = r.err.find(c.line + "\n");
    EXPECT_NE(at, std::string::npos) << c.file << ": " << r.err;
    EXPECT_EQ(printed_hash(r.out), "") << c.file;
  }

  // A picture that cannot be written fails the replay instead of passing without it.
  const std::string nowhere = scratch("no such folder/shot.png");
  const Replayed r = replay(x, "gloopspire", "bad_shot", {"--replay", kept("gloopspire"), "--fast", "--shot", "5:" + nowhere});
  EXPECT_TRUE(r.status.exited && r.status.code == EXIT_SHOT_FAILED) << e2e::to_string(r.status) << "\n" << r.err;
  EXPECT_NE(r.err.find("cannot write the picture " + nowhere + ": "), std::string::npos) << r.err;
  EXPECT_EQ(printed_hash(r.out), "");
}
