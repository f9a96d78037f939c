// The body's clock and smoke, and its drawing.
#include "body.h"

#include <GL/gl.h>

#include <cmath>

#include "sprite.h"

namespace {

constexpr float SMOKE_X = 1.75f;
constexpr float HAND_Y = 2.828f;

struct Part {
  unsigned BodySprites::*sprite;
  float x, y;          // translation at rest
  float bob, bob_rate; // y += bob sin(bob_rate t)
  float sway, sway_rate;  // rotation in degrees: sway sin(sway_rate t)
  float scale_x, scale_y;
};

// Drawn in this order, each under the next.
constexpr Part PARTS[] = {
    {&BodySprites::head, -1.1282f, 5.48f, 0.02f, 17.2f, 5.0f, 10.0f, 1.45f, 0.95f},
    {&BodySprites::arm_left, 1.419f, 3.002f, 0.015f, 34.2f, 0.0f, 0.0f, 0.7f, 0.7f},
    {&BodySprites::arm_right, -3.575f, 3.402f, 0.02f, 19.2f, 0.0f, 0.0f, 0.7f, 0.7f},
    {&BodySprites::leg_left, -0.56f, 0.3f, 0.02f, 17.2f, 0.0f, 0.0f, 0.4f, 0.4f},
    {&BodySprites::leg_right, -1.46f, 0.3f, 0.02f, 17.2f, 0.0f, 0.0f, 0.4f, 0.4f},
};

}  // namespace

BellyCharacter::BellyCharacter() {
  smoke.origin_x = SMOKE_X;
  smoke.origin_y = HAND_Y;
  smoke.start_velocity_x = 0.0f;
  smoke.start_velocity_y = 0.4f;
  smoke.jitter = 0.05f;
  smoke.rate = 45.0f;
  const float colour[4] = {0.9f, 0.9f, 0.9f, 0.08f};
  for (int i = 0; i < 4; ++i) smoke.color[i] = colour[i];
  smoke.acceleration_x = 0.0f;
  smoke.acceleration_y = 0.5f;  // the smoke speeds up as it rises
  smoke.size = 0.25f;
  smoke.orient_along_velocity = false;
  smoke.draw_scale[0] = 0.35f;
  smoke.draw_scale[1] = 0.75f;
  smoke.draw_scale[2] = 0.35f;
}

void BellyCharacter::load_sprites(const BodySprites& loaded, const char* smoke_picture) {
  sprites = loaded;
  smoke.set_sprite(smoke_picture);
}

float BellyCharacter::hand_y(double t) { return HAND_Y + 0.015f * static_cast<float>(std::sin(34.2 * t)); }

void BellyCharacter::update(float dt) {
  // The smoke leaves the hand where the last frame drew it.
  smoke.origin_y = hand_y(clock);
  clock += dt;
  smoke.update(dt);
}

void BellyCharacter::draw() const {
  {
    const SpritePass pass;
    glColor4f(1, 1, 1, 1);
    const double t = clock;
    for (const Part& part : PARTS) {
      glPushMatrix();
      glTranslatef(part.x, part.y + part.bob * static_cast<float>(std::sin(part.bob_rate * t)), 0);
      if (part.sway != 0.0f) glRotatef(part.sway * static_cast<float>(std::sin(part.sway_rate * t)), 0, 0, 1);
      glScalef(part.scale_x, part.scale_y, 1);
      glCallList(sprites.*part.sprite);
      glPopMatrix();
    }
  }
  smoke.draw();  // a pass of its own, after the parts' state is put back
}
