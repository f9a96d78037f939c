// libFuzzer entry for loading a byte range of a sound file (the offset and length that the
// BASS and FSOUND loads pass on). The input is an (offset, length) pair, 32 bits each, then the
// file's bytes, written to a scratch file. A range that starts inside the file must decode
// exactly as the same bytes from memory (a length of 0 or past the end means up to the end);
// one that starts at or past the end opens nothing.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "audio_decode.h"

namespace {

constexpr int RATE = 44100;
constexpr double MAX_SECONDS = 1.0;

void check(bool ok) {
  if (!ok) std::abort();
}

uint32_t read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// One scratch file per process, removed when the process ends.
struct ScratchFile {
  std::string path;
  ScratchFile() {
    const char* dir = std::getenv("TMPDIR");
    path = std::string(dir && *dir ? dir : "/tmp") + "/range_fuzz." + std::to_string(getpid()) + ".snd";
  }
  ~ScratchFile() { unlink(path.c_str()); }
};

const std::string& scratch_path() {
  static ScratchFile scratch;
  return scratch.path;
}

DecodedAudio decode(std::unique_ptr<AudioDecoder> decoder) {
  return decoder ? decode_all(*decoder, 2, MAX_SECONDS) : DecodedAudio{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const uint8_t* file = data + 8;
  const size_t file_size = size - 8;
  // Offsets and lengths a little past the end are the interesting ones.
  const uint64_t offset = read32(data) % (file_size + 17);
  const uint64_t length = read32(data + 4) % (file_size + 17);
  {
    std::ofstream out(scratch_path(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file), static_cast<std::streamsize>(file_size));
    check(static_cast<bool>(out));
  }
  auto ranged = AudioDecoder::open_file_range(scratch_path(), offset, length, RATE);
  if (offset == 0 && length == 0) {
    const DecodedAudio whole = decode(std::move(ranged));
    for (float v : whole.samples) check(v >= -1.0f && v <= 1.0f);
    return 0;
  }
  if (offset >= file_size) {
    check(ranged == nullptr);
    return 0;
  }
  const size_t count = length == 0 ? file_size - offset : std::min<uint64_t>(length, file_size - offset);
  const DecodedAudio from_file = decode(std::move(ranged));
  const DecodedAudio from_memory = decode(AudioDecoder::open_memory(file + offset, count, RATE));
  check(from_file.samples == from_memory.samples);
  for (float v : from_file.samples) check(v >= -1.0f && v <= 1.0f);
  return 0;
}
