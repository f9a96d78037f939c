// The atmosphere: the full-screen background that crossfades to the end picture, the scenery
// (ground, tutorial signs, drifting clouds) in depth layers, the rain, and the popping labels.
#pragma once

#include <string>
#include <vector>

#include "engine/glyph_font.h"
#include "engine/object.h"
#include "engine/sprite.h"

namespace petal {

class GpCamera;

struct BackgroundDeck {
  static constexpr float OPACITY = 0.45f;  // never opaque: the previous frame shows through
  static constexpr float FLICKER = 0.08f;

  void load();
  void reset();
  void crossfade_to_next(float duration);
  void draw() const;

  std::vector<SpriteRef> pictures;
  int index = -1;
  float crossfade_timer = 0.0f;
  float crossfade_duration = 0.0f;
};

struct ScenerySprite {
  SpriteRef sprite;
  float width = 0.0f, height = 0.0f;
  float x = 0.0f, y = 0.0f, z = 0.0f;  // z < 0 behind the plant, > 0 in front
  float r = 1.0f, g = 1.0f, b = 1.0f, alpha = 1.0f;
  bool fading = false;
};

class SceneryList {
 public:
  static constexpr float FADE_RATE = 0.33f;  // alpha per second of a fading record
  static constexpr float BACK_MIN = -99999.0f, BACK_MAX = 0.0f;
  static constexpr float FRONT_MIN = 0.0001f, FRONT_MAX = 99999.0f;

  void load();
  // Empty, with the camera link and the ground and the three signs.
  void reset(GpCamera* camera);
  void update(float dt);
  void draw(float z_min, float z_max) const;
  void fade_front();

  std::vector<ScenerySprite> records;
  GpCamera* camera = nullptr;
  float cloud_spacing = 7.0f;
  float next_cloud_height = 10.0f;
  SpriteRef cloud_sprite;
  SpriteRef ground, tutorials[3];

 private:
  // Whether a record's band (its y less its depth) overlaps the view's band [bottom, top].
  static bool in_view(const ScenerySprite& s, float bottom, float top);
};

// Whole rain drops for `dt` at the app's rate, the fraction carried over.
void spawn_rain(float dt, float& accumulator, float rate, GpCamera& camera);

class TextEffect : public GpSimplePhysicsObject {
 public:
  enum Phase { GROWING = 0, HOLDING = 1, FADING = 2, DONE = 3 };
  static constexpr float GROW_TIME = 0.2f, HOLD_TIME = 2.0f, FADE_TIME = 0.5f;

  TextEffect(std::string text, Vec2 at, float size, const GlyphFont* font);
  void update(float dt) override;
  void draw() override;
  bool done() const { return phase == DONE; }

  std::string text;
  const GlyphFont* font;
  int phase = GROWING;
  float phase_timer = 0.0f;
  float size_factor;
  float target_scale;
  float base_roll;  // radians
};

class TextEffectList {
 public:
  static constexpr float FONT_PIXELS = 28.0f;

  // The list's own font, once per process.
  void load();
  void spawn_text(const std::string& text, Vec2 at, float size);
  void update(float dt);
  void draw();
  void reset() { labels.reset(); }

  ObjectList<TextEffect> labels;
  GlyphFont font;
};

}  // namespace petal
