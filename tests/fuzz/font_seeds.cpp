// Writes the font fuzzer's seed corpus: tiny TrueType fonts built here table by table, with a
// few simple glyphs (a square, a triangle, a curved two-contour glyph and a composite), mapped
// through either common character map format and either glyph location format.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "seed_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low 16 bits big-endian, so negative values come out in two's complement: -200 gives
// the bytes FF 38, and -1 gives FF FF.
void u16(Bytes& b, int v) {
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  b.push_back(static_cast<uint8_t>(v & 0xFF));
}
// Splits the value into two halves and writes the high half first.
void u32(Bytes& b, uint32_t v) {
  u16(b, static_cast<int>(v >> 16));
  u16(b, static_cast<int>(v & 0xFFFF));
}

struct Point {
  int x, y;
  bool on_curve;
};

// A simple glyph: contours of points, coordinates stored as full 16-bit deltas.
Bytes simple_glyph(const std::vector<std::vector<Point>>& contours) {
  // The box starts inverted so that the first point replaces every bound; a glyph with no points
  // would keep these extremes.
  int x_min = 32767, y_min = 32767, x_max = -32768, y_max = -32768;
  for (const auto& c : contours)
    for (const Point& p : c) {
      x_min = std::min(x_min, p.x), y_min = std::min(y_min, p.y);
      x_max = std::max(x_max, p.x), y_max = std::max(y_max, p.y);
    }
  Bytes g;
  u16(g, static_cast<int>(contours.size()));
  u16(g, x_min), u16(g, y_min), u16(g, x_max), u16(g, y_max);
  int end = -1;
  // Each end point is the running index of a contour's last point. The square's four points give
  // 3; the two-contour glyph's 6 and 4 points give 5, then 9.
  for (const auto& c : contours) u16(g, end += static_cast<int>(c.size()));
  u16(g, 0);  // no instructions
  // One flag byte per point with no repeat bit, so the flag count always equals the point count.
  for (const auto& c : contours)
    for (const Point& p : c) g.push_back(p.on_curve ? 1 : 0);
  // X deltas run on across contour boundaries from a start of 0. The square's x values 100, 100,
  // 600, 600 become 100, 0, 500, 0.
  int last = 0;
  for (const auto& c : contours)
    for (const Point& p : c) u16(g, p.x - last), last = p.x;
  // The y run starts again from 0 because y coordinates form their own delta sequence after all
  // the x values.
  last = 0;
  for (const auto& c : contours)
    for (const Point& p : c) u16(g, p.y - last), last = p.y;
  return g;
}

// One component: glyph `index` moved by (dx, dy).
Bytes composite_glyph(int index, int dx, int dy) {
  Bytes g;
  // A contour count of -1 marks a composite glyph.
  u16(g, -1);
  // The box is fixed at 0..700 rather than computed from the moved component.
  u16(g, 0), u16(g, 0), u16(g, 700), u16(g, 700);
  // The more-components bit is not set, so this is the only component record.
  u16(g, 0x0001 | 0x0002);  // word arguments, x/y offsets
  u16(g, index);
  u16(g, dx), u16(g, dy);
  return g;
}

// A glyph's id is its position here. The composite refers to glyph 1, the square, and the empty
// .notdef gets a zero-length loca entry.
std::vector<Bytes> glyphs() {
  return {
      {},  // .notdef, empty
      simple_glyph({{{100, 0, true}, {100, 600, true}, {600, 600, true}, {600, 0, true}}}),
      simple_glyph({{{50, 0, true}, {350, 700, true}, {650, 0, true}}}),
      simple_glyph({{{100, 0, true}, {0, 350, false}, {100, 700, true}, {500, 700, true}, {600, 350, false}, {500, 0, true}},
                    {{250, 250, true}, {250, 450, true}, {350, 450, true}, {350, 250, true}}}),
      composite_glyph(1, 50, 100),
  };
}

// Maps 'A'.. to glyphs 1.. and the space to glyph 0.
Bytes cmap(bool format12, int glyph_count) {
  // With 5 glyphs, last is 'A' + 3 = 'D', so 'A'..'D' map to glyphs 1..4.
  const int first = 'A', last = 'A' + glyph_count - 2;
  Bytes sub;
  if (format12) {
    // Length 28 is the 16-byte header plus one 12-byte group. That single group maps first..last
    // to consecutive glyphs starting at 1.
    u16(sub, 12), u16(sub, 0), u32(sub, 28), u32(sub, 0), u32(sub, 1);
    u32(sub, first), u32(sub, last), u32(sub, 1);
  } else {
    // Format 4: one segment first..last and the closing 0xFFFF segment.
    u16(sub, 4), u16(sub, 32), u16(sub, 0);
    // Two segments: segCountX2 4, searchRange 4, entrySelector 1, rangeShift 0.
    u16(sub, 4), u16(sub, 4), u16(sub, 1), u16(sub, 0);
    u16(sub, last), u16(sub, 0xFFFF), u16(sub, 0);
    u16(sub, first), u16(sub, 0xFFFF);
    // The delta is 1 - 65 taken mod 65536, so 'A' (65) lands on glyph 1 and 'D' on 4. The closing
    // segment's delta of 1 wraps 0xFFFF to glyph 0.
    u16(sub, (1 - first) & 0xFFFF), u16(sub, 1);
    // Zero range offsets make the delta apply directly, with no glyph index array.
    u16(sub, 0), u16(sub, 0);
  }
  Bytes table;
  u16(table, 0), u16(table, 1);
  // Platform 3 with encoding 10 for format 12 or 1 for format 4. The subtable offset of 12 skips
  // the 4-byte header and the one 8-byte record.
  u16(table, 3), u16(table, format12 ? 10 : 1), u32(table, 12);
  table.insert(table.end(), sub.begin(), sub.end());
  return table;
}

Bytes font(bool format12, bool long_loca) {
  const std::vector<Bytes> glyph_list = glyphs();
  const int n = static_cast<int>(glyph_list.size());
  Bytes glyf, loca;
  for (const Bytes& g : glyph_list) {
    // The short format stores half the byte offset, which the 4-byte padding below keeps exact.
    // The extra entry after the loop ends the last glyph, so loca has n + 1 entries.
    if (long_loca) u32(loca, static_cast<uint32_t>(glyf.size()));
    else u16(loca, static_cast<int>(glyf.size() / 2));
    glyf.insert(glyf.end(), g.begin(), g.end());
    while (glyf.size() % 4) glyf.push_back(0);
  }
  if (long_loca) u32(loca, static_cast<uint32_t>(glyf.size()));
  else u16(loca, static_cast<int>(glyf.size() / 2));

  Bytes head;
  u32(head, 0x00010000), u32(head, 0x00010000), u32(head, 0), u32(head, 0x5F0F3CF5);
  u16(head, 0x000B), u16(head, 1000);
  for (int i = 0; i < 16; ++i) head.push_back(0);  // created, modified
  u16(head, 0), u16(head, 0), u16(head, 700), u16(head, 700);
  // The fourth field here is indexToLocFormat, which must agree with how loca was written above.
  u16(head, 0), u16(head, 8), u16(head, 2), u16(head, long_loca ? 1 : 0), u16(head, 0);

  Bytes hhea;
  // Ascender 800 and descender -200, stored wrapped as 0xFF38.
  u32(hhea, 0x00010000), u16(hhea, 800), u16(hhea, (-200) & 0xFFFF), u16(hhea, 0), u16(hhea, 750);
  u16(hhea, 0), u16(hhea, 0), u16(hhea, 700), u16(hhea, 1), u16(hhea, 0), u16(hhea, 0);
  for (int i = 0; i < 4; ++i) u16(hhea, 0);
  // The hmtx table below holds n metrics, so numberOfHMetrics is n.
  u16(hhea, 0), u16(hhea, n);

  Bytes maxp;
  // The limits of 16 points and 4 contours cover the largest glyph, which has 10 points in 2
  // contours.
  u32(maxp, 0x00010000), u16(maxp, n), u16(maxp, 16), u16(maxp, 4), u16(maxp, 16), u16(maxp, 4);
  u16(maxp, 2);
  for (int i = 0; i < 6; ++i) u16(maxp, 0);
  u16(maxp, 1), u16(maxp, 1);

  Bytes hmtx;
  // Every glyph gets an advance of 750 and a left side bearing of 50.
  for (int i = 0; i < n; ++i) u16(hmtx, 750), u16(hmtx, 50);

  // Tables in tag order, each 4-byte aligned.
  const std::vector<std::pair<const char*, Bytes>> tables = {
      {"cmap", cmap(format12, n)}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
      {"hmtx", hmtx},              {"loca", loca}, {"maxp", maxp}};
  Bytes out;
  const int count = static_cast<int>(tables.size());
  // With 7 tables, the largest power of two not above 7 is 4, giving searchRange 64, entrySelector
  // 2 and rangeShift 112 - 64 = 48.
  u32(out, 0x00010000), u16(out, count), u16(out, 64), u16(out, 2), u16(out, count * 16 - 64);
  // Table data begins after the 12-byte header and the 16-byte records: 12 + 7 × 16 = 124.
  uint32_t offset = 12 + 16 * static_cast<uint32_t>(count);
  for (const auto& [tag, data] : tables) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
    u32(out, 0), u32(out, offset), u32(out, static_cast<uint32_t>(data.size()));
    // Offsets advance by the padded size, matching the padding below; for example, the 54-byte
    // head occupies 56.
    offset += static_cast<uint32_t>((data.size() + 3) / 4 * 4);
  }
  // Data is appended in directory order, so each table lands at the offset recorded for it.
  for (const auto& entry : tables) {
    out.insert(out.end(), entry.second.begin(), entry.second.end());
    while (out.size() % 4) out.push_back(0);
  }
  return out;
}

}  // namespace

// Writes four fonts, one for each pairing of cmap format and loca format. It returns 2 on a usage
// error and 1 if any write failed.
int main(int argc, char** argv) {
  const std::string dir = seed_folder(argc, argv);
  if (dir.empty()) return 2;
  bool ok = true;
  for (bool format12 : {false, true}) {
    for (bool long_loca : {false, true}) {
      const Bytes bytes = font(format12, long_loca);
      const std::string path = dir + "/tiny_cmap" + (format12 ? "12" : "4") + (long_loca ? "_long" : "_short") + ".ttf";
      std::ofstream file(path, std::ios::binary);
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      ok = ok && static_cast<bool>(file);
    }
  }
  return ok ? 0 : 1;
}
