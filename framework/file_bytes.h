// Reading a whole file into memory in one go, for the decoders that work on byte buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Files larger than this are refused rather than read: no picture or sound of ours comes near it.
constexpr size_t FILE_BYTES_MAX = size_t{256} << 20;

// The bytes of the file at `path`; false (and `out` empty) when it is missing, unreadable, not a
// regular file or larger than `max_size`.
bool read_file_bytes(const char* path, std::vector<uint8_t>& out, size_t max_size = FILE_BYTES_MAX);
