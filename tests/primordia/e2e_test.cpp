// primordia under Xvfb with real X input: the three screens, zoom on the title, the kill button's
// down picture and heartbeat (none for the selected button) at the zoomed position, a crush with
// its splatter, fade and squish, and the texture loader's console lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "screen_flow.h"

namespace {

using e2e::Capture;
using e2e::Rect;
using e2e::Rgb;

constexpr int W = 1024, H = 512;
constexpr Rgb BLACK{0, 0, 0};
constexpr int MEADOW_TOP = 285;  // rows above show the sky
constexpr Rgb BERRY{194, 24, 91};         // the splatter's goo
constexpr Rgb RING{53, 224, 255};         // the selection ring

// World point to window pixel for a camera at (0, -3.5, z): the view's half height is |z|.
int px_of(double x, double z = -3.5) { return static_cast<int>(std::lround(W / 2 + x * (H / 2) / std::fabs(z))); }
int py_of(double y, double z = -3.5) { return static_cast<int>(std::lround(H / 2 - (y - 3.5) * (H / 2) / std::fabs(z))); }

// The kill and move buttons' centres in world units (the panel sits at x 2.875, y 0).
constexpr double KILL_X = 2.875 + 1.1 + 0.425, MOVE_X = 2.875 + 0.125 + 0.425, BUTTON_Y = 0.425;
constexpr double BUTTON_TOP = 0.85;

// A strip along the top of a button's face, above its icon.
Rect face_strip(double cx, double z) { return {px_of(cx, z) - 15, py_of(BUTTON_TOP, z) + 3, 30, 4}; }

// Share of a strip in the down pictures' orange (the up pictures are white to cream).
double orange_share(const Capture& c, Rect r) {
  int n = 0, orange = 0;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      const Rgb p = c.at(x, y);
      ++n;
      orange += p.r > 200 && p.b < 170 && p.r - p.b > 80;
    }
  }
  return n ? static_cast<double>(orange) / n : 0;
}

// Audio from SDL's disk driver: interleaved stereo floats at 44100 Hz. Energy per 20 ms window of
// the signal after a one-pole low-pass near 250 Hz, where the heartbeat and the squish's thump sit
// and the music's melody does not.
using e2e::AUDIO_BYTES_PER_SECOND;
using e2e::WINDOWS_PER_SECOND;

std::vector<double> low_band_energy(const std::vector<uint8_t>& raw) {
  const size_t frames = raw.size() / (2 * sizeof(float));
  std::vector<float> s(frames * 2);
  std::memcpy(s.data(), raw.data(), frames * 2 * sizeof(float));
  const double k = 1 - std::exp(-2 * 3.14159265 * 250 / 44100);
  constexpr size_t WINDOW = 882;
  std::vector<double> energy;
  double low = 0, e = 0;
  for (size_t i = 0; i < frames; ++i) {
    low += k * (0.5 * (s[2 * i] + s[2 * i + 1]) - low);
    e += low * low;
    if ((i + 1) % WINDOW == 0) {
      energy.push_back(e / WINDOW);
      e = 0;
    }
  }
  return energy;
}

size_t window_of(size_t audio_bytes) { return audio_bytes * WINDOWS_PER_SECOND / AUDIO_BYTES_PER_SECOND; }

double max_in(const std::vector<double>& v, size_t from, size_t to) {
  from = std::min(from, v.size());
  to = std::min(to, v.size());
  return from < to ? *std::max_element(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(to)) : 0;
}

class Primordia : public e2e::ScreenFlowTest {
 protected:
  Primordia() : ScreenFlowTest("primordia", "Primordia") {}

  // Clicks at a pixel and returns the size the audio output had just before the press.
  size_t click_with_audio_mark(int x, int y) {
    window().move_to(x, y);
    e2e::sleep_seconds(0.15);
    const size_t mark = s.program().read_file(s.program().audio_path()).size();
    window().click();
    return mark;
  }

  // Low-band peak in the 0.6 s after the mark, against the music's peak in the 2 s before it.
  double burst_over_music(size_t mark) {
    e2e::sleep_seconds(1.0);
    const std::vector<double> e = low_band_energy(s.program().read_file(s.program().audio_path()));
    const size_t at = window_of(mark);
    const double music = max_in(e, at - std::min(at, 2 * WINDOWS_PER_SECOND), at);
    return max_in(e, at, at + WINDOWS_PER_SECOND * 6 / 10) / std::max(music, 1e-9);
  }

};

TEST_F(Primordia, ZoomOnTheTitleMovesTheKillButtonWhichStillTakesClicksWithAHeartbeat) {
  s.save(title, "title");
  window().move_to(W / 2, H / 2);
  const double z = -4.0;  // the camera after one "w"
  window().tap_key("w");  // zooms out already on the title: black shows around the picture
  const Capture zoomed_title = window().wait_until([](const Capture& c) { return c.fraction_near(BLACK, 10) > 0.05; });
  s.save(zoomed_title, "title_zoomed");
  EXPECT_GT(zoomed_title.fraction_near(BLACK, 10, Rect{0, 0, 40, H}), 0.9) << "the left edge shows the clear colour";

  window().click_at(W / 2, H / 2);
  instructions = window().wait_for_change(zoomed_title, 10, 0.2);
  s.save(instructions, "instructions");
  EXPECT_GT(e2e::difference(zoomed_title, instructions), 0.2) << "the first press shows the instructions";
  window().click_at(W / 2, H / 2);
  window().wait_for_change(instructions, 10, 0.2);
  e2e::sleep_seconds(2.5);  // past the music's start
  const Capture play = window().capture();
  s.save(play, "play_zoomed");
  EXPECT_GT(e2e::difference(instructions, play), 0.2) << "the second press starts play";
  // The tree's canopy over the top left, dark against the sky, at the zoomed view.
  const Rect canopy{px_of(-4.5, z) - 20, py_of(6.4, z) - 10, 40, 20};
  const Rgb leaves = play.mean(canopy);
  EXPECT_GT(leaves.g, leaves.b) << "no leaves in the top left (the sky there is purple)";

  const Rect kill = face_strip(KILL_X, z), move = face_strip(MOVE_X, z);
  EXPECT_LT(orange_share(play, kill), 0.2) << "kill starts up";
  EXPECT_GT(orange_share(play, move), 0.6) << "move starts down";

  const size_t kill_mark = click_with_audio_mark(px_of(KILL_X, z), py_of(BUTTON_Y, z));
  const Capture killed = window().wait_until([&](const Capture& c) { return orange_share(c, kill) > 0.6; });
  s.save(killed, "kill_selected");
  EXPECT_GT(orange_share(killed, kill), 0.6) << "kill shows its down picture";
  EXPECT_LT(orange_share(killed, move), 0.2) << "move is up again";
  const double heartbeat = burst_over_music(kill_mark);

  const size_t again_mark = click_with_audio_mark(px_of(KILL_X, z), py_of(BUTTON_Y, z));
  const double again = burst_over_music(again_mark);
  EXPECT_GT(heartbeat, 4.0) << "no heartbeat after choosing the kill tool";
  EXPECT_LT(again, heartbeat / 3) << "a heartbeat after clicking the selected tool again";
}

TEST_F(Primordia, ACrushShowsTheFingerAndASplatterThatFadesWithASquish) {
  enter_play();
  window().click_at(px_of(KILL_X), py_of(BUTTON_Y));
  e2e::sleep_seconds(0.5);

  // Sweep the pointer over the meadow until the selection ring shows a creature under it.
  int hx = -1, hy = -1;
  for (int tries = 0; tries < 3 && hx < 0; ++tries) {
    for (int y = py_of(3.0); y <= py_of(1.6) && hx < 0; y += 36) {
      for (int x = px_of(-5); x <= px_of(2.0) && hx < 0; x += 48) {
        window().move_to(x, y);
        e2e::sleep_seconds(0.12);
        const Capture c = window().capture();
        if (c.fraction_near(RING, 30, Rect{x - 90, std::max(y - 90, MEADOW_TOP), 180, 180}) > 0.004) {
          hx = x;
          hy = y;
        }
      }
    }
  }
  ASSERT_GE(hx, 0) << "no creature found under the pointer";
  e2e::sleep_seconds(2.5);  // the squirms of the sweep have died away; the held creature stays
  const Rect below{hx - 200, hy - 40, 400, H - (hy - 40)};
  const Capture before = window().capture();
  s.save(before, "hovered");

  const size_t mark = s.program().read_file(s.program().audio_path()).size();
  window().click();
  const Capture splat = window().wait_until([&](const Capture& c) { return c.fraction_near(BERRY, 40, below) > 0.004; }, 5);
  s.save(splat, "splatter");
  EXPECT_GT(splat.fraction_near(BERRY, 40, below), 0.004) << "no splatter after the crush";
  EXPECT_LT(before.fraction_near(BERRY, 40, below), 0.002);
  EXPECT_GT(burst_over_music(mark), 2.5) << "no squish";
  e2e::sleep_seconds(2.0);  // 2.22 s after the crush the splatter is gone
  const Capture faded = window().capture();
  s.save(faded, "faded");
  EXPECT_LT(faded.fraction_near(BERRY, 40, below), 0.001) << "the splatter did not fade";
}

TEST_F(Primordia, TheConsoleShowsTheTextureLines) {
  close_and_expect_clean_exit();  // through exit, so its output is complete
  const std::string out = s.program().stdout_text();
  EXPECT_NE(out.find("\nLoading texture ./res/images/tree.tga...512x256:4"), std::string::npos) << out.substr(0, 400);
  EXPECT_NE(out.find("\nLoading texture ./res/VrelTiles/Focus.tga...128x128:4"), std::string::npos);
  EXPECT_NE(out.find("\nLoading texture ./res/images/GodFinger02.tga..."), std::string::npos);
}

}  // namespace
