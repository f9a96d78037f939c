// Writes the recording fuzzer's seed corpus: an empty session, a short one with every event kind,
// and one with microphone-sized readings and state hashes.
#include <cstdio>
#include <fstream>
#include <string>

#include "recording.h"
#include "seed_folder.h"

namespace {

using namespace recording;

// The result is the stream state after the write.
bool write(const std::string& path, const Recording& r) {
  const std::vector<uint8_t> bytes = encode(r);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// One frame per event kind, each pointing at the event just pushed, so first_event always equals
// the running event count that recording_fuzz checks.
Recording every_event() {
  Recording r;
  r.program = "gloopspire";
  r.seed = 1765700000;
  for (int kind = MOTION; kind < EVENT_KIND_END; ++kind) {
    Event e;
    e.kind = static_cast<EventKind>(kind);
    // Mouse events get values 0 and 1; every other kind gets 'w' and 300.
    e.v[0] = kind == MOUSE ? 0 : 'w';
    e.v[1] = kind == MOUSE ? 1 : 300;
    e.v[2] = 400;
    r.events.push_back(e);
    Frame f;
    f.dt = 0.016 * kind;
    f.first_event = static_cast<uint32_t>(r.events.size() - 1);
    f.event_count = 1;
    r.frames.push_back(f);
  }
  r.final_hash = 0x1234;
  return r;
}

Recording with_readings() {
  Recording r;
  r.program = "puffquake";
  r.seed = 7;
  for (uint32_t i = 0; i < 3; ++i) {
    Frame f;
    f.dt = 1.0 / 60;
    f.first_reading = i;
    f.reading_count = 1;
    f.has_hash = true;
    f.hash = 0xabcdef00u + i;
    r.frames.push_back(f);
    // Each reading's offset is the current end of reading_bytes, giving 0, 64 and 128. The resize
    // below fills those 64 bytes with the frame index.
    r.readings.push_back({0, static_cast<uint32_t>(r.reading_bytes.size()), 64});
    r.reading_bytes.resize(r.reading_bytes.size() + 64, static_cast<uint8_t>(i));
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = seed_folder(argc, argv);
  if (dir.empty()) return 2;
  Recording empty;
  // A program name is still set, because recording_fuzz requires every parsed recording to have a
  // non-empty one.
  empty.program = "petalrise";
  bool ok = write(dir + "/empty.rec", empty);
  // Each write is evaluated before && ok, so all three files are attempted.
  ok = write(dir + "/every_event.rec", every_event()) && ok;
  ok = write(dir + "/readings_and_hashes.rec", with_readings()) && ok;
  if (!ok) std::fprintf(stderr, "cannot write the seeds into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
