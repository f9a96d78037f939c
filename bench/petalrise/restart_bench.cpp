// 100 new games in a row with the art pack's pictures, font and sounds (through the audio layer
// on SDL's dummy driver), each played as a player would meet it: the title, a click, a third of
// a second of play at the game's load (kids, rocks, bubbles, flowers, stem, dust) with the
// pointer held, the energy run out and the end (ring of flowers, applause, sunny loop, summary),
// then 'r'. Resident memory, the heap in use and open files after the 10th and the 100th restart
// should be the same. Needs a display:
//   Xvfb :90 -screen 0 1024x768x24 -nolisten tcp &  DISPLAY=:90 build/bench/petalrise/petalrise_restart_bench
// Built with SUITE_SANITIZE (and SUITE_BENCH), LeakSanitizer checks the whole run at exit, given
// the run-tests preload and suppressions for Mesa. Exits 1 when the open files grew.
#include <GL/freeglut.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app_state.h"
#include "engine/input_latch.h"
#include "engine/main_loop.h"
#include "engine/sound.h"
#include "game/game.h"
#include "game/play_state.h"
#include "scene_load.h"

namespace fs = std::filesystem;

namespace {

constexpr int RESTARTS = 100, MEASURED_AFTER = 10;
constexpr int TITLE_FRAMES = 32;  // past the title's click guard
constexpr int PLAY_FRAMES = 20, END_FRAMES = 10;

long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// Bytes the C heap hands out now, large mapped blocks included (glibc's count; the sanitizers'
// allocator reports none).
long heap_kb() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

long open_files() {
  long n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

void frames(int n) {
  for (int i = 0; i < n; ++i) {
    petal::AppState::instance()->update(petal_bench::FRAME, petal_bench::FRAME);
    petal::play_sound_cues();
    petal::AppState::instance()->draw();
  }
}

// One game from the title to its summary.
void play_one_game() {
  petal::InputLatch* latch = petal::InputLatch::instance();
  frames(TITLE_FRAMES);
  latch->on_mouse(0, true, 100, 100, 0);
  latch->on_mouse(0, false, 100, 100, 0);
  frames(1);  // play begins
  petal_bench::load_play_scene(petal_bench::Load{});
  frames(PLAY_FRAMES);
  petal::scene().play.energy.set_value(0.0f);
  frames(END_FRAMES);
  latch->on_mouse(0, false, 100, 100, 0);
}

}  // namespace

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (chdir(PETALRISE_RUN_DIR) != 0) {
    std::fprintf(stderr, "cannot enter %s\n", PETALRISE_RUN_DIR);
    return 1;
  }
  int argc = 1;
  char name[] = "petalrise_restart_bench";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(320, 240);
  glutCreateWindow(petal::WINDOW_TITLE);
  glutDisplayFunc([] {});
  petal::set_gl_state();
  petal::set_swap_buffers(glutSwapBuffers);
  petal::start_up(petal::game_hooks());
  petal::finish_start_up();
  petal::reshape_window(320, 240);
  petal_bench::set_window_size();  // the pointer's mapping as on the full screen
  petal::InputLatch* latch = petal::InputLatch::instance();
  long rss_10 = 0, heap_10 = 0, files_10 = 0;
  for (int restart = 1; restart <= RESTARTS; ++restart) {
    play_one_game();
    if (!petal::scene().play.game_over) {
      std::fprintf(stderr, "game %d did not end\n", restart);
      return 1;
    }
    latch->on_key('r', 0);
    frames(1);
    latch->on_key_up('r');
    if (restart == MEASURED_AFTER) {
      rss_10 = resident_kb();
      heap_10 = heap_kb();
      files_10 = open_files();
    }
    if (restart % 10 == 0)
      std::printf("restart %3d: %ld kB resident, %ld kB heap in use, %ld open files\n", restart, resident_kb(),
                  heap_kb(), open_files());
  }
  const long rss_100 = resident_kb(), heap_100 = heap_kb(), files_100 = open_files();
  std::printf("after %d restarts: %ld kB resident, %ld kB heap in use, %ld open files\n", MEASURED_AFTER, rss_10,
              heap_10, files_10);
  std::printf("after %d restarts: %ld kB resident, %ld kB heap in use, %ld open files (%+ld kB, %+ld kB, %+ld files)\n",
              RESTARTS, rss_100, heap_100, files_100, rss_100 - rss_10, heap_100 - heap_10, files_100 - files_10);
  return files_100 == files_10 ? 0 : 1;
}
