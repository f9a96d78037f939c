// The play frame in drawing order. Every pass switches on what it uses and off again after.
#include "belly_draw.h"

#include <GL/gl.h>

#include <cmath>

#include "belly_game.h"
#include "bubble_field.h"
#include "gl_state.h"
#include "sprite.h"
#include "text.h"
#include "utility.h"
#include "world.h"

namespace {

constexpr float SPECIAL_GLOW_ALPHA = 0.6f;
constexpr float GLOW_SCALE = 3.5f;            // times the radius, plus the pulse
constexpr float GLOW_PULSE = 0.12f;
constexpr float GLOW_PULSE_RATE = 37.0f;
constexpr float RING_ALPHA = 0.87f;
constexpr float RING_SCALE = 2.5f;            // times the radius
constexpr float RING_SPIN = -270.0f;          // degrees per second: clockwise
constexpr float HUD_COLOUR[4] = {0, 0, 0, 0.9f};
constexpr float HUD_TILT = 4.0f;              // degrees
constexpr float MONEY_X = 2.0f, MONEY_Y = 4.46f, MONEY_SCALE = 0.005f;
constexpr float CHAIN_X = 2.4f, CHAIN_Y = 3.2f, CHAIN_SCALE = 0.0075f;

FieldSprites g_sprites;
// Room for every bubble with its figure and glow and the ring, made once.
AtlasBatch g_batch(3 * MAX_BUBBLES + 1);

}  // namespace

void set_field_sprites(const FieldSprites& sprites) { g_sprites = sprites; }

// Every bubble's figure, bubble and glow, then the selection ring, in one batch from the atlas:
// each quad placed as the matrix calls would place it, in the same order.
void draw_bubbles(const BellyGame& game) {
  const BubbleField& field = game.field;
  const SpriteAtlas& atlas = g_sprites.atlas;
  const SpritePass pass;
  const float pulse = static_cast<float>(std::sin(GLOW_PULSE_RATE * field.clock));
  for (const auto& item : field.bubbles.items) {
    const BellyBubble& b = *item;
    const float* tint = BUBBLE_KINDS[b.kind].tint;
    const float colour[4] = {tint[0], tint[1], tint[2], 1};
    const float size = 2 * b.radius * b.wobble;
    const QuadPlace bubble = QuadPlace{}.translated(b.x, b.y).rotated(b.rotation).scaled(size, size);
    // The figure lies under the see-through bubble, both tinted.
    if (b.kind != PLAIN_KIND) g_batch.add(atlas, b.kind, bubble.rotated(b.overlay_angle), colour);
    g_batch.add(atlas, BUBBLE_PICTURE, bubble, colour);
    if (b.special) {
      const float glow_colour[4] = {tint[0], tint[1], tint[2], SPECIAL_GLOW_ALPHA};
      const float glow = GLOW_SCALE * b.radius + GLOW_PULSE * pulse;
      g_batch.add(atlas, GLOW_PICTURE, QuadPlace{}.translated(b.x, b.y).scaled(glow, glow), glow_colour);
    }
  }
  if (const BellyBubble* s = field.selected) {
    const float ring_colour[4] = {1, 1, 1, RING_ALPHA};
    const QuadPlace ring = QuadPlace{}
                               .translated(s->x, s->y)
                               .rotated(wrap_degrees(RING_SPIN * field.clock))
                               .scaled(RING_SCALE * s->radius, RING_SCALE * s->radius);
    g_batch.add(atlas, SELECTION_PICTURE, ring, ring_colour);
  }
  g_batch.flush();
}

// Streaks stretched along their flight: (2, 0.5, 1) times the particle size.
void draw_bursts(const BellyGame& game) {
  const BurstList& list = game.bursts;
  if (list.bursts.empty()) return;
  const SpritePass pass;
  for (const BurstEffect& burst : list.bursts) {
    for (const BurstParticle& p : burst.particles) {
      glPushMatrix();
      glTranslatef(p.x, p.y, 0);
      glColor4f(p.grey, p.grey, p.grey, p.alpha);
      glRotatef(p.angle, 0, 0, 1);
      glScalef(2 * p.size, 0.5f * p.size, p.size);
      glCallList(list.sprite);
      glPopMatrix();
    }
  }
}

namespace {

// The HUD's figures: black, tilted, inside the world at a fixed place.
void begin_hud_figure(float x, float y, float scale) {
  glPushMatrix();
  glTranslatef(x, y, 0);
  glColor4f(HUD_COLOUR[0], HUD_COLOUR[1], HUD_COLOUR[2], HUD_COLOUR[3]);
  glScalef(scale, scale, scale);
  glRotatef(HUD_TILT, 0, 0, 1);
}

}  // namespace

void draw_hud(const BellyGame& game) {
  TextRenderer* text = TextRenderer::instance();
  const GlStateGuard guard;
  begin_hud_figure(MONEY_X, MONEY_Y, MONEY_SCALE);
  text->print_here("$%d", static_cast<int>(std::floor(game.score.shown_money + 0.5f)));
  glPopMatrix();
  begin_hud_figure(CHAIN_X, CHAIN_Y, CHAIN_SCALE);
  text->print_here("%d", game.score.best_chain);
  glPopMatrix();
  FloatingTextList::instance()->draw_all();
}

void draw_play_frame(const BellyGame& game) {
  game.body.draw();
  World::instance()->draw_background();
  draw_bubbles(game);
  draw_bursts(game);
  draw_hud(game);
}
