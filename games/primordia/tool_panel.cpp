// The widget kit's input and the tool panel's layout and click rule.
#include "tool_panel.h"

#include "creature.h"

namespace {

// Index of the autolife switch in buttons_. The move, kill and mate tool values serve as indices
// of the first three buttons.
constexpr int AUTOLIFE_BUTTON = 3;

struct ButtonPlace {
  float x, y, size;
  bool starts_on;
};

// Panel coordinates: move, kill, mate, autolife.
const ButtonPlace BUTTON_PLACES[ToolPanel::BUTTON_COUNT] = {
    {0.125f, 0, 0.85f, true}, {1.1f, 0, 0.85f, false}, {2.075f, 0, 0.85f, false}, {3.05f, 0, 1, true}};

// Button places are relative to this origin. The autolife button spans x 3.05 to 4.05 inside,
// 5.925 to 6.925 in the world, within the panel's right edge at 7.5.
constexpr float PANEL_X = 2.875f, PANEL_Y = 0, PANEL_WIDTH = 4.625f, PANEL_HEIGHT = 1;

}  // namespace

// The child is owned by children. The returned pointer stays valid while it is there, as moving
// the unique_ptrs never moves the tile.
Tile* Tile::add_child(std::unique_ptr<Tile> child) {
  child->parent = this;
  children.push_back(std::move(child));
  return children.back().get();
}

void Tile::update(float dt) {
  for (auto& c : children) c->update(dt);
}

// Both edges count as inside. A panel at x 2.875, width 4.625 contains px 7.5 but not 7.51.
bool Tile::contains(float px, float py) const {
  const float lx = px - x, ly = py - y;
  return lx >= 0 && lx <= width && ly >= 0 && ly <= height;
}

bool Tile::on_pointer_move(float px, float py, bool left_held, bool right_only) {
  if (!contains(px, py)) return false;
  if (focused_child) focused_child->on_pointer_move(px - x, py - y, left_held, right_only);
  return true;
}

// On a press every child is cleared and offered the event. The last child that goes to state 1
// becomes focused, and the tile itself drops back to 0. A release only clears the children, so
// buttons never see it through a tile.
bool Tile::on_pointer_button(float px, float py, bool left_pressed, bool right_pressed, bool pressed) {
  if (!contains(px, py)) return false;
  state = 1;
  focused_child = nullptr;
  if (pressed) {
    for (auto& c : children) {
      c->state = 0;
      c->on_pointer_button(px - x, py - y, left_pressed, right_pressed, pressed);
      if (c->state == 1) {
        state = 0;
        focused_child = c.get();
      }
    }
  } else {
    for (auto& c : children) c->state = 0;
  }
  return true;  // a release on the tile counts as handled too
}

bool TileButton::on_pointer_move(float, float, bool, bool) { return false; }

// Any mouse button toggles it.
bool TileButton::on_pointer_button(float px, float py, bool, bool, bool) {
  // Toggles on whatever event reaches it. Inside a panel only presses arrive, so each press flips
  // it once.
  if (!contains(px, py)) return false;
  state = 1;
  on = !on;
  return true;
}

void ToolPanel::setup() {
  // Clearing destroys the old buttons; buttons_ still points at them until the loop below
  // overwrites every entry.
  children.clear();  // a second set-up starts over
  focused_child = nullptr;
  x = PANEL_X;
  y = PANEL_Y;
  width = PANEL_WIDTH;
  height = PANEL_HEIGHT;
  for (int i = 0; i < BUTTON_COUNT; ++i) {
    auto b = std::make_unique<TileButton>();
    const ButtonPlace& p = BUTTON_PLACES[i];
    b->x = p.x;
    b->y = p.y;
    b->width = b->height = p.size;
    b->on = p.starts_on;
    buttons_[i] = static_cast<TileButton*>(add_child(std::move(b)));
  }
  selected = TOOL_MOVE;
  autolife_on = true;
}

bool ToolPanel::click(float px, float py, bool left_pressed, bool right_pressed, bool pressed,
                      FrameCues& cues) {
  const bool handled = Tile::on_pointer_button(px, py, left_pressed, right_pressed, pressed);
  // Before setup buttons_ is empty, so the tool rule is skipped.
  if (!handled || !buttons_[0]) return handled;
  // The first lit tool other than the current one wins. With move selected, pressing kill lights
  // kill, so kill is chosen and the heartbeat plays.
  for (int i = TOOL_MOVE; i <= TOOL_MATE; ++i) {
    if (buttons_[i]->on && i != selected) {
      selected = static_cast<ToolMode>(i);
      cues.sound(SLOT_HEARTBEAT);
      break;
    }
  }
  // Keeps exactly one tool lit. Pressing the already selected button unlights it, nothing new is
  // chosen, and this line lights it again.
  for (int i = TOOL_MOVE; i <= TOOL_MATE; ++i) buttons_[i]->on = (i == selected);
  autolife_on = buttons_[AUTOLIFE_BUTTON]->on;
  return handled;
}
