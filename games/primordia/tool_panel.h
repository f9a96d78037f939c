// A small kit of rectangular widgets (tiles that hold tiles, buttons that toggle) and the tool
// panel built from it: move, kill and mate buttons, of which exactly one is on, and the autolife
// switch. Input is free of GL; the pictures are loaded and drawn in tool_panel_draw.cpp.
#pragma once

#include <memory>
#include <vector>

#include "frame_cues.h"
#include "population.h"

class Tile {
 public:
  virtual ~Tile() = default;

  virtual void load_default_pictures();            // grid picture and focus overlay
  virtual void load_picture(const char* path);
  virtual void update(float dt);                   // updates every child
  virtual void draw() const;                       // the children, in order, in local coordinates
  virtual void set_x(float v) { x = v; }
  virtual void set_y(float v) { y = v; }
  virtual void set_width(float v) { width = v; }
  virtual void set_height(float v) { height = v; }
  virtual float get_x() const { return x; }
  virtual float get_y() const { return y; }
  virtual float get_width() const { return width; }
  virtual float get_height() const { return height; }
  virtual bool on_pointer_move(float px, float py, bool left_held, bool right_only);
  virtual bool on_pointer_button(float px, float py, bool left_pressed, bool right_pressed, bool pressed);

  Tile* add_child(std::unique_ptr<Tile> child);
  bool contains(float px, float py) const;  // edges inside; in the parent's coordinates

  float x = 1, y = 1, width = 1, height = 1;
  unsigned picture_list = 0;  // on the square from (0, 0) to (1, 1)
  unsigned focus_list = 0;
  float color[4] = {1, 1, 1, 1};
  std::vector<std::unique_ptr<Tile>> children;
  Tile* parent = nullptr;
  Tile* focused_child = nullptr;
  int state = 0;  // 1 while pressed
};

class TileButton : public Tile {
 public:
  void load_button_pictures(const char* up_path, const char* down_path);
  void draw() const override;
  bool on_pointer_move(float px, float py, bool left_held, bool right_only) override;
  bool on_pointer_button(float px, float py, bool left_pressed, bool right_pressed, bool pressed) override;

  bool on = false;
  unsigned up_list = 0, down_list = 0;  // the up and down pictures on the button's square
};

class ToolPanel : public Tile {
 public:
  static constexpr int BUTTON_COUNT = 4;  // move, kill, mate, autolife

  void setup();          // position, size and the four buttons in their start states
  void load_pictures();  // every picture of the panel and its buttons (needs GL)

  // Offers a button event to the panel; returns whether it lies on the panel. Changing the tool
  // asks for the heartbeat.
  bool click(float px, float py, bool left_pressed, bool right_pressed, bool pressed, FrameCues& cues);

  TileButton* button(int i) const { return buttons_[i]; }
  ToolMode selected = TOOL_MOVE;
  bool autolife_on = true;

 private:
  TileButton* buttons_[BUTTON_COUNT] = {};
};
