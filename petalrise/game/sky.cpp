// Background crossfade, scenery records and clouds, rain drops and text labels.
#include "sky.h"

#include <GL/gl.h>

#include <cmath>
#include <utility>

#include "audio/cue_log.h"
#include "engine/app_state.h"
#include "engine/camera.h"
#include "engine/dust.h"
#include "petal_resources.h"

namespace petal {

namespace {

constexpr float CLOUD_MIN_WIDTH = 15.0f, CLOUD_MAX_WIDTH = 25.0f;
constexpr float CLOUD_MIN_SHAPE = 0.15f, CLOUD_MAX_SHAPE = 0.45f;  // height / width
// Cloud depth is drawn from [-8, 8], so clouds land in both the back layer and the front layer.
constexpr float CLOUD_DEPTH = 8.0f;
constexpr float CLOUD_SPREAD = 1.25f;  // clouds appear over this many view widths
constexpr float CLOUD_MIN_ALPHA = 0.2f, CLOUD_MAX_ALPHA = 0.7f;

void enable_sprite_state() {
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
}

}  // namespace

// ---- background ----

void BackgroundDeck::load() {
  // The order matters: index 0 is the play picture and index 1 is the one crossfade_to_next moves
  // to at the end.
  pictures.push_back(load_sprite(petal_files::BACKGROUND.path));
  pictures.push_back(load_sprite(petal_files::BACKGROUND_END.path));
}

void BackgroundDeck::reset() {
  // With no pictures the index is -1, and draw does nothing.
  index = pictures.empty() ? -1 : 0;
  crossfade_timer = 0.0f;
  crossfade_duration = 0.0f;
}

void BackgroundDeck::crossfade_to_next(float duration) {
  // On the last picture the call is ignored, so repeated end calls keep that picture and its
  // running timer.
  if (index + 1 >= static_cast<int>(pictures.size())) return;
  ++index;
  crossfade_timer = 0.0f;
  crossfade_duration = duration;
}

void BackgroundDeck::draw() const {
  if (index < 0 || index >= static_cast<int>(pictures.size())) return;
  // Each frame the brightness flickers randomly within [0.92, 1].
  const float b = 1.0f - random_range(0.0f, FLICKER);
  enable_sprite_state();
  push_ortho(-0.5f, 0.5f, -0.5f, 0.5f);
  float c = 1.0f;
  // During a crossfade the old picture fades out as the new one fades in. At 1.5 s of 3 s both are
  // drawn at 0.45 * 0.5 = 0.225 alpha.
  if (index > 0 && crossfade_timer < crossfade_duration) {
    c = crossfade_timer / crossfade_duration;
    glColor4f(b, b, b, OPACITY * (1.0f - c));
    pictures[static_cast<size_t>(index) - 1].draw_filling_window();
  }
  glColor4f(b, b, b, OPACITY * c);
  pictures[static_cast<size_t>(index)].draw_filling_window();
  pop_ortho();
}

// ---- scenery ----

void SceneryList::load() {
  cloud_sprite = load_sprite(petal_files::CLOUD.path);
  ground = load_sprite(petal_files::GROUND.path);
  tutorials[0] = load_sprite(petal_files::TUTORIAL_1.path);
  tutorials[1] = load_sprite(petal_files::TUTORIAL_2.path);
  tutorials[2] = load_sprite(petal_files::TUTORIAL_3.path);
}

void SceneryList::reset(GpCamera* camera_link) {
  records.clear();
  cloud_spacing = 7.0f;
  next_cloud_height = 10.0f;
  camera = camera_link;
  auto fixed = [&](SpriteRef sprite, float w, float h, float x, float y, float z) {
    ScenerySprite s;
    s.sprite = sprite;
    s.width = w;
    s.height = h;
    s.x = x;
    s.y = y;
    s.z = z;
    records.push_back(s);
  };
  // The ground's z of 0.01 puts it in the front layer, so fade_front fades it at the end. The
  // signs at z -5 stay behind the plant.
  fixed(ground, 30, 15, 0, -6, 0.01f);
  fixed(tutorials[0], 12, 6, -10, 7, -5);
  fixed(tutorials[1], 12, 6, 10, 30, -5);
  fixed(tutorials[2], 12, 6, -10, 92, -5);
}

void SceneryList::fade_front() {
  for (ScenerySprite& s : records)
    if (s.z > 0.0f) s.fading = true;
}

bool SceneryList::in_view(const ScenerySprite& s, float bottom, float top) {
  // The record's top edge is lowered by z and its bottom edge raised by z before the overlap test.
  return bottom <= s.y + s.height / 2 - s.z && top >= s.y - s.height / 2 + s.z;
}

void SceneryList::update(float dt) {
  if (!camera) return;
  const Vec3 c = *camera->position();
  const float view_width = 2.0f * camera->half_width();
  const float top = c.y + c.z, bottom = c.y - c.z;

  // At most one cloud is added per update, whenever the view's top passes the next cloud height.
  if (next_cloud_height < top) {
    // The next cloud height is drawn 6 to 8 m above the current top.
    next_cloud_height = top + random_range(cloud_spacing - 1, cloud_spacing + 1);
    ScenerySprite cloud;
    cloud.sprite = cloud_sprite;
    cloud.width = random_range(CLOUD_MIN_WIDTH, CLOUD_MAX_WIDTH);
    cloud.height = cloud.width * random_range(CLOUD_MIN_SHAPE, CLOUD_MAX_SHAPE);
    cloud.z = random_range(-CLOUD_DEPTH, CLOUD_DEPTH);
    cloud.x = random_range(c.x - CLOUD_SPREAD * view_width / 2, c.x + CLOUD_SPREAD * view_width / 2);
    // A deeper cloud sits higher so that it enters the view at the top edge like a near one.
    cloud.y = top + cloud.height / 2 - cloud.z;
    cloud.alpha = random_range(CLOUD_MIN_ALPHA, CLOUD_MAX_ALPHA);
    records.push_back(cloud);
  }

  // Fading records lose 0.33 alpha per second and are dropped once below 0, so an alpha of 0.7
  // lasts about 2.1 s. Any record whose band top is below the view's bottom is also dropped.
  std::erase_if(records, [&](ScenerySprite& s) {
    if (s.fading) {
      s.alpha -= FADE_RATE * dt;
      if (s.alpha < 0.0f) {
        s.alpha = 0.0f;
        return true;
      }
    }
    return bottom > s.y + s.height / 2 - s.z;
  });
}

void SceneryList::draw(float z_min, float z_max) const {
  if (!camera) return;
  const Vec3 c = *camera->position();
  enable_sprite_state();
  for (const ScenerySprite& s : records) {
    // The depth test is half-open, [z_min, z_max), so BACK_MAX = 0 and FRONT_MIN split the records
    // by sign of z.
    if (s.z < z_min || s.z >= z_max || !in_view(s, c.y - c.z, c.y + c.z)) continue;
    glColor4f(s.r, s.g, s.b, s.alpha);
    glPushMatrix();
    glTranslatef(s.x, s.y, s.z);
    // A z scale of 0 flattens the sprite onto its depth plane.
    glScalef(s.width, s.height, 0.0f);
    s.sprite.draw();
    glPopMatrix();
  }
}

// ---- rain ----

void spawn_rain(float dt, float& accumulator, float rate, GpCamera& camera) {
  // A zero or negative rate spawns nothing and leaves the accumulator untouched.
  if (rate <= 0.0f) return;
  const Vec3 c = *camera.position();
  const float view_width = 2.0f * camera.half_width();
  accumulator += dt;
  const float interval = 1.0f / rate;
  // Only whole drops are spawned and the rest is carried over. At 120 drops/s with dt = 1/60 and
  // 0.004 s carried, 0.0207 / 0.00833 = 2.48 gives 2 drops and keeps 0.004 s.
  const int drops = static_cast<int>(std::floor(accumulator / interval));
  accumulator -= static_cast<float>(drops) * interval;
  for (int i = 0; i < drops; ++i) {
    const float x = c.x - view_width / 2 + random01(view_width);
    // Drops start at the view's top edge.
    DustList::instance()->emit(1, rain_spec(x, c.y + c.z));
  }
}

// ---- text labels ----

TextEffect::TextEffect(std::string label, Vec2 at, float size, const GlyphFont* list_font)
    : text(std::move(label)), font(list_font), size_factor(size) {
  // The final scale lies in [0.9375, 1.125].
  target_scale = random_range(1.25f, 1.5f) * 0.75f;
  base_roll = random_range(-20.0f, 20.0f) * PI_F / 180.0f;
  position_ = {at.x, at.y, 0.0f};
  color_ = {0.0f, 0.0f, 0.0f};
  gravity_scale = 2.0f;
  velocity.x = random_range(-5.0f, 5.0f);
  // Labels are thrown upward with a sideways drift and fall under doubled gravity.
  velocity.y = random_range(13.0f, 20.0f);
}

void TextEffect::update(float dt) {
  // The timer keeps running after DONE, but nothing else changes.
  phase_timer += dt;
  if (phase == DONE) return;
  integrate(dt);
  auto set_look = [&](float scale, float roll, float a) {
    scale_ = {scale, scale, scale};
    rotation_.z = roll;
    alpha = a;
  };
  switch (phase) {
    case GROWING:
      // On the frame a phase ends, the look is not updated, so that frame keeps the previous one.
      if (phase_timer > GROW_TIME) {
        phase = HOLDING;
        phase_timer = 0.0f;
      } else {
        const float c = phase_timer / GROW_TIME;
        // At 0.1 s, c = 0.5, giving half scale, half alpha and half a turn past the base roll.
        set_look(target_scale * c, base_roll + TWO_PI_F * c, c);  // one full spin in
      }
      break;
    case HOLDING:
      if (phase_timer > HOLD_TIME) {
        phase = FADING;
        phase_timer = 0.0f;
      } else {
        set_look(target_scale, base_roll, 1.0f);
      }
      break;
    case FADING:
      if (phase_timer > FADE_TIME) {
        phase = DONE;
        phase_timer = 0.0f;
      } else {
        set_look(target_scale, base_roll, 1.0f - phase_timer / FADE_TIME);
      }
      break;
    default:
      break;
  }
}

void TextEffect::draw() {
  if (!font || !font->loaded || phase == DONE) return;
  glColor4f(color_.x, color_.y, color_.z, alpha);
  glPushMatrix();
  glTranslatef(position_.x, position_.y, position_.z);
  glRotatef(rad_to_deg(rotation_.z), 0.0f, 0.0f, 1.0f);
  glScalef(size_factor * scale_.x, size_factor * scale_.y, size_factor * scale_.z);
  // Dividing by the font's pixel height makes one text line about size_factor * scale world units
  // tall.
  const float k = 1.0f / font->height;
  glScalef(k, k, k);
  print_lines(*font, text.c_str());
  glPopMatrix();
}

void TextEffectList::load() {
  // The load guard keeps repeated loads from reloading the font.
  if (!font.loaded) font.load(FONT_PIXELS);
}

void TextEffectList::spawn_text(const std::string& text, Vec2 at, float size) {
  cue_log::text(text.c_str());
  labels.spawn(text, at, size, &font);
}

void TextEffectList::update(float dt) {
  // Labels whose done() returns true are removed from the list.
  labels.update([dt](TextEffect& t) { t.update(dt); }, [](TextEffect& t) { return t.done(); });
}

void TextEffectList::draw() {
  enable_sprite_state();
  glColor4f(1, 1, 1, 1);
  labels.draw();
}

}  // namespace petal
