// 100 new games in a row, with real pictures, font and sounds (a sine as the music and the rain
// loop, through the audio layer on SDL's dummy driver): resident memory and open files after the
// 10th and the 100th restart should be the same. Needs a display:
//   Xvfb :90 -screen 0 1024x768x24 -nolisten tcp &  DISPLAY=:90 build/bench/petalrise/petalrise_restart_bench
// Built with SUITE_SANITIZE, LeakSanitizer checks the whole run at exit.
#include <GL/freeglut.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app_state.h"
#include "engine/camera.h"
#include "engine/input_latch.h"
#include "engine/main_loop.h"
#include "engine/sound.h"
#include "fixtures.h"
#include "game/game.h"

namespace fs = std::filesystem;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

long open_files() {
  long n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// A run folder of our own: the art pack's pictures and font, the test sine as the sounds.
fs::path make_run_folder() {
  const fs::path dir = fs::temp_directory_path() / ("petal_restarts_" + std::to_string(getpid()));
  fs::create_directories(dir / "res/audio");
  fs::create_directory_symlink(fs::path(PETALRISE_RUN_DIR) / "res/images", dir / "res/images");
  fs::create_directory_symlink(fs::path(PETALRISE_RUN_DIR) / "res/fonts", dir / "res/fonts");
  petal_test::write_sine_wav((dir / "res/audio/EL_GIRADOR_SOLAR_loop.ogg").string(), 3.0);
  petal_test::write_sine_wav((dir / "res/audio/loop_rain.wav").string(), 1.0);
  return dir;
}

void frames(int n) {
  for (int i = 0; i < n; ++i) {
    petal::AppState::instance()->update(FRAME, FRAME);
    petal::play_sound_cues();
    petal::AppState::instance()->draw();
  }
}

}  // namespace

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const fs::path dir = make_run_folder();
  fs::current_path(dir);
  int argc = 1;
  char name[] = "petalrise_restart_bench";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(320, 240);
  glutCreateWindow(petal::WINDOW_TITLE);
  glutDisplayFunc([] {});
  petal::set_swap_buffers(glutSwapBuffers);
  petal::start_up(petal::game_hooks());
  petal::InputLatch* latch = petal::InputLatch::instance();
  long rss_10 = 0, files_10 = 0;
  for (int restart = 1; restart <= 100; ++restart) {
    frames(40);  // the title, past its click guard
    latch->on_mouse(0, true, 100, 100, 0);
    latch->on_mouse(0, false, 100, 100, 0);
    frames(40);  // play with rain
    latch->on_key('r', 0);
    frames(1);
    latch->on_key_up('r');
    if (restart == 10) {
      rss_10 = resident_kb();
      files_10 = open_files();
    }
  }
  const long rss_100 = resident_kb(), files_100 = open_files();
  std::printf("after 10 restarts: %ld kB resident, %ld open files\n", rss_10, files_10);
  std::printf("after 100 restarts: %ld kB resident, %ld open files (%+ld kB, %+ld files)\n", rss_100,
              files_100, rss_100 - rss_10, files_100 - files_10);
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
  return files_100 == files_10 ? 0 : 1;
}
