// Whole-file reads and read-only mappings: the same bytes, and the same refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "file_bytes.h"

namespace {

std::string write_file(const std::string& name, const std::string& text) {
  // Each call replaces any earlier file of the same name in gtest's temporary folder.
  const std::string path = testing::TempDir() + name;
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(FileBytes, MappingGivesTheBytesAReadGives) {
  // The length 6 is given explicitly so that the embedded NUL byte and the byte after it stay in
  // the string.
  const std::string text = std::string("TGA\0\x01\xff", 6) + std::string(70000, 'x');
  const std::string path = write_file("file_bytes_mapped.bin", text);
  std::vector<uint8_t> read;
  ASSERT_TRUE(read_file_bytes(path.c_str(), read));
  const MappedFile mapped(path.c_str());
  ASSERT_TRUE(mapped.ok());
  ASSERT_EQ(mapped.size(), read.size());
  EXPECT_EQ(std::vector<uint8_t>(mapped.data(), mapped.data() + mapped.size()), read);
}

TEST(FileBytes, MappingRefusesWhatAReadRefuses) {
  const std::string empty = write_file("file_bytes_empty.bin", "");
  const std::string small = write_file("file_bytes_small.bin", "12345");
  const std::string folder = testing::TempDir() + "file_bytes_folder";
  std::filesystem::create_directories(folder);
  struct Case {
    std::string path;
    size_t max_size;
    bool ok;
  };
  // The size limit is inclusive: the five-byte file is refused at a limit of 4 and accepted at 5.
  // An empty file is accepted.
  const Case cases[] = {
      {testing::TempDir() + "file_bytes_missing.bin", FILE_BYTES_MAX, false},
      {folder, FILE_BYTES_MAX, false},
      {small, 4, false},  // larger than allowed
      {small, 5, true},
      {empty, FILE_BYTES_MAX, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> read;
    EXPECT_EQ(read_file_bytes(c.path.c_str(), read, c.max_size), c.ok) << c.path;
    const MappedFile mapped(c.path.c_str(), c.max_size);
    EXPECT_EQ(mapped.ok(), c.ok) << c.path;
    // A refused mapping counts as zero bytes, so this also checks that a refused read leaves
    // `read` empty.
    EXPECT_EQ(mapped.ok() ? mapped.size() : 0, read.size()) << c.path;
  }
}

}  // namespace
