// Sound files through libsndfile: 16-bit WAV, Ogg Vorbis and MP3, encoded in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "synth.h"

namespace artgen {

enum class SoundFormat { Wav, Ogg, Mp3 };

// The format a file name asks for (by its extension); false when it names none of them.
bool sound_format_for(const std::string& path, SoundFormat* format);
// The encoded file; empty on failure. The same sound always gives the same bytes.
std::vector<uint8_t> encode_sound(const Sound& sound, SoundFormat format);

// libsndfile gives every Ogg stream a random serial number; this sets a fixed one and
// recomputes each page's checksum so the file is the same on every run.
void fix_ogg_serial(std::vector<uint8_t>& ogg, uint32_t serial);

}  // namespace artgen
