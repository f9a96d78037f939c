// The play frame of both builds, in drawing order.
#include "scene.h"

#include <GL/gl.h>

#include "camera.h"
#include "game_app.h"
#include "text.h"
#include "sprite.h"
#include "world.h"

namespace {

// A cloud of the fixed sky layout; all use the cloud picture.
struct Cloud {
  float x, y, z;
  float width, height;
  float alpha;
};

const Cloud CLOUDS[] = {
    {-2.5f, 3.0f, -0.001f, 2, 0.5f, 0.15f}, {3.5f, 6.5f, -0.001f, 5, 1, 0.16f},
    {2.5f, 15.5f, 1.6f, 4, 2, 0.26f},       {-1.5f, 13.5f, 3.0f, 8, 3, 0.26f},
    {-3.5f, 23.5f, 1.6f, 8, 2, 0.26f},      {3.5f, 25.5f, 3.6f, 8, 2, 0.46f},
    {-4.5f, 8.0f, 1.6f, 8, 2, 0.36f},
};

constexpr float SELECTOR_SCALE = 5.0f;        // times the hovered ball's radius
constexpr float SELECTOR_SPIN = -540.0f;      // degrees per second: 1.5 turns clockwise
constexpr float STRIP_ALPHA = 0.8f;
constexpr float STRIP_Z = 0.01f;
constexpr float STRIP_WIDTH = 12.0f;
constexpr float STRIP_HEIGHT = 0.75f;
constexpr float STRIP_SPACING = 10.0f;
constexpr int STRIP_COUNT = 10;               // above the doubled lowest one
constexpr float ARROW_EYE_X = 3.5f, ARROW_EYE_Y = -3.5f, ARROW_EYE_Z = -4.0f;
constexpr float ARROW_SCALE = 0.75f;
constexpr float HUD_SCALE = 0.4f;
constexpr float HUD_X = 10.0f;
constexpr float HUD_HEIGHT_Y = 767.0f;
constexpr float HUD_BALLS_Y = 734.0f;
constexpr float HUD_ALPHA = 0.5f;

SceneSprites g_sprites;

void draw_sprite(unsigned list, float x, float y, float z, float width, float height) {
  glPushMatrix();
  glTranslatef(x, y, z);
  glScalef(width, height, 1);
  glCallList(list);
  glPopMatrix();
}

void draw_goo_balls(GooBallList& goo_balls) {
  const SpritePass pass;
  for (int i = 0; i < goo_balls.count(); ++i) goo_balls.ball(i)->draw();
  // The hovered ball stays hovered while carried, even when it is hidden for a bridge.
  GooBall* hovered = goo_balls.hovered;
  if (hovered) {
    goo_balls.selector_angle += SELECTOR_SPIN * static_cast<float>(GameApp::instance()->frame_time());
    glColor4f(1, 1, 1, 1);
    glPushMatrix();
    glTranslatef(hovered->x, hovered->y, 0);
    glScalef(SELECTOR_SCALE * hovered->radius, SELECTOR_SCALE * hovered->radius, 1);
    glRotatef(goo_balls.selector_angle, 0, 0, 1);
    glCallList(goo_balls.selector_list);
    glPopMatrix();
  }
}

// gloopspire: strips every 10 units from 25 up, the lowest drawn twice; coilspire: one line.
void draw_cloud_strips(bool all_strips) {
  const SpritePass pass;
  glColor4f(1, 1, 1, STRIP_ALPHA);
  draw_sprite(g_sprites.cloud, 0, CLOUD_LINE, STRIP_Z, STRIP_WIDTH, STRIP_HEIGHT);
  if (all_strips) {
    for (int i = 0; i < STRIP_COUNT; ++i) {
      draw_sprite(g_sprites.cloud, 0, CLOUD_LINE + STRIP_SPACING * static_cast<float>(i), STRIP_Z,
                  STRIP_WIDTH, STRIP_HEIGHT);
    }
  }
}

void draw_clouds() {
  const SpritePass pass;
  for (const Cloud& c : CLOUDS) {
    glColor4f(1, 1, 1, c.alpha);
    draw_sprite(g_sprites.cloud, c.x, c.y, c.z, c.width, c.height);
  }
}

// In eye space, so it keeps its place near the lower-right corner whatever the camera does.
void draw_top_arrow(const TopArrow& arrow) {
  const SpritePass pass;
  glDisable(GL_DEPTH_TEST);
  glColor4f(1, 1, 1, 1);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(ARROW_EYE_X, ARROW_EYE_Y, ARROW_EYE_Z);
  glRotatef(arrow.angle, 0, 0, 1);
  glScalef(ARROW_SCALE, ARROW_SCALE, ARROW_SCALE);
  glCallList(arrow.sprite_list);
  glPopMatrix();
}

void draw_hud(const Tower& tower) {
  TextRenderer* text = TextRenderer::instance();
  const GlStateGuard guard;
  glPushMatrix();
  glLoadIdentity();
  glScalef(HUD_SCALE, HUD_SCALE, HUD_SCALE);
  glColor4f(1, 1, 1, HUD_ALPHA);
  text->print_text(HUD_X, HUD_HEIGHT_Y, "Height: %.2f meters", tower.max_height);
  text->print_text(HUD_X, HUD_BALLS_Y, "Goo Balls Used: %d", tower.balls.count());
  glPopMatrix();
}

}  // namespace

void set_scene_sprites(const SceneSprites& sprites) { g_sprites = sprites; }

void draw_play_frame(TowerGame& game) {
  const bool full_scene = game.rules().hud_and_arrow;
  Camera::instance()->apply();
  World::instance()->draw_background();
  game.tower.springs.draw_all();
  game.tower.balls.draw_all();
  draw_goo_balls(game.goo_balls);
  draw_cloud_strips(game.rules().cloud_strips);
  draw_clouds();
  if (full_scene) {
    draw_top_arrow(game.arrow);
    draw_hud(game.tower);
  }
  FloatingTextList::instance()->draw_all();
}
