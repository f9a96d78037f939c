// shovehall's program: its table for the shell, and its own reshape, display, mouse, keyboard and
// millisecond clock, which play the step's sound cues.
#include "shove_app.h"

#include <GL/freeglut.h>

#include <cmath>
#include <cstdlib>

#include "audio/bass_audio.h"
#include "audio/sound_bank.h"
#include "replay_session.h"
#include "shove_draw.h"
#include "shove_game.h"
#include "shove_resources.h"
#include "utility.h"

namespace {

constexpr unsigned char KEY_ESCAPE = 27;
constexpr std::uint32_t SAMPLE_FLAGS[shove_files::SAMPLE_COUNT] = {
    BASS_SAMPLE_OVER_POS, BASS_SAMPLE_OVER_POS, BASS_SAMPLE_OVER_POS, BASS_SAMPLE_OVER_POS,
    BASS_SAMPLE_OVER_POS | BASS_SAMPLE_LOOP,  // the fire loop repeats until the program ends
    BASS_SAMPLE_OVER_POS, BASS_SAMPLE_OVER_POS, BASS_SAMPLE_OVER_POS, BASS_SAMPLE_OVER_POS,
    BASS_SAMPLE_OVER_POS,
};

FrameClock g_clock;

void play_cues() {
  ShoveGame& game = shove_game();
  SoundBank* bank = SoundBank::instance();
  for (const Cue& cue : game.cues()) {
    if (cue.kind == Cue::SAMPLE) {
      bank->play_sample(cue.slot);
    } else {
      bank->play_music(shove_files::MUSIC);
      BASS_ErrorGetCode();  // read once after the stream; a failed stream stays silent
    }
  }
  game.clear_cues();
}

constexpr uint8_t MUSIC_LEVEL_CHANNEL = 0;

// The music's loudness feeds the step, so a recording holds it and a replay reads it back.
float music_level() {
  ReplaySession& session = ReplaySession::instance();
  float level = 0.0f;
  if (session.replay_reading(MUSIC_LEVEL_CHANNEL, &level, sizeof level)) return level;
  const std::uint32_t stream = SoundBank::instance()->music_stream();
  level = stream ? music_level_from_peaks(BASS_ChannelGetLevel(stream)) : 0.0f;
  session.record_reading(MUSIC_LEVEL_CHANNEL, &level, sizeof level);
  return level;
}

// Before the first frame: the title and the crowd behind it.
void init_title_hook() {
  random_int(0);  // seeds rand() with the time, once
  init_hall_title(shove_game());
  g_clock.last_tick = static_cast<std::uint32_t>(glutGet(GLUT_ELAPSED_TIME));
}

// Right after the first frame: the hall's pictures and the sounds.
void init_hook() {
  init_hall_graphics();
  const SoundTable table{SoundBackend::BASS, shove_files::SAMPLES, shove_files::SAMPLE_COUNT, nullptr,
                         SAMPLE_FLAGS};
  SoundBank::instance()->init(table);
}

// The drawing's clock (flames, flicker) in ms. A recorded or replayed session counts it from the
// first frame in whole recorded steps, so a replay draws the same pictures as its recording.
std::uint32_t g_session_ms = 0;

// The step runs here, just before the drawing, as in the suite's other programs. A hidden window
// gets no display calls; when it shows again the whole time away arrives as one long frame,
// which the step plays out in short legs. The title is still: the shell draws it again only
// after an event. Play, drawn every frame, starts its clock at its first frame rather than at
// the title's last.
void display() {
  GameApp::instance()->redraw_requested = false;
  const bool was_playing = current_screen() == SCREEN_PLAY;
  if (shove_game().started) set_screen(SCREEN_PLAY);
  g_clock.tick(static_cast<std::uint32_t>(glutGet(GLUT_ELAPSED_TIME)), 0);
  ReplaySession& session = ReplaySession::instance();
  const double step = session.step(g_clock.frame_time);
  float now_ms = static_cast<float>(g_clock.current_tick);
  if (session.recording() || session.replaying()) {
    g_session_ms += static_cast<std::uint32_t>(std::lround(step * 1000.0));
    now_ms = static_cast<float>(g_session_ms);
  }
  const float dt = was_playing ? static_cast<float>(step * 1000.0) : 0.0f;
  shove_frame(dt, now_ms);
  swap_frame();
}

void reshape(int width, int height) { shove_game().reshape(width, height); }

void mouse(int button, int state, int px, int py) {
  shove_game().on_button(button, state == GLUT_DOWN, px, py);
  play_cues();
}

void passive_motion(int px, int py) { shove_game().on_passive_motion(px, py); }
void motion(int, int) {}  // the pointer is not tracked while a button is held

void keyboard(unsigned char key, int, int) {
  if (key == KEY_ESCAPE) std::exit(0);
  shove_game().on_key(key);
  play_cues();
}

}  // namespace

void shove_frame(float dt, float now_ms) {
  ShoveGame& game = shove_game();
  game.music_level = music_level();
  game.step(dt);
  play_cues();
  draw_frame(game, now_ms);
}

GameConfig shove_config() {
  GameConfig config;
  config.program = "shovehall";
  config.title = "Shove Hall";
  config.window_width = 1024;
  config.window_height = 512;
  config.position_window = false;
  config.ignore_key_repeat = -1;  // left as GLUT has it
  config.hooks.init_title = init_title_hook;
  config.hooks.init = init_hook;
  config.hooks.state_hash = [] { return shove_game().state_hash(); };
  return config;
}

ShellCallbacks shove_callbacks() {
  ShellCallbacks callbacks;
  callbacks.reshape = reshape;
  callbacks.display = display;
  callbacks.keyboard = keyboard;
  callbacks.mouse = mouse;
  callbacks.motion = motion;
  callbacks.passive_motion = passive_motion;
  return callbacks;
}

