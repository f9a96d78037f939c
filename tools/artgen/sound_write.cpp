// Encodes sounds with libsndfile through its virtual I/O, straight into a byte vector.
#include "sound_write.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace artgen {

namespace {

// The whole encoded file lives in `bytes`, and `pos` is the shared cursor that the seek, read,
// write and tell callbacks below all move. The encoder may seek back to patch a header, so `pos`
// can sit anywhere, including past the end.
struct MemoryFile {
  std::vector<uint8_t> bytes;
  sf_count_t pos = 0;
};

sf_count_t mem_length(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t mem_seek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  // SEEK_END counts from the current size. A result below zero is clamped to 0, so seeking by −10
  // from `pos` 4 lands on 0. A position past the end is allowed, and the next write fills the gap.
  sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? f->pos : static_cast<sf_count_t>(f->bytes.size());
  f->pos = std::max<sf_count_t>(0, base + offset);
  return f->pos;
}

sf_count_t mem_read(void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
  // Reads stop at the end of the data. With 100 bytes, `pos` 90 and `count` 20, 10 bytes are
  // returned. If `pos` is already past the end, n clamps to 0.
  sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - f->pos));
  if (n > 0) std::memcpy(ptr, f->bytes.data() + f->pos, static_cast<size_t>(n));
  f->pos += n;
  return n;
}

sf_count_t mem_write(const void* ptr, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  size_t end = static_cast<size_t>(f->pos + count);
  // Growing the vector zero-fills any gap left by a seek past the end, then the write overwrites
  // or appends.
  if (end > f->bytes.size()) f->bytes.resize(end);
  std::memcpy(f->bytes.data() + f->pos, ptr, static_cast<size_t>(count));
  f->pos += count;
  return count;
}

sf_count_t mem_tell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

uint32_t ogg_crc(const uint8_t* data, size_t n) {
  // CRC-32 with polynomial 0x04C11DB7, no reflection, zero start, no final inversion.
  static uint32_t table[256] = {};
  // The table is built on the first call only, detected by a still-zero entry 1.
  if (table[1] == 0)
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      table[i] = r;
    }
  uint32_t crc = 0;
  // Bytes are processed most significant bit first, one table lookup per byte.
  for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
  return crc;
}

void put_le32(uint8_t* p, uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> (8 * k));
}

}  // namespace

bool sound_format_for(const std::string& path, SoundFormat* format) {
  auto ends = [&](const char* ext) {
    size_t n = std::strlen(ext);
    // Matching is a case-sensitive suffix test, so "a.WAV" is rejected. A path shorter than the
    // extension also fails instead of underflowing.
    return path.size() >= n && path.compare(path.size() - n, n, ext) == 0;
  };
  if (ends(".wav")) *format = SoundFormat::Wav;
  else if (ends(".ogg")) *format = SoundFormat::Ogg;
  else if (ends(".mp3")) *format = SoundFormat::Mp3;
  else return false;
  return true;
}

void fix_ogg_serial(std::vector<uint8_t>& ogg, uint32_t serial) {
  const size_t HEADER = 27;
  size_t at = 0;
  // Walks Ogg pages one by one and stops at the first spot without the "OggS" capture pattern. It
  // also stops at a page whose 27-byte header, segment table or body would run past the buffer.
  while (at + HEADER <= ogg.size() && std::memcmp(&ogg[at], "OggS", 4) == 0) {
    size_t segments = ogg[at + 26];
    if (at + HEADER + segments > ogg.size()) return;
    size_t body = 0;
    // The body length is the sum of the lacing values. For example, segments 255 and 10 give a
    // body of 265, so the page is 27 + 2 + 265 = 294 bytes.
    for (size_t s = 0; s < segments; ++s) body += ogg[at + HEADER + s];
    size_t page = HEADER + segments + body;
    if (at + page > ogg.size()) return;
    put_le32(&ogg[at + 14], serial);
    // The serial is at offset 14 and the checksum at offset 22. The checksum field must be zero
    // while the page's CRC is computed, and the result is then stored there.
    put_le32(&ogg[at + 22], 0);
    put_le32(&ogg[at + 22], ogg_crc(&ogg[at], page));
    at += page;
  }
}

std::vector<uint8_t> encode_sound(const Sound& sound, SoundFormat format) {
  SF_INFO info{};
  info.samplerate = sound.rate;
  info.channels = sound.channels;
  // Any format other than Wav or Ogg selects MP3 layer III.
  info.format = format == SoundFormat::Wav   ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16)
                : format == SoundFormat::Ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS)
                                             : (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
  SF_VIRTUAL_IO io{mem_length, mem_seek, mem_read, mem_write, mem_tell};
  MemoryFile file;
  // `file` must outlive `sf`, because every callback writes into it through the user pointer.
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (!sf) return {};
  if (format != SoundFormat::Wav) {
    // High quality (0 = best, 1 = smallest); the music carries the most detail.
    double level = 0.35;
    sf_command(sf, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  }
  if (format == SoundFormat::Wav) {
    // Rounding, not truncation, when converting floats to 16 bits.
    sf_command(sf, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
  }
  // Samples are interleaved, so frames are the sample count divided by channels. For example,
  // 88200 stereo samples make 44100 frames.
  sf_count_t frames = static_cast<sf_count_t>(sound.samples.size() / sound.channels);
  sf_count_t written = sf_writef_float(sf, sound.samples.data(), frames);
  // The file is closed before its bytes are used, since closing is when the encoder flushes its
  // last data into `file`.
  sf_close(sf);
  // A short write counts as failure and yields an empty vector even though some bytes were
  // produced.
  if (written != frames) return {};
  if (format == SoundFormat::Ogg) fix_ogg_serial(file.bytes, 0x47656E41u);
  return std::move(file.bytes);
}

}  // namespace artgen
