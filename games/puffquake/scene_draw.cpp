// Loading and drawing of the scene: balloon, boy, girl, windmills, rain streaks and the spectrum
// graph. Every pass sets the GL state it needs and switches it off again.
#include <GL/gl.h>

#include <algorithm>

#include "puff_resources.h"
#include "scene.h"
#include "tga.h"
#include "utility.h"

namespace {

constexpr QuadExtent HANGING_FROM_BOTTOM{-0.5f, 0.5f, 0.0f, 1.0f};  // the balloon's knot at (0, 0)
constexpr QuadExtent REACHING_LEFT{-1.0f, 0.0f, 0.0f, 1.0f};        // the shoulder at (0, 0)

unsigned g_windmill_base = 0, g_windmill_wheel = 0, g_windmill_blur = 0;

// A picture's quad list without the parts that cannot show, for the pictures drawn only through
// the sprite pass (whose alpha test drops what is left out) and never turned: the parts meet along
// edges that a turn would no longer map to the same pixels, leaving one-pixel cracks between them.
unsigned trimmed_quad(const char* path) { return load_sprite(path, TRIMMED_SPRITE).list; }

}  // namespace

// ---- Balloon and boy ----------------------------------------------------------------------------

void Balloon::draw() {
  // Pulled up hard, it is drawn wider and shorter; popped or landed, flat.
  const float s = std::clamp(force_y / mass, -15.0f, 15.0f);
  const float c = -s / 60.0f;
  width_factor = 1.0f - c;
  height_factor = state == BALLOON_FLYING ? 1.0f + c : 0.25f;
  begin_sprite_pass();
  glColor4f(1, 1, 1, 1);
  glPushMatrix();
  glTranslatef(x, y, 0);
  glScalef(2 * radius * width_factor, 2.2f * radius * height_factor, 1);
  glRotatef(angle, 0, 0, 1);
  glCallList(sprite_list);
  glPopMatrix();
  end_sprite_pass();
}

void Boy::load() {
  using namespace puff_files;
  // One list per face: the draw picks the face looking up or down.
  head_up_list = trimmed_quad(BOY_HEAD);
  head_down_list = trimmed_quad(BOY_HEAD_DOWN);
  body_list = trimmed_quad(BOY_BODY);
  balloon.sprite_list = load_sprite(BALLOON, {}, HANGING_FROM_BOTTOM).list;  // turned
  string_list.sprite_list = make_sprite_quad(STRING);
  string->sprite_list = string_list.sprite_list;
}

void Boy::draw() {
  string_list.draw_all();  // black
  balloon.draw();
  begin_sprite_pass();
  glColor4f(1, 1, 1, 1);
  glPushMatrix();
  glTranslatef(x - 0.02f * size, y - 0.76f * size, z);
  glScalef(0.7f * size, 0.7f * 0.75f * size, 1);
  glCallList(body_list);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(x, y, z);
  glScalef(1.2f * size, 1.2f * size, 1);
  glCallList(balloon.y >= y ? head_up_list : head_down_list);
  glPopMatrix();
  end_sprite_pass();
}

// ---- Girl ---------------------------------------------------------------------------------------

void Girl::load() {
  using namespace puff_files;
  head_list = make_sprite_quad(GIRL_HEAD);  // turned
  body_list = trimmed_quad(GIRL_BODY);
  arm_list = load_sprite(GIRL_ARM, {}, REACHING_LEFT).list;  // turned
  // The shot: the ink picture over the arm's quad and over the centred one, in one list.
  const unsigned ink = load_tga_texture(INK_GLOP);
  const unsigned along_arm = make_quad_list(ink, REACHING_LEFT);
  const unsigned centred = make_quad_list(ink, UNIT_QUAD);
  shot_list = glGenLists(1);
  glNewList(shot_list, GL_COMPILE);
  glCallList(along_arm);
  glCallList(centred);
  glEndList();
}

void Girl::draw() const {
  begin_sprite_pass();
  if (shot_shown) {
    glColor4f(0, 0, 0, 1);
    glPushMatrix();
    glTranslatef(shot_mid_x, shot_mid_y, z);
    glRotatef(shot_angle + 90.0f, 0, 0, 1);
    glScalef(0.06f, shot_length, 1);
    glCallList(shot_list);
    glPopMatrix();
    glColor4f(1, 1, 1, 1);
  }
  glPushMatrix();
  glTranslatef(arm_pivot_x, arm_pivot_y, z);
  glScalef(size, size, 1);
  glRotatef(arm_angle, 0, 0, 1);
  glCallList(arm_list);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(x - 0.02f * size, y - 0.72f * size, z);
  glScalef(size, 0.5f * size, 1);
  glCallList(body_list);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(x, y, z);
  glScalef(1.2f * size, 1.2f * size, 1);
  glRotatef(head_angle, 0, 0, 1);
  glCallList(head_list);
  glPopMatrix();
  end_sprite_pass();
}

// ---- Windmills ----------------------------------------------------------------------------------

void Windmill::load_sprites() {
  using namespace puff_files;
  g_windmill_base = trimmed_quad(WINDMILL_BASE);
  g_windmill_wheel = make_sprite_quad(WINDMILL_WHEEL);  // turned
  g_windmill_blur = make_sprite_quad(WINDMILL_WHEEL_BLUR);
}

void Windmill::draw() const {
  begin_sprite_pass();
  glPushMatrix();
  glTranslatef(x, y, z);
  glScalef(size, 2 * size, 1);
  glCallList(g_windmill_base);
  glPopMatrix();
  glPushMatrix();
  glTranslatef(x, y + size, z);  // the wheel's hub at the top of the base
  glScalef(size / 2, size / 2, 1);
  glRotatef(angle, 0, 0, 1);
  // The sharp wheel fades into the blurred one; a layer at alpha 0 would only be discarded by the
  // alpha test, pixel by pixel, so it is not drawn.
  if (sharp_alpha > 0) {
    glColor4f(1, 1, 1, sharp_alpha);
    glCallList(g_windmill_wheel);
  }
  if (sharp_alpha < 1) {
    glColor4f(1, 1, 1, 1 - sharp_alpha);
    glCallList(g_windmill_blur);
  }
  glPopMatrix();
  end_sprite_pass();
}

// ---- Ink rain -----------------------------------------------------------------------------------

void InkRain::tint(const RingParticle&) const {
  glColor4f(0, 0, 0, 0.5f + random_float(0.5f));  // drawn afresh every frame: the streaks flicker
}

// ---- Spectrum display ---------------------------------------------------------------------------

void SpectrumDisplay::load() {
  background_texture = load_tga_texture(puff_files::SPECTRUM_BG);
}

void SpectrumDisplay::draw() const {
  begin_sprite_pass();
  // The background picture is drawn at alpha 0, which leaves nothing on screen: only what it
  // leaves behind is kept, its picture bound and texture coordinate (0, 0), so the graph's lines
  // take the corner texels' alpha. (Its quad would cover most of the window only for the alpha
  // test to discard every pixel.)
  glBindTexture(GL_TEXTURE_2D, background_texture);
  glTexCoord2f(0, 0);
  glColor4f(0, 0, 0, 0.5f);
  glBegin(GL_LINE_STRIP);
  glVertex3f(left, bottom, z);
  for (int i = 0; i < SHOWN; ++i) {
    float px = 0, py = 0;
    point(i, &px, &py);
    glVertex3f(px, py, z);
  }
  glEnd();
  end_sprite_pass();
}
