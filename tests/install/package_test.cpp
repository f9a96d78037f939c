// The Debian package that `cpack -G DEB` makes in the build folder: its declared runtime
// dependencies, its files, and a menu entry pointing at the program's place under /usr.
#include <gtest/gtest.h>

#include <filesystem>

#include "install_files.h"

namespace fs = std::filesystem;
using namespace install_test;

TEST(Package, DeclaresItsRuntimeLibrariesAndHoldsEveryProgramWithEntryAndIcon) {
  const fs::path out = INSTALL_TEST_DIR "/package";
  fs::remove_all(out);
  const CommandResult made =
      run("cd " + shell_quoted(SUITE_BUILD_DIR) + " && " + shell_quoted(SUITE_CPACK) + " -G DEB -B " + shell_quoted(out.string()));
  ASSERT_EQ(made.status, 0) << made.output;
  std::string deb;
  for (const auto& item : fs::directory_iterator(out))
    if (item.path().extension() == ".deb") deb = item.path().string();
  ASSERT_FALSE(deb.empty()) << made.output;

  const std::string depends = run("dpkg-deb -f " + shell_quoted(deb) + " Depends").output;
  // Linked libraries (found by dpkg-shlibdeps) and the software GL driver loaded at run time.
  for (const char* package : {"libc6", "libstdc++6", "libglut3", "libglu1-mesa", "libfreetype6", "libpng16-16",
                              "libsdl2-2.0-0", "libsndfile1", "libgl1-mesa-dri"}) {
    EXPECT_NE(depends.find(package), std::string::npos) << package << " missing from: " << depends;
  }

  const std::string contents = run("dpkg-deb -c " + shell_quoted(deb)).output;
  for (const std::string& program : program_names()) {
    SCOPED_TRACE(program);
    for (const std::string& path :
         {"./usr/bin/" + program, "./usr/share/arcade-suite/" + program + "/",
          "./usr/share/applications/arcade-suite-" + program + ".desktop",
          "./usr/share/icons/hicolor/256x256/apps/arcade-suite-" + program + ".png"}) {
      EXPECT_NE(contents.find(" " + path + "\n"), std::string::npos) << path;
    }
  }
  const std::string entry =
      run("dpkg-deb --fsys-tarfile " + shell_quoted(deb) + " | tar -xO ./usr/share/applications/arcade-suite-gloopspire.desktop")
          .output;
  EXPECT_EQ(entry_value(entry, "Exec"), "/usr/bin/gloopspire") << entry;
}
