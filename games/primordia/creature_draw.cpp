// The creature's drawing in its own frame (origin at the feet, scaled by growth x depth scale):
// arms behind, legs, body, head with eyes, heart in front.
#include "creature_draw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "resources.h"
#include "sprite.h"

namespace {

// Filled by load_creature_sprites and shared by every creature; all ids stay 0 until then.
CreatureSprites g_sprites;

constexpr float ARM_SWAY_DEGREES = 15;
// Waving arms sway 40 times as fast as calm ones (10 against 0.25 times the same phase).
constexpr float WAVE_SWAY_RATE = 10;   // multiplies the phase while waving
constexpr float CALM_SWAY_RATE = 0.25f;
constexpr float ARM_DRAWN_LENGTH = 4;  // arms are drawn four times their genome length
constexpr float LEG_SWING_DEGREES = 15;
constexpr float LEG_LIFT = 0.125f;
constexpr float BREATH = 0.04f;
constexpr float HEAD_BOB = 0.025f;
constexpr float HELD_HEAD_SHAKE = 15;  // degrees, at 20 x the phase
constexpr float HEART_SCALE = 0.5f;
constexpr float FINGER_TILT = 35;      // degrees
constexpr float FINGER_SIZE = 7.5f;
constexpr QuadExtent ARM_QUAD{-0.5f, 0.5f, 0, 1};    // from the shoulder up to the tip
constexpr QuadExtent LEG_QUAD{-0.5f, 0.5f, -1, 0};   // from the hip down to the foot
constexpr QuadExtent FINGER_QUAD{0, 1, 0, 1};        // the fingertip at the corner (0, 0)

// One quarter of a slice picture between the centre and three outline points, as
// (outline index or -1 for the centre, s, t) in drawing order.
struct SliceVertex {
  // Index into the eight-point outline, or -1 for the centre.
  int point;
  float s, t;
};
// Each quarter joins the centre, one corner and that corner's two edge midpoints; the texture
// quarter stays fixed, so moving an outline point warps its part of the slice picture.
const SliceVertex SLICE_QUADS[4][4] = {
    {{7, 0, 0.5f}, {-1, 0.5f, 0.5f}, {1, 0.5f, 0}, {0, 0, 0}},        // top left
    {{-1, 0.5f, 0.5f}, {3, 1, 0.5f}, {2, 1, 0}, {1, 0.5f, 0}},        // top right
    {{5, 0.5f, 1}, {4, 1, 1}, {3, 1, 0.5f}, {-1, 0.5f, 0.5f}},        // bottom right
    {{6, 0, 1}, {5, 0.5f, 1}, {-1, 0.5f, 0.5f}, {7, 0, 0.5f}},        // bottom left
};

void compile_slices(unsigned list, unsigned texture, const Point2* outline) {
  glNewList(list, GL_COMPILE);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_QUADS);
  glNormal3f(0, 0, 1);
  for (const auto& quad : SLICE_QUADS) {
    for (const SliceVertex& v : quad) {
      // The centre is the outline's origin, not the average of its points.
      const Point2 p = v.point < 0 ? Point2{0, 0} : outline[v.point];
      glTexCoord2f(v.s, v.t);
      glVertex3f(p.x, p.y, 0);
    }
  }
  glEnd();
  glEndList();
}

// The scale stays on the current matrix, so callers push and pop around it.
void call_scaled(unsigned list, float sx, float sy) {
  glScalef(sx, sy, 1);
  glCallList(list);
}

void draw_arms(const Creature& c) {
  const Genome& g = c.genome;
  const float k = c.waving ? WAVE_SWAY_RATE : CALM_SWAY_RATE;
  for (int i = 0; i < g.arm_count; ++i) {
    const ArmShape& a = g.arms[i];
    // Arms with a positive angle sway the other way: an arm at 30 degrees sways between 15 and 45,
    // mirrored against an arm at -30.
    const float s = a.angle > 0 ? -1.0f : 1.0f;
    glPushMatrix();
    // The genome's arm height is relative to the body centre, which stands leg_length above the
    // feet.
    glTranslatef(0, g.leg_length + a.y, 0);
    glRotatef(a.angle + s * std::sin(c.phase * k) * ARM_SWAY_DEGREES, 0, 0, 1);
    call_scaled(g_sprites.arm, a.width, a.length * ARM_DRAWN_LENGTH);
    glPopMatrix();
  }
}

void draw_legs(const Creature& c) {
  const Genome& g = c.genome;
  const bool moving = c.state == CREATURE_WALKING || c.state == CREATURE_HELD;
  for (int i = 0; i < g.leg_count; ++i) {
    const LegShape& l = g.legs[i];
    float swing = 0, lift = 0;
    if (moving) {
      // Each leg's phase is shifted by 180 * i / leg_count, so the legs do not all swing together;
      // lift runs from 0 at w = -1 to 0.25 at w = 1.
      const float w = std::sin(c.leg_phase + 180.0f * i / g.leg_count);
      swing = LEG_SWING_DEGREES * w;
      lift = (w + 1) * LEG_LIFT;
    }
    glPushMatrix();
    // The leg quad hangs down from the hip and is leg_length long, so with no lift the foot
    // touches the origin.
    glTranslatef(l.x, lift + g.leg_length, 0);
    glRotatef(l.angle + swing, 0, 0, 1);
    call_scaled(g_sprites.leg, l.width, g.leg_length);
    glPopMatrix();
  }
}

void draw_eyes(const Creature& c) {
  const Genome& g = c.genome;
  // A blinking eye's bag is drawn black and its pupil is skipped; alpha follows the creature's, as
  // for a fading ghost.
  const float shade = c.blinking ? 0.0f : 1.0f;
  glColor4f(shade, shade, shade, c.alpha);
  for (int i = 0; i < g.eye_count; ++i) {
    const EyeShape& e = g.eyes[i];
    glPushMatrix();
    glTranslatef(e.x, e.y, 0);
    glRotatef(e.angle, 0, 0, 1);
    call_scaled(g_sprites.eye_bag, e.width, e.height);
    glPopMatrix();
    if (c.blinking) continue;
    glPushMatrix();
    glTranslatef(e.x, e.y, 0);
    // Pupil offsets and sizes are in units of the eye's smaller side: an eye of 0.4 by 0.2 gives m
    // = 0.2, so an offset of 0.5 moves the pupil by 0.1.
    const float m = std::min(e.width, e.height);
    glScalef(m, m, 1);
    glTranslatef(e.pupil_offset_x, e.pupil_offset_y, 0);
    call_scaled(g_sprites.pupil, e.pupil_width, e.pupil_height);
    glPopMatrix();
  }
}

// Drawn at the feet plus finger_rise and scaled only by the depth scale, not by growth; the tilt
// turns it about the fingertip, which sits at the quad's corner.
void draw_finger(const Creature& c) {
  glColor4f(1, 1, 1, 1);
  glPushMatrix();
  glTranslatef(c.x, c.y + c.finger_rise, c.z);
  glRotatef(FINGER_TILT, 0, 0, 1);
  glScalef(FINGER_SIZE * c.depth_scale, FINGER_SIZE * c.depth_scale, 1);
  glCallList(g_sprites.fingers[c.finger_flicked ? 1 : 0]);
  glPopMatrix();
}

void draw_body(const Creature& c) {
  const Genome& g = c.genome;
  // Each channel is multiplier x tint x brightness: tint 0.8 at brightness 0.5 gives 0.4.
  glColor4f(c.color_multiplier[0] * g.tint_r * c.brightness, c.color_multiplier[1] * g.tint_g * c.brightness,
            c.color_multiplier[2] * g.tint_b * c.brightness, c.alpha);
  glPushMatrix();
  glTranslatef(c.x, c.y + c.rise, c.z);
  // From here on, units are those of the genome.
  glScalef(c.scale(), c.scale(), 1);
  draw_arms(c);
  draw_legs(c);

  glPushMatrix();
  glTranslatef(0, g.leg_length, 0);
  // The body swells and shrinks by up to 4% with the phase.
  const float breath = 1 + BREATH * std::sin(c.phase);
  glScalef(breath, breath, 1);
  glCallList(c.body_list);
  glPopMatrix();

  glPushMatrix();
  glTranslatef(g.head_offset_x, g.leg_length + g.head_offset_y + HEAD_BOB * std::sin(c.phase), 0);
  // A held creature shakes its head 15 degrees each way, 20 times as fast as its phase.
  if (c.state == CREATURE_HELD) glRotatef(HELD_HEAD_SHAKE * std::sin(20 * c.phase), 0, 0, 1);
  glCallList(c.head_list);
  draw_eyes(c);
  glPopMatrix();

  // Drawn last, so the heart shows in front of the head at the body centre.
  if (c.heart_shown) {
    glColor4f(1, 1, 1, 1);
    glPushMatrix();
    glTranslatef(0, g.leg_length, 0);
    const float beat = HEART_SCALE * (1 + 0.04f * std::sin(10 * c.phase));
    call_scaled(g_sprites.heart, beat, beat);
    glPopMatrix();
  }
  glPopMatrix();
}

}  // namespace

const CreatureSprites& creature_sprites() { return g_sprites; }

void load_creature_sprites() {
  using namespace primordia_files;
  g_sprites.eye_bag = make_sprite_quad(EYE_BAG);
  g_sprites.pupil = make_sprite_quad(PUPIL);
  g_sprites.arm = load_sprite(ARM, {}, ARM_QUAD).list;
  g_sprites.leg = load_sprite(LEG, {}, LEG_QUAD).list;
  g_sprites.shadow = make_sprite_quad(SHADOW);
  g_sprites.heart = make_sprite_quad(HEART);
  g_sprites.splatter = make_sprite_quad(SPLATTER);
  g_sprites.fingers[0] = load_sprite(FINGER_1, {}, FINGER_QUAD).list;
  g_sprites.fingers[1] = load_sprite(FINGER_2, {}, FINGER_QUAD).list;
  g_sprites.head_texture = load_tga_texture(HEAD_SLICE);
  g_sprites.body_texture = load_tga_texture(BODY_SLICE);
}

void build_slice_meshes(Creature& c) {
  // Needs a current GL context; the previous lists are deleted so each creature owns exactly two.
  if (c.head_list) glDeleteLists(c.head_list, 1);
  if (c.body_list) glDeleteLists(c.body_list, 1);
  c.head_list = glGenLists(1);
  c.body_list = glGenLists(1);
  compile_slices(c.head_list, g_sprites.head_texture, c.genome.head_outline);
  compile_slices(c.body_list, g_sprites.body_texture, c.genome.body_outline);
  c.mesh_dirty = false;
}

void draw_creature(Creature& c) {
  if (c.mesh_dirty) build_slice_meshes(c);
  // A crushed creature shows only the finger; its splatter comes from the shadow pass.
  if (c.state == CREATURE_SQUASHED) {
    draw_finger(c);
  } else {
    draw_body(c);
  }
}

void draw_creature_shadow(const Creature& c) {
  float sx, sy;
  unsigned list;
  if (is_pickable(c.state)) {
    glColor4f(1, 1, 1, 1);
    // At scale 1 the shadow is 2 wide and 0.5 tall.
    const float k = c.scale() * 0.5f;
    sx = 4 * k;
    sy = k;
    list = g_sprites.shadow;
  } else if (c.state == CREATURE_SQUASHED) {
    glColor4f(1, 1, 1, c.splatter_alpha);
    // Equals scale() x splatter_scale x 0.75, with a 3:1 spread.
    const float k = c.growth * c.splatter_scale * c.depth_scale * 0.75f;
    sx = 3 * k;
    sy = k;
    list = g_sprites.splatter;
  } else {
    return;  // ghosts cast no shadow
  }
  glPushMatrix();
  // At the feet, without rise.
  glTranslatef(c.x, c.y, c.z);
  call_scaled(list, sx, sy);
  glPopMatrix();
}
