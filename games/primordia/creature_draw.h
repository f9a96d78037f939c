// Drawing the creatures: the sprites they share, their own slice meshes, the body with limbs,
// eyes and heart, the ghost, the god finger, shadows and splatters.
#pragma once

#include "creature.h"

// Textures and display lists shared by every creature (0 until loaded).
struct CreatureSprites {
  unsigned eye_bag = 0, pupil = 0, arm = 0, leg = 0, shadow = 0, heart = 0, splatter = 0;
  unsigned fingers[2] = {0, 0};        // the god finger, straight and flicked
  unsigned head_texture = 0, body_texture = 0;  // slice pictures, warped per creature
};

const CreatureSprites& creature_sprites();
void load_creature_sprites();  // once, at start-up, in the order of the sprite table

// Compiles the creature's head and body lists from its outlines, deleting its previous lists.
void build_slice_meshes(Creature& c);

// Both inside a sprite pass (the herd's).
// The body (or, crushed, the god finger). Rebuilds the meshes first when the genome changed.
void draw_creature(Creature& c);
// The ground shadow (IDLE to HELD) or the splatter (SQUASHED).
void draw_creature_shadow(const Creature& c);
