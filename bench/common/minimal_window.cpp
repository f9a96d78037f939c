// The least a GLUT program does to show its first frame: opens a window of the given size with
// the programs' display mode, clears and swaps once. The frame figures time it beside a program's
// start-up. Arguments: width, height and the monotonic time (ms) at which it was spawned; prints
// the frame figures' line with the wall and CPU time to the end of that frame.
#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double g_spawned_ms = 0;

double clock_ms(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

void display() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glutSwapBuffers();
  glFinish();
  std::printf("@figure cpu_ms=%.6g wall_ms=%.6g\n", clock_ms(CLOCK_PROCESS_CPUTIME_ID),
              clock_ms(CLOCK_MONOTONIC) - g_spawned_ms);
  std::fflush(stdout);
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: minimal_window WIDTH HEIGHT SPAWNED_MS\n");
    return 1;
  }
  g_spawned_ms = std::atof(argv[3]);
  int glut_argc = 1;
  glutInit(&glut_argc, argv);
  glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
  glutInitWindowSize(std::atoi(argv[1]), std::atoi(argv[2]));
  glutCreateWindow("minimal");
  glutPositionWindow(100, 100);
  glutDisplayFunc(display);
  glutMainLoop();
  return 0;
}
