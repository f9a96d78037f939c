// The GLUT games with text, each started under Xvfb from a run folder that holds only the program
// and a damaged font: start-up ends cleanly with the font's message and exit status 1, not with
// an abort (whatever else is missing only falls back to its default before that).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "harness.h"

namespace fs = std::filesystem;

TEST(FontFailureE2e, ADamagedFontEndsEachTextGameWithItsMessageAndStatusOne) {
  e2e::Xvfb x;
  ASSERT_TRUE(x.running()) << x.error();
  for (const std::string program : {"gloopspire", "coilspire", "bellyburst"}) {
    const fs::path dir = fs::path(DAMAGED_FONT_DIR) / program;
    fs::remove_all(dir);
    fs::create_directories(dir / "res/fonts");
    fs::copy_file(fs::path(SUITE_RUN) / program / program, dir / program);
    std::ofstream(dir / "res/fonts/Cookies.ttf", std::ios::binary) << std::string(3000, '\x17');

    e2e::RunOptions options;
    options.run_dir = dir.string();
    e2e::ProgramRun run(x, program, "damaged_font_" + program, options);
    ASSERT_TRUE(run.started()) << run.error();
    const auto status = run.wait_exit(60);
    ASSERT_TRUE(status) << program << " is still running";
    EXPECT_TRUE(status->exited) << program << ": " << e2e::to_string(*status);
    EXPECT_EQ(status->code, 1) << program;
    const std::string err = run.stderr_text();
    EXPECT_NE(err.find("FT_New_Face failed (there is probably a problem with your font file)\n"), std::string::npos)
        << program << ": " << err;
    EXPECT_EQ(err.find("terminate called"), std::string::npos) << program << ": " << err;
  }
}
