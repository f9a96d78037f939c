// Resource lists: series expand in number order and sounds land at their slots.
#include <gtest/gtest.h>

#include "resource_list.h"

TEST(ResourceList, SeriesExpandAndSoundsLandAtTheirSlots) {
  // The sound series names numbers 1 to 3 through its %02d pattern, and boom.wav takes slot 5
  // alone; the picture and music entries give no numbers.
  constexpr ResourceFile LIST[] = {
      {"./res/images/a.tga", ResourceKind::PICTURE},
      {"./res/audio/hit%02d.wav", ResourceKind::SOUND, 1, 3},
      {"./res/audio/boom.wav", ResourceKind::SOUND, 5},
      {"./res/audio/music.mp3", ResourceKind::MUSIC},
  };
  EXPECT_EQ(resource_paths(LIST[0]), std::vector<std::string>{"./res/images/a.tga"});
  EXPECT_EQ(resource_paths(LIST[1]),
            (std::vector<std::string>{"./res/audio/hit01.wav", "./res/audio/hit02.wav", "./res/audio/hit03.wav"}));
  // Sounds are indexed by slot number, so the vector runs to one past the highest slot (5, length
  // 6), and slots 0 and 4, which no entry fills, come back as empty strings.
  EXPECT_EQ(slot_paths(LIST, ResourceKind::SOUND),
            (std::vector<std::string>{"", "./res/audio/hit01.wav", "./res/audio/hit02.wav",
                                      "./res/audio/hit03.wav", "", "./res/audio/boom.wav"}));
  EXPECT_STREQ(first_path(LIST, ResourceKind::MUSIC), "./res/audio/music.mp3");
  // A kind with no entry gives an empty string, not a null pointer, which EXPECT_STREQ would treat
  // as different.
  EXPECT_STREQ(first_path(LIST, ResourceKind::FONT), "");
}
