// Finding the installed data folder, and command-line paths keeping the player's folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "data_dir.h"
#include "replay_session.h"

namespace fs = std::filesystem;

namespace {

// A fake install tree under the test's build folder: prefix/bin/<program> and
// prefix/share/arcade-suite/<program>/<resource folder>.
class DataDirTest : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::current_path() / "data_dir_fixture" / testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root);
    fs::create_directories(root / "prefix" / "bin");
    fs::create_directories(root / "home");
  }
  void install_data(const char* program, const char* folder) {
    fs::create_directories(root / "prefix" / "share" / "arcade-suite" / program / folder);
  }
  fs::path exe(const char* program) const { return root / "prefix" / "bin" / program; }
  fs::path root;
};

}  // namespace

TEST_F(DataDirTest, InstalledProgramStartedElsewhereGoesToItsOwnDataFolder) {
  install_data("gloopspire", "res");
  install_data("shovehall", "image_data");  // shovehall's pictures live in a folder of their own
  EXPECT_EQ(choose_data_dir(root / "home", exe("gloopspire")),
            root / "prefix" / "share" / "arcade-suite" / "gloopspire");
  EXPECT_EQ(choose_data_dir(root / "home", exe("shovehall")),
            root / "prefix" / "share" / "arcade-suite" / "shovehall");
}

TEST_F(DataDirTest, ARunFolderStartedFromElsewhereUsesTheResourcesBesideTheProgram) {
  fs::create_directories(root / "run" / "gloopspire" / "res");
  EXPECT_EQ(choose_data_dir(root / "home", root / "run" / "gloopspire" / "gloopspire"), root / "run" / "gloopspire");
}

TEST_F(DataDirTest, StaysWhenResourcesAreBesideOrNothingIsInstalled) {
  install_data("gloopspire", "res");
  // A run folder of the build tree (or a player's copy) wins over the installed data.
  fs::create_directories(root / "run" / "res");
  EXPECT_EQ(choose_data_dir(root / "run", exe("gloopspire")), fs::path());
  // Another program's data folder is not this one's; an empty one is not a data folder.
  fs::create_directories(root / "prefix" / "share" / "arcade-suite" / "primordia");
  EXPECT_EQ(choose_data_dir(root / "home", exe("primordia")), fs::path());
  EXPECT_EQ(choose_data_dir(root / "home", exe("petalrise")), fs::path());
  // The executable's path could not be read.
  EXPECT_EQ(choose_data_dir(root / "home", fs::path()), fs::path());
}

TEST_F(DataDirTest, CommandLinePathsKeepMeaningTheStartFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(root / "home");
  // main's order: the session options first, then the data folder.
  char program[] = "gloopspire", record[] = "--record", file[] = "take.rec", shot[] = "--shot",
       frame[] = "3:shots/a.png";
  char* argv[] = {program, record, file, shot, frame, nullptr};
  int argc = 5;
  SessionOptions options;
  std::string error;
  ASSERT_TRUE(parse_session_options(argc, argv, options, error)) << error;
  EXPECT_EQ(enter_data_dir(), root / "home");
  fs::current_path(root / "prefix");  // as if the data folder had been entered
  EXPECT_EQ(fs::path(options.record), root / "home" / "take.rec");
  ASSERT_EQ(options.shots.size(), 1u);
  EXPECT_EQ(fs::path(options.shots[0].path), root / "home" / "shots" / "a.png");
  fs::current_path(before);
}
