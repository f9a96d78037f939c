// libFuzzer entry for the recording parser. Besides the sanitizers' checks it asserts what a parsed
// recording promises: every frame's events and readings lie inside their lists, and encoding it
// gives bytes that parse back to the same recording.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "recording.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  recording::Recording r;
  std::string error;
  if (!recording::parse(data, size, r, error)) {
    check(!error.empty());
    return 0;
  }
  check(!r.program.empty() && r.program.size() <= recording::PROGRAM_NAME_MAX);
  size_t events = 0, readings = 0;
  for (const recording::Frame& f : r.frames) {
    check(f.first_event == events && f.first_reading == readings);
    events += f.event_count;
    readings += f.reading_count;
    check(f.dt >= 0.0 && f.dt <= recording::STEP_MAX);
  }
  check(events == r.events.size() && readings == r.readings.size());
  for (const recording::Reading& rd : r.readings) {
    check(rd.size <= recording::READING_MAX && rd.offset + rd.size <= r.reading_bytes.size());
  }

  const std::vector<uint8_t> bytes = recording::encode(r);
  check(bytes.size() <= size);  // only events after the last frame are dropped
  recording::Recording again;
  check(recording::parse(bytes.data(), bytes.size(), again, error));
  check(recording::encode(again) == bytes);
  return 0;
}
