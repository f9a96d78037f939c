// The suite installed with `cmake --install` into a prefix under the build tree (its path holds a
// space, as a player's folder may): every program's binary, data folder, menu entry (checked by
// desktop-file-validate) and icons; and an installed program started outside its data folder
// finding its resources.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "harness.h"
#include "install_files.h"

namespace fs = std::filesystem;
using namespace install_test;

namespace {

constexpr int ICON_SIZES[] = {48, 128, 256};

class Installed : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    fs::remove_all(prefix());
    result() = run(std::string(SUITE_CMAKE) + " --install " + shell_quoted(SUITE_BUILD_DIR) + " --prefix " + shell_quoted(prefix()));
  }
  static std::string prefix() { return INSTALL_TEST_DIR "/installed prefix"; }
  static CommandResult& result() {
    static CommandResult r;
    return r;
  }
};

}  // namespace

TEST_F(Installed, EveryProgramHasItsDataAValidMenuEntryAndIcons) {
  ASSERT_EQ(result().status, 0) << result().output;
  const std::vector<std::string> programs = program_names();
  ASSERT_EQ(programs.size(), 7u);
  std::set<std::string> small_icons;
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    const fs::path binary = prefix() + "/bin/" + program;
    EXPECT_TRUE((fs::status(binary).permissions() & fs::perms::owner_exec) != fs::perms::none);
    const fs::path data = prefix() + "/" SUITE_DATA_DIR "/" + program;
    EXPECT_TRUE(fs::is_directory(data / "res") || fs::is_directory(data / "image_data"));
    EXPECT_FALSE(fs::exists(data / ".artpack-manifest"));

    const std::string entry = prefix() + "/share/applications/arcade-suite-" + program + ".desktop";
    const CommandResult check = run("desktop-file-validate " + shell_quoted(entry));
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_EQ(check.output, "");  // not even a hint or a warning
    const std::string text = read_text(entry);
    EXPECT_EQ(entry_value(text, "Exec"), "\"" + binary.string() + "\"");
    EXPECT_NE(entry_value(text, "Categories").find("Game;"), std::string::npos);

    const std::string icon = entry_value(text, "Icon");
    ASSERT_FALSE(icon.empty());
    for (int size : ICON_SIZES) {
      const std::string sized = std::to_string(size) + "x" + std::to_string(size);
      const std::string file = prefix() + "/share/icons/hicolor/" + sized + "/apps/" + icon + ".png";
      EXPECT_EQ(png_size(file), std::make_pair(size, size)) << file;
      if (size == ICON_SIZES[0]) small_icons.insert(read_text(file));
    }
  }
  EXPECT_EQ(small_icons.size(), programs.size()) << "two programs share an icon";
}

// Started from the bin folder (no resources beside it), as a menu starts it from anywhere:
// the program must change to its data folder, load its pictures and show its title picture.
TEST_F(Installed, ProgramStartedOutsideItsDataFolderFindsItsResources) {
  ASSERT_EQ(result().status, 0) << result().output;
  e2e::RunOptions options;
  options.run_dir = prefix() + "/bin";
  e2e::Session s("bellyburst", "Bellyburst Frenzy!", options);
  ASSERT_TRUE(s.ready()) << s.failure();
  ASSERT_TRUE(s.program().wait_for_output("titlescreen.tga...", 20)) << s.program().stdout_text();
  // The title picture, not an untextured square: many colours, as the picture has.
  const auto colourful = [](const e2e::Capture& c) {
    std::set<int> colours;
    for (int y = 0; y < c.height(); y += 8)
      for (int x = 0; x < c.width(); x += 8) {
        const e2e::Rgb p = c.at(x, y);
        colours.insert((p.r / 16) << 8 | (p.g / 16) << 4 | p.b / 16);
      }
    return colours.size() > 40;
  };
  const e2e::Capture title = s.window().wait_until(colourful, 30);
  s.save(title, "title");
  EXPECT_TRUE(colourful(title));
  const std::string out = s.program().stdout_text();
  EXPECT_EQ(out.find("Error:"), std::string::npos) << out;
}
