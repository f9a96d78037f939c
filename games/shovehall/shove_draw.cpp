// The hall's drawing with OpenGL 1.1: every picture is a registry quad, but the people's parts
// (opaque ones, mouths and flames) come from one atlas of their pictures, each cut to what can
// show; the option card has a list of its own. Each draw sets the blending and alpha test it
// needs and switches them off again.
#include "shove_draw.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "picture_bounds.h"
#include "shove_resources.h"
#include "sprite.h"
#include "sprite_atlas.h"
#include "texture_registry.h"
#include "tga.h"

namespace {

constexpr float PERSON_ALPHA_REF = 0.95f;  // bodies, faces and gun hands are opaque inside
constexpr float FIRE_ALPHA_REF = 0.1f;
constexpr float BOB_PERIOD = 300.0f;
constexpr float BODY_BOB = 0.1f;
constexpr float FACE_BOB = 0.5f * 0.19f;
constexpr float BODY_BOB_LAG = 2.6f;  // radians behind the face
constexpr Vec3 NO_AXIS{0, 0, 1};

PeopleImages g_images;
unsigned g_card_list = 0;

int add(const shove_files::Picture& p) {
  return TextureRegistry::instance()->register_texture(p.name, p.path, p.blend);
}

// A display list of one quad in z = 0 facing the viewer, from (x0, y0) to (x1, y1), with the
// picture's top row along the upper edge. With `bind`, the list binds `texture` first (0, a
// picture that failed to load, draws untextured).
unsigned make_quad_list(float x0, float y0, float x1, float y1, bool bind, unsigned texture = 0) {
  const unsigned list = glGenLists(1);
  glNewList(list, GL_COMPILE);
  if (bind) glBindTexture(GL_TEXTURE_2D, texture);
  glBegin(GL_QUADS);
  glNormal3f(0, 0, 1);
  glTexCoord2f(0, 1);
  glVertex3f(x0, y0, 0);
  glTexCoord2f(1, 1);
  glVertex3f(x1, y0, 0);
  glTexCoord2f(1, 0);
  glVertex3f(x1, y1, 0);
  glTexCoord2f(0, 0);
  glVertex3f(x0, y1, 0);
  glEnd();
  glEndList();
  return list;
}

void draw(int index, Vec3 at, Vec3 scale, float alpha_ref) {
  TextureRegistry::instance()->draw_entry(index, at, scale, 0, NO_AXIS, alpha_ref);
}

// Blending, and the alpha test passing alpha above `alpha_ref` (none for 0), as a blended entry
// is drawn; and both off again.
void begin_blended(float alpha_ref) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  if (alpha_ref != 0) {
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, alpha_ref);
  }
}

void end_blended() {
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_BLEND);
}

struct PersonPose {
  Vec3 body;
  float body_width;
  Vec3 face;
};

// The bobbing: the body breathes in width, the face nods a little, each at its own rate.
PersonPose pose_of(const Person& p, float now_ms) {
  const float phase = now_ms * p.bob_rate / BOB_PERIOD + p.bob_phase;
  return {p.body_position, p.body_size.x + BODY_BOB * std::sin(phase + BODY_BOB_LAG),
          {p.position.x, p.position.y + FACE_BOB * std::sin(phase), p.position.z}};
}

// The parts of a person that are opaque inside (alpha test 0.95). A person shows the face over the
// body over the gun hand (only when armed); they are drawn the other way round, face first.
enum class Part { GUN, BODY, FACE };
constexpr Part SOLID_PARTS[] = {Part::FACE, Part::BODY, Part::GUN};

// The picture a person shows for a part, or -1 for none.
int part_image(const Person& p, Part part) {
  switch (part) {
    case Part::GUN:
      if (p.state != ARMED) return -1;
      return p.gun_side == 1 ? g_images.gun_right : g_images.gun_left;  // the side they were born with
    case Part::BODY:
      return g_images.bodies[p.body_tone];
    case Part::FACE:
      return g_images.faces[2 * p.face_tone];
  }
  return -1;
}

// Every picture a part can show.
std::vector<int> part_images(Part part) {
  switch (part) {
    case Part::GUN:
      return {g_images.gun_right, g_images.gun_left};
    case Part::BODY:
      return {g_images.bodies.begin(), g_images.bodies.end()};
    case Part::FACE: {
      std::vector<int> faces;
      for (int tone = 0; tone < shove_files::TONES; ++tone) faces.push_back(g_images.faces[2 * tone]);
      return faces;
    }
  }
  return {};
}

std::vector<int> g_part_images[3];  // part_images of each part, once the pictures are registered

// Every picture a person shows (the solid parts, the mouths and the flames) in one texture (see
// pack_atlas), so each part of the whole crowd is one run of quads with no texture change in it;
// each picture cut to what passes its alpha test (`cuts`, by registry index; empty for a
// picture that shows nothing).
struct PeopleAtlas {
  unsigned texture = 0;
  std::vector<AtlasPicture> cuts;
};
PeopleAtlas g_atlas;
constexpr int ATLAS_SHELF_WIDTH = 1024;

// A picture's texels, rows top-first (one white texel for a picture that failed to load, which
// draws untextured: white).
TgaImage read_pixels(unsigned texture) {
  TgaImage p;
  p.width = p.height = 1;
  p.bits_per_pixel = 32;
  p.pixels = {255, 255, 255, 255};
  if (texture == 0) return p;
  GLint previous = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &p.width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &p.height);
  p.pixels.resize(static_cast<size_t>(p.width) * p.height * 4);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.pixels.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  return p;
}

// The alpha test a picture is drawn with: the flames' and the people's opaque parts'; the mouths
// have none (0), so every fragment of theirs writes its depth and a mouth's cut is its whole picture.
float alpha_ref_of(int image) {
  const auto is_one_of = [image](const auto& images) {
    return std::find(images.begin(), images.end(), image) != images.end();
  };
  if (is_one_of(g_images.mouths)) return 0;
  if (is_one_of(g_images.fire)) return FIRE_ALPHA_REF;
  return PERSON_ALPHA_REF;
}

// Builds the atlas of the given registry pictures, each cut to what passes its alpha test
// (alpha_ref_of).
void build_atlas(const std::vector<int>& images) {
  TextureRegistry* registry = TextureRegistry::instance();
  std::vector<TgaImage> pictures;
  for (int image : images) pictures.push_back(read_pixels(registry->entry(image).texture));
  std::vector<const TgaImage*> packed;
  for (const TgaImage& p : pictures) packed.push_back(&p);
  const AtlasPixels atlas = pack_atlas(packed, ATLAS_SHELF_WIDTH);
  g_atlas.cuts.assign(registry->count(), {});
  for (size_t i = 0; i < pictures.size(); ++i) {
    const TgaImage& p = pictures[i];
    const float alpha_ref = alpha_ref_of(images[i]);
    const std::optional<TexelRect> r = alpha_ref == 0 ? TexelRect{0, 0, p.width, p.height}
                                                      : alpha_test_bounds(p.pixels.data(), p.width, p.height, alpha_ref);
    if (r) g_atlas.cuts[images[i]] = atlas_part(atlas, i, *r);
  }
  g_atlas.texture = upload_texture(atlas.rgba.data(), atlas.width, atlas.height);
}

// The corners of the registry quad from (-1, -1) to (1, 1), moved and scaled (the quad draw_entry
// draws, unturned, without a matrix of its own), inside a glBegin(GL_QUADS) run, for only the cut
// of the quad's picture: the same pixels wherever the alpha test can pass.
void cut_corners(Vec3 at, Vec3 scale, const AtlasPicture& c) {
  const QuadExtent& e = c.extent;
  if (e.left == e.right) return;
  // The registry quad spans -1 to 1, twice the unit quad.
  const float x0 = at.x + scale.x * (2 * e.left), x1 = at.x + scale.x * (2 * e.right);
  const float y0 = at.y + scale.y * (2 * e.bottom), y1 = at.y + scale.y * (2 * e.top);
  glNormal3f(0, 0, 1);
  glTexCoord2f(c.s0, c.t1);
  glVertex3f(x0, y0, at.z);
  glTexCoord2f(c.s1, c.t1);
  glVertex3f(x1, y0, at.z);
  glTexCoord2f(c.s1, c.t0);
  glVertex3f(x1, y1, at.z);
  glTexCoord2f(c.s0, c.t0);
  glVertex3f(x0, y1, at.z);
}

void part_corners(const Person& p, Part part, const AtlasPicture& cut, float now_ms) {
  const PersonPose pose = pose_of(p, now_ms);
  const Vec3 body = pose.body;
  switch (part) {
    case Part::GUN: {
      const float side = p.gun_side == 1 ? -6.0f : 6.0f;
      cut_corners({body.x + side, body.y + 6, body.z}, {4, 1.5f, 3}, cut);
      break;
    }
    case Part::BODY:
      cut_corners(body, {pose.body_width, 9, 3}, cut);
      break;
    case Part::FACE:
      cut_corners(pose.face, p.face_size, cut);
      break;
  }
}

// Where a see-through part of a person in `state` goes (the singing mouth, the flames), as one
// quad of a run from the atlas.
void see_through_corners(const Person& p, PersonState state, const Crowd& crowd, float now_ms) {
  const PersonPose pose = pose_of(p, now_ms);
  if (state == SINGING) {
    cut_corners(pose.face - p.mouth_offset, p.mouth_size, g_atlas.cuts[g_images.mouths[p.mouth_image]]);
  } else {
    const FireAnimator& fire = crowd.animators[p.fire_animation];
    cut_corners({pose.face.x, pose.face.y + 7, pose.face.z}, p.fire_size, g_atlas.cuts[g_images.fire[fire.frame]]);
  }
}

// The opaque parts of the crowd, before anything behind them is drawn. They go part by part
// (faces, bodies, gun hands), row by row nearest first (the camera looks down -z, so the last row
// is nearest), and within a row picture by picture, then by cell and in each cell as it was. Each
// part is one run of quads from the atlas: the software renderer pays for every draw, every
// texture change and every matrix change. Drawn nearest first and face first, the depth test
// turns away the hidden fragments of whatever is behind before they are textured. A person's
// body and gun hand lie in the face's plane: the same depth, to the last bit, where they meet.
// Drawn after the faces with the strictly-less depth test, they stay under their face, and the
// gun hand under the body, as when each was drawn over the one before with less-or-equal. Where
// two people stand at the very same depth, the order decides which shows: at the same z they
// stand in one row, so they keep the order they had when a part went picture by picture first.
// (Two in neighbouring rows whose depths round to one depth buffer value, a few thousandths
// apart, can show the other way round where they overlap: a few pixels now and then.) Nothing is
// blended: inside, these parts are opaque, and only their rims (alpha between 0.95 and 1) lose
// the at most 5 % of what lies behind them that blending would mix in.
void draw_crowd_solid(const Crowd& crowd, float now_ms) {
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, PERSON_ALPHA_REF);
  glBindTexture(GL_TEXTURE_2D, g_atlas.texture);
  for (Part part : SOLID_PARTS) {
    glDepthFunc(part == Part::FACE ? GL_LEQUAL : GL_LESS);
    glBegin(GL_QUADS);
    for (int row = GRID_SIDE - 1; row >= 0; --row) {
      for (int image : g_part_images[static_cast<int>(part)]) {
        for (int column = 0; column < GRID_SIDE; ++column) {
          for (const Person* p : crowd.cell_at(column * GRID_SIDE + row)) {
            if (part_image(*p, part) == image) part_corners(*p, part, g_atlas.cuts[image], now_ms);
          }
        }
      }
    }
    glEnd();
  }
  glDepthFunc(GL_LEQUAL);  // as the hall has it
  glDisable(GL_ALPHA_TEST);
}

// The see-through parts over everything opaque, so a half-transparent flame shows the people and
// the hall behind it: every singing mouth (blended, no alpha test), then every flame (alpha above
// 0.1), each kind in cell order in one run of quads from the atlas. Drawn one quad at a time, each
// with its own texture and blending switched on and off, they cost the renderer a copy of its
// draw state per person (some 45 KB), memory it keeps from frame to frame: a crowd of 500 burning
// or singing people held 23 MB more than an idle one. The order differs from plain cell order
// only between a mouth and a flame.
void draw_see_through_run(const Crowd& crowd, PersonState state, float alpha_ref, float now_ms) {
  begin_blended(alpha_ref);
  glBegin(GL_QUADS);
  for (int i = 0; i < CELL_COUNT; ++i) {
    for (const Person* p : crowd.cell_at(i)) {
      if (p->state == state) see_through_corners(*p, state, crowd, now_ms);
    }
  }
  glEnd();
  end_blended();
}

void draw_crowd_see_through(const Crowd& crowd, float now_ms) {
  glBindTexture(GL_TEXTURE_2D, g_atlas.texture);
  draw_see_through_run(crowd, SINGING, 0, now_ms);
  draw_see_through_run(crowd, BURNING, FIRE_ALPHA_REF, now_ms);
}

// The hall: the floor, turned to lie flat (its far edge at z = FLOOR_AT.z - FLOOR_SCALE.y), and
// the back wall behind it, each a registry quad moved and scaled.
constexpr Vec3 FLOOR_AT{0, -20, 100}, FLOOR_SCALE{200, 150, 1};
constexpr Vec3 WALL_AT{-1, 0, -80}, WALL_SCALE{225, 150, 1};
constexpr float WALL_CUT_MARGIN = 1;  // the cut wall reaches this far under the floor's far edge
// The least height of the eye over the floor for the cut: lower, the floor the eye looks along
// could come nearer than the near plane, which clips it away.
constexpr float EYE_OVER_FLOOR = 1;

// How far up from its lower edge (in the wall quad's units, -1 to 1) the wall can be left out
// because the floor hides it from the eye this frame; -1 (nothing) when it cannot be told. The
// eye sees the floor's far edge (height FLOOR_AT.y, depth z_f) cross the wall (depth z_w) at
//   y_cut = eye.y + (FLOOR_AT.y - eye.y) (eye.z - z_w) / (eye.z - z_f);
// every wall point below it lies behind a point of the floor, as long as the eye is above the
// floor and in front of its far edge and the floor is wide enough there: each ray to the wall's
// lower corners crosses the floor's plane within its width.
float hidden_wall_below(const ViewMatrices& m) {
  const Vec3 eye{static_cast<float>(-m.modelview[12]), static_cast<float>(-m.modelview[13]),
                 static_cast<float>(-m.modelview[14])};
  const float z_f = FLOOR_AT.z - FLOOR_SCALE.y, z_n = FLOOR_AT.z + FLOOR_SCALE.y, z_w = WALL_AT.z;
  if (eye.y <= FLOOR_AT.y + EYE_OVER_FLOOR || eye.z <= z_f || eye.z >= z_n || std::abs(eye.x) > FLOOR_SCALE.x) return -1;
  const float s = (eye.z - z_f) / (eye.z - z_w);  // how far along a ray to the wall the edge lies
  for (const float x_w : {WALL_AT.x - WALL_SCALE.x, WALL_AT.x + WALL_SCALE.x}) {
    if (std::abs(eye.x + (x_w - eye.x) * s) > FLOOR_SCALE.x) return -1;
  }
  const float y_cut = eye.y + (FLOOR_AT.y - eye.y) / s - WALL_CUT_MARGIN;
  return std::clamp((y_cut - WALL_AT.y) / WALL_SCALE.y, -1.0f, 1.0f);
}

// The back wall from `cut` (see hidden_wall_below) to its top: the registry quad's part there,
// drawn as draw_entry draws the opaque wall, through the same matrices.
void draw_wall_above(float cut) {
  glBindTexture(GL_TEXTURE_2D, TextureRegistry::instance()->entry(g_images.backer).texture);
  glPushMatrix();
  glTranslatef(WALL_AT.x, WALL_AT.y, WALL_AT.z);
  glScalef(WALL_SCALE.x, WALL_SCALE.y, WALL_SCALE.z);
  const float t_cut = (1 - cut) / 2;  // the texture's row at the cut (row 0 along the top)
  glBegin(GL_QUADS);
  glNormal3f(0, 0, 1);
  glTexCoord2f(0, t_cut);
  glVertex3f(-1, cut, 0);
  glTexCoord2f(1, t_cut);
  glVertex3f(1, cut, 0);
  glTexCoord2f(1, 0);
  glVertex3f(1, 1, 0);
  glTexCoord2f(0, 0);
  glVertex3f(-1, 1, 0);
  glEnd();
  glPopMatrix();
}

// The opaque people first, then the back wall and the floor around them: the depth test spares
// texturing the hall behind the crowd, and the part of the wall the floor hides is not drawn at
// all (the renderer still visits every block of a quad to test its depth). Both pictures are
// opaque, so drawn without blending (see draw_entry). Where the wall can be cut, the eye is above
// the floor: nothing drawn after the hall lies behind the wall or under the floor (the people,
// their flames and the light shaft all stand on it), so neither writes its depth, and the wall
// goes first, the floor over the strip of it left below the cut.
void draw_hall(const ShoveGame& game, float now_ms) {
  TextureRegistry* registry = TextureRegistry::instance();
  const Crowd& crowd = game.crowd;
  draw_crowd_solid(crowd, now_ms);
  const float cut = hidden_wall_below(game.matrices());
  if (cut <= -1) {
    registry->draw_entry(g_images.groundplane, FLOOR_AT, FLOOR_SCALE, 90, {-1, 0, 0}, 0);
    registry->draw_entry(g_images.backer, WALL_AT, WALL_SCALE, 0, NO_AXIS, 0);
  } else {
    glDepthMask(GL_FALSE);
    draw_wall_above(cut);
    registry->draw_entry(g_images.groundplane, FLOOR_AT, FLOOR_SCALE, 90, {-1, 0, 0}, 0);
    glDepthMask(GL_TRUE);
  }
  draw_crowd_see_through(crowd, now_ms);
  // A shaft of light on the pointed spot, or on the chosen person once the camera leaves.
  Vec3 shaft{game.view.hover_point.x, 45, game.view.hover_point.z};
  if (game.mode != FREE && crowd.chosen) {
    shaft = crowd.chosen->position - Vec3{0, 0, 4};
  }
  draw(g_images.selector, shaft, {13, 63, 7}, 0);
}

void draw_card(const OptionCard& card) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glTranslatef(0.85f, -0.65f, -1);
  glRotatef(card.angle, 0, 0, 1);
  glScalef(0.9f, 0.9f, 0.9f);
  glCallList(g_card_list);
  glEnable(GL_DEPTH_TEST);
  glPopMatrix();
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glColor4f(1, 1, 1, 1);
}

void load_matrices(const ViewMatrices& m) {
  glViewport(0, 0, m.viewport[2], m.viewport[3]);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixd(m.projection);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(m.modelview);
}

}  // namespace

void TextureRegistry::draw_entry(int index, Vec3 position, Vec3 scale, float angle, Vec3 axis,
                                 float alpha_ref) {
  if (index < 0 || index >= count()) return;
  const RegistryEntry& e = entries_[index];
  if (quad_list_ == 0) quad_list_ = make_quad_list(-1, -1, 1, 1, false);  // shared by every entry
  const bool blended = e.blend && !e.opaque;
  if (blended) begin_blended(alpha_ref);
  glBindTexture(GL_TEXTURE_2D, e.texture);
  glPushMatrix();
  glTranslatef(position.x, position.y, position.z);
  glRotatef(angle, axis.x, axis.y, axis.z);
  glScalef(scale.x, scale.y, scale.z);
  glCallList(quad_list_);
  glPopMatrix();
  if (blended) end_blended();
}

void init_hall_title(ShoveGame& game) {
  // The shell has set face culling, the depth test and the perspective hint as the hall wants them.
  glClearColor(0, 0, 0, 1);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_NORMALIZE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_TEXTURE_2D);

  TextureRegistry::instance()->set_loader(load_tga_texture, texture_opaque);
  game.start();
  add(shove_files::TITLE);
}

void init_hall_graphics() {
  std::printf("LOADING PEOPLE GRAPHICS\n");
  for (int t = 0; t < shove_files::TONES; ++t) {
    g_images.faces[2 * t] = add(shove_files::FACES[2 * t]);
    g_images.faces[2 * t + 1] = add(shove_files::FACES[2 * t + 1]);
    g_images.bodies[t] = add(shove_files::BODIES[t]);
  }
  for (int m = 0; m < 3; ++m) g_images.mouths[m] = add(shove_files::MOUTHS[m]);
  g_images.gun_left = add(shove_files::GUN_LEFT);
  g_images.gun_right = add(shove_files::GUN_RIGHT);
  for (int f = 0; f < 5; ++f) g_images.fire[f] = add(shove_files::FIRES[f]);
  std::vector<int> atlas_images;  // every picture a solid part shows, then the see-through ones
  for (Part part : SOLID_PARTS) {
    g_part_images[static_cast<int>(part)] = part_images(part);
    atlas_images.insert(atlas_images.end(), g_part_images[static_cast<int>(part)].begin(),
                        g_part_images[static_cast<int>(part)].end());
  }
  atlas_images.insert(atlas_images.end(), g_images.mouths.begin(), g_images.mouths.end());
  atlas_images.insert(atlas_images.end(), g_images.fire.begin(), g_images.fire.end());
  build_atlas(atlas_images);
  g_images.selector = add(shove_files::SELECTOR);
  g_images.selected = add(shove_files::SELECTED);
  g_images.backer = add(shove_files::BACKER);
  g_images.groundplane = add(shove_files::GROUNDPLANE);
  // The card hangs from its lower right corner. (Loaded outside the registry.)
  g_card_list = make_quad_list(-1, 0, 0, 1, true, load_tga_texture(shove_files::OPTION_CARD));
}

void draw_frame(const ShoveGame& game, float now_ms) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  load_matrices(game.matrices());
  glPushMatrix();
  if (!game.started) {
    TextureRegistry* registry = TextureRegistry::instance();
    const Vec3 t = game.view.translation;
    draw(registry->find_entry("title"), {t.x, t.y + 37.5f, 0}, {150, 75, 1}, 0);
  } else {
    draw_hall(game, now_ms);
    draw_card(game.card);
  }
  glPopMatrix();
}

const PeopleImages& people_images() { return g_images; }
