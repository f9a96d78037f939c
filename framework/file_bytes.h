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

// A file's bytes mapped read-only for as long as the object lives: a large picture is decoded
// from the page cache without being copied into a buffer first. Not ok() under the same
// conditions as read_file_bytes; an empty file is ok() with size 0.
class MappedFile {
 public:
  explicit MappedFile(const char* path, size_t max_size = FILE_BYTES_MAX);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool ok() const { return ok_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool ok_ = false;
  bool mapped_ = false;
};
