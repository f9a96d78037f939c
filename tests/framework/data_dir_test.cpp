// Finding the installed data folder, and command-line paths keeping the player's folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "data_dir.h"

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
  EXPECT_EQ(enter_data_dir(), root / "home");
  fs::current_path(root / "prefix");  // as if the data folder had been entered
  EXPECT_EQ(start_dir(), root / "home");
  EXPECT_EQ(player_path("take.rec"), root / "home" / "take.rec");
  EXPECT_EQ(player_path("shots/a.png"), root / "home" / "shots" / "a.png");
  EXPECT_EQ(player_path("/tmp/take.rec"), fs::path("/tmp/take.rec"));
  fs::current_path(before);
}
