// Whole-file reads: the size first, then one read into a buffer of exactly that size.
#include "file_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

// Only regular files are read. A size above max_size is refused before anything is allocated: a 10
// MB file with a 1 MB limit returns false and `out` stays empty.
bool read_file_bytes(const char* path, std::vector<uint8_t>& out, size_t max_size) {
  out.clear();
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
  if (!file) return false;
  struct stat info {};
  if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > max_size) return false;
  out.resize(static_cast<size_t>(info.st_size));
  // A file that shrank since fstat gives a short read: keep what was there.
  const size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), file.get());
  // Trims the buffer to what the read returned, which can be less than the size fstat reported.
  out.resize(got);
  return !std::ferror(file.get());
}

// A zero-length file counts as ok with no mapping, since mmap refuses a length of 0. MAP_POPULATE
// reads the pages in during construction. The descriptor is closed afterwards because the mapping
// does not depend on it.
MappedFile::MappedFile(const char* path, size_t max_size) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (regular && info.st_size >= 0 && static_cast<unsigned long long>(info.st_size) <= max_size) {
    size_ = static_cast<size_t>(info.st_size);
    if (size_ == 0) {
      ok_ = true;
    } else {
      void* p = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      if (p != MAP_FAILED) {
        data_ = static_cast<const uint8_t*>(p);
        ok_ = mapped_ = true;
      }
    }
  }
  close(fd);
}

MappedFile::~MappedFile() {
  // Only a real mapping is unmapped; empty or failed files have nothing to release.
  if (mapped_) munmap(const_cast<uint8_t*>(data_), size_);
}
