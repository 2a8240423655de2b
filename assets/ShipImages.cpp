/*
 * Paints the player's fighter and four enemy ships with cairo, each onto a new surface, in layers
 * drawn back to front. Each layer first adds shapes to the current path (mirrored polygons,
 * rectangles, arcs), then Hull fills that path with a vertical light gradient and strokes the
 * outline, which clears the path so the next layer starts empty. Mirroring reflects y about the
 * ship's axis, keeping the ships symmetric top to bottom. Begin pairs a surface with its context,
 * and the Draw functions return only the surface.
 */
#include "assets/ShipImages.h"

#include <cmath>

#include "assets/Paint.h"

namespace assets {

namespace {

// The player's steel and blue; the enemies' crimson hulls with bone-coloured armour
// and amber lights.
constexpr uint32_t kOutline = 0x161A22;
constexpr uint32_t kSteelEdge = 0x56657A, kSteelMid = 0xE6EEF6;
constexpr uint32_t kWingEdge = 0x3E4C5E, kWingMid = 0xA9B8CA;
constexpr uint32_t kPlayerBlue = 0x3C8CFF;
constexpr uint32_t kCrimsonEdge = 0x44101A, kCrimsonMid = 0xD23C4E;
constexpr uint32_t kMaroonEdge = 0x300A12, kMaroonMid = 0x962A3A;
constexpr uint32_t kBoneEdge = 0x5E544A, kBoneMid = 0xDCD0C0;
constexpr uint32_t kGunEdge = 0x22262E, kGunMid = 0x7A8290;
constexpr uint32_t kAmber = 0xFFB030;

// Both the polygon and its mirror about the axis, as two closed sub-paths.
void MirroredPolygons(cairo_t* cr, std::initializer_list<Point> points, double axis) {
  bool first = true;
  for (const Point& p : points) {
    if (first)
      cairo_move_to(cr, p.X, p.Y);
    else
      cairo_line_to(cr, p.X, p.Y);
    first = false;
  }
  cairo_close_path(cr);
  first = true;
  for (const Point& p : points) {
    if (first)
      cairo_move_to(cr, p.X, 2 * axis - p.Y);
    else
      cairo_line_to(cr, p.X, 2 * axis - p.Y);
    first = false;
  }
  cairo_close_path(cr);
}

// Fills the path lit from above: light along the axis, darker toward both sides;
// then draws the dark outline that keeps the ship readable over explosions.
void Hull(cairo_t* cr, double axis, double half, uint32_t edge, uint32_t mid,
          double outline = 1.0) {
  // The gradient runs down y from axis - half to axis + half, edge colour at both ends and mid at
  // the axis, so callers pick half to cover the layer's extent. fill_preserve keeps the path for
  // the outline stroke, and cairo_set_source holds its own reference, so the pattern can be
  // released right after the fill.
  cairo_pattern_t* light = cairo_pattern_create_linear(0, axis - half, 0, axis + half);
  const Rgba e = Hex(edge), m = Hex(mid);
  cairo_pattern_add_color_stop_rgb(light, 0.0, e.R, e.G, e.B);
  cairo_pattern_add_color_stop_rgb(light, 0.5, m.R, m.G, m.B);
  cairo_pattern_add_color_stop_rgb(light, 1.0, e.R, e.G, e.B);
  cairo_set_source(cr, light);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(light);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, outline);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// The unit circle is scaled under save, and restore comes before any stroke, so outline widths are
// not stretched; new_sub_path keeps a stray line from joining the arc to the previous point. Only
// a path is added.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

// A glowing window or eye: a lit ellipse with a hot centre.
void Light(cairo_t* cr, double cx, double cy, double rx, double ry, uint32_t rgb) {
  Ellipse(cr, cx, cy, rx, ry);
  // The radius is the larger semi-axis, so the glow reaches the ellipse's far ends; it runs from a
  // near-white core to the colour at 0.45 and 55% of it at the rim.
  cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(rx, ry));
  const Rgba c = Hex(rgb);
  cairo_pattern_add_color_stop_rgb(glow, 0.0, 1.0, 1.0, 0.9);
  cairo_pattern_add_color_stop_rgb(glow, 0.45, c.R, c.G, c.B);
  cairo_pattern_add_color_stop_rgb(glow, 1.0, c.R * 0.55, c.G * 0.55, c.B * 0.55);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
}

void Line(cairo_t* cr, Point from, Point to, uint32_t rgb, double width, double alpha = 1.0) {
  // Stroking takes the whole current path, so this is called only after a Hull has cleared it.
  SetColor(cr, rgb, alpha);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, from.X, from.Y);
  cairo_line_to(cr, to.X, to.Y);
  cairo_stroke(cr);
}

void MirroredLine(cairo_t* cr, Point from, Point to, double axis, uint32_t rgb, double width,
                  double alpha = 1.0) {
  Line(cr, from, to, rgb, width, alpha);
  Line(cr, {from.X, 2 * axis - from.Y}, {to.X, 2 * axis - to.Y}, rgb, width, alpha);
}

// A canopy of tinted glass with a highlight toward the nose.
void Canopy(cairo_t* cr, double cx, double cy, double rx, double ry) {
  Ellipse(cr, cx, cy, rx, ry);
  // A horizontal gradient, dark at the rear (cx - rx) and bright at the nose end.
  cairo_pattern_t* glass = cairo_pattern_create_linear(cx - rx, cy, cx + rx, cy);
  cairo_pattern_add_color_stop_rgb(glass, 0.0, 0.04, 0.20, 0.36);
  cairo_pattern_add_color_stop_rgb(glass, 0.6, 0.16, 0.62, 0.90);
  cairo_pattern_add_color_stop_rgb(glass, 1.0, 0.75, 0.97, 1.00);
  cairo_set_source(cr, glass);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(glass);
  SetColor(cr, kOutline);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// An engine nozzle glowing at the ship's tail.
void Nozzle(cairo_t* cr, double x, double y, double half, uint32_t rgb) {
  // An outer block 2.2 wide and 2 * half tall centred on y, then a bright core 1.2 wide and 0.9 *
  // half tall, inset 0.4.
  cairo_rectangle(cr, x, y - half, 2.2, 2 * half);
  SetColor(cr, rgb);
  cairo_fill(cr);
  cairo_rectangle(cr, x + 0.4, y - half * 0.45, 1.2, half * 0.9);
  SetColor(cr, 0xFFFFF0);
  cairo_fill(cr);
}

// Keeps the context beside its surface; in each Draw function the context goes when the binding
// leaves scope, after the surface has been moved out.
struct Drawing {
  Surface Picture;
  Context Cr;
};

Drawing Begin(int width, int height) {
  Surface surface = NewSurface(width, height);
  Context cr = NewContext(surface.get());
  return {std::move(surface), std::move(cr)};
}

}  // namespace

void PaintFighter(cairo_t* cr) {
  // Half of kFighterHeight (38), so mirrored parts stay inside the image.
  const double axis = 19;
  // Wingtip gun pods, then the swept wings with their blue leading edges.
  cairo_rectangle(cr, 1, 1.6, 10, 2.8);
  // Mirroring a rectangle uses its far edge: 1.6 + 2.8 = 4.4 maps to 2 * 19 - 4.4 = 33.6.
  cairo_rectangle(cr, 1, 2 * axis - 4.4, 10, 2.8);
  // half 19 spreads this gradient over the whole height, from pod to pod.
  Hull(cr, axis, 19, kGunEdge, kGunMid, 0.8);
  MirroredPolygons(cr, {{24, 15.5}, {13, 7}, {8.5, 3.2}, {3, 3.2}, {4, 7.5}, {7, 12.5}, {8, 15.5}},
                   axis);
  Hull(cr, axis, 17, kWingEdge, kWingMid);
  MirroredLine(cr, {22, 15.2}, {9.5, 4.8}, axis, kPlayerBlue, 1.4);
  // Twin engine nacelles beside the fuselage.
  cairo_rectangle(cr, 0.8, 12.6, 12, 4.2);
  // The nacelle at 12.6 to 16.8 mirrors to 21.2 to 25.4.
  cairo_rectangle(cr, 0.8, 2 * axis - 16.8, 12, 4.2);
  Hull(cr, axis, 8, kWingEdge, kSteelMid, 0.9);
  Nozzle(cr, 0.2, 14.7, 1.6, 0x7FD8FF);
  Nozzle(cr, 0.2, 2 * axis - 14.7, 1.6, 0x7FD8FF);
  // Fuselage, panel lines and canopy.
  MirroredPath(
      cr, {{35.6, 19}, {31, 17.2}, {25, 15.6}, {17, 14.8}, {9, 15.2}, {4, 16.2}, {2, 17.6}}, axis);
  Hull(cr, axis, 4.6, kSteelEdge, kSteelMid);
  Line(cr, {14.5, 15.6}, {14.5, 22.4}, kSteelEdge, 0.7);
  Line(cr, {9.5, 16}, {9.5, 22}, kSteelEdge, 0.7);
  Line(cr, {3, 19}, {14, 19}, kPlayerBlue, 1.2);
  Canopy(cr, 25, axis, 4.6, 2.1);
}

Surface DrawFighter() {
  auto [surface, context] = Begin(kFighterWidth, kFighterHeight);
  PaintFighter(context.get());
  // A structured binding is not moved from implicitly on return, so the explicit move hands the
  // surface over.
  return std::move(surface);
}

Surface DrawEnemy0() {
  auto [surface, context] = Begin(kEnemy0Width, kEnemy0Height);
  cairo_t* cr = context.get();
  // Half of kEnemy0Height (35).
  const double axis = 17.5;
  // Forward-swept blades with bone-coloured edges.
  MirroredPolygons(cr, {{19, 14}, {27, 4.5}, {25, 1.2}, {18.5, 2}, {7, 11}, {7.5, 14.5}}, axis);
  Hull(cr, axis, 17, kMaroonEdge, kMaroonMid);
  MirroredLine(cr, {18.5, 13.2}, {25.6, 4.6}, axis, kBoneMid, 1.3);
  // Tail fins.
  MirroredPolygons(cr, {{8, 15}, {2.5, 9}, {0.8, 10}, {2, 15.8}}, axis);
  Hull(cr, axis, 9, kMaroonEdge, kBoneMid, 0.9);
  // The dart's body.
  MirroredPath(cr, {{31.4, 17.5}, {25, 15.4}, {16, 14}, {8, 14.6}, {3, 15.6}, {1.2, 16.6}}, axis);
  Hull(cr, axis, 3.8, kCrimsonEdge, kCrimsonMid);
  Line(cr, {6, axis}, {17, axis}, kCrimsonEdge, 0.8);
  Light(cr, 22.5, axis, 3.2, 1.3, kAmber);
  Nozzle(cr, 0.2, axis, 1.4, 0xFF8040);
  return std::move(surface);
}

Surface DrawEnemy1() {
  auto [surface, context] = Begin(kEnemy1Width, kEnemy1Height);
  cairo_t* cr = context.get();
  // Half of kEnemy1Height (41).
  const double axis = 20.5;
  // Rails ahead of the cannon's mouth.
  MirroredPolygons(cr, {{35.4, 15.8}, {25, 13}, {21, 13}, {21, 17}, {33, 17.8}}, axis);
  Hull(cr, axis, 8, kGunEdge, kBoneMid, 0.8);
  // Armoured side pods on struts.
  MirroredPolygons(cr, {{16, 12}, {12, 8}, {8, 8}, {8, 12}}, axis);
  Hull(cr, axis, 14, kGunEdge, kGunMid, 0.8);
  MirroredPolygons(
      cr, {{24, 5.5}, {20, 1.2}, {6, 0.8}, {1.5, 3.4}, {1.5, 9.2}, {5.5, 12}, {19, 11.4}}, axis);
  Hull(cr, axis, 20, kBoneEdge, kBoneMid);
  MirroredLine(cr, {4, 6.3}, {20, 6.3}, axis, kCrimsonMid, 1.6);
  // The bulky hull around the cannon.
  MirroredPath(cr, {{22.5, 18}, {20, 14}, {14, 11.2}, {6, 11.6}, {2, 14.6}, {0.8, 18}}, axis);
  Hull(cr, axis, 9, kCrimsonEdge, kCrimsonMid);
  // The cannon: barrel, muzzle collar and the lens that glows when it charges.
  cairo_rectangle(cr, 12, axis - 1.9, 13.5, 3.8);
  Hull(cr, axis, 2.2, kGunEdge, kGunMid, 0.8);
  cairo_rectangle(cr, 22, axis - 3.3, 3.4, 6.6);
  Hull(cr, axis, 3.6, kGunEdge, kBoneMid, 0.8);
  Light(cr, 24.8, axis, 1.3, 1.6, 0xB8A8FF);
  Light(cr, 7.5, axis - 4.5, 1.4, 1.0, kAmber);
  Light(cr, 7.5, axis + 4.5, 1.4, 1.0, kAmber);
  return std::move(surface);
}

Surface DrawEnemy2() {
  auto [surface, context] = Begin(kEnemy2Width, kEnemy2Height);
  cairo_t* cr = context.get();
  // Half of kEnemy2Height (45).
  const double axis = 22.5;
  // Swept armour wings.
  MirroredPolygons(cr, {{42, 16}, {31, 5}, {23, 1}, {12, 1}, {8.5, 4.5}, {14, 15}}, axis);
  Hull(cr, axis, 22, kBoneEdge, kBoneMid);
  MirroredLine(cr, {40, 15}, {23.5, 2.4}, axis, kCrimsonMid, 1.8);
  MirroredLine(cr, {13, 5}, {26, 5}, axis, kBoneEdge, 0.8);
  // Engine blocks with wide nozzles.
  MirroredPolygons(cr, {{16, 9}, {3, 8.5}, {0.8, 10}, {0.8, 16.5}, {3, 17}, {16, 17}}, axis);
  Hull(cr, axis, 22, kGunEdge, kGunMid, 0.9);
  Nozzle(cr, 0.1, 13, 2.6, 0xFF8040);
  Nozzle(cr, 0.1, 2 * axis - 13, 2.6, 0xFF8040);
  // The long hull.
  MirroredPath(cr,
               {{63.5, 22.5},
                {57, 19.6},
                {46, 16.4},
                {32, 14.4},
                {18, 14.2},
                {8, 15.6},
                {4, 17.5},
                {3, 19.5}},
               axis);
  Hull(cr, axis, 8.4, kCrimsonEdge, kCrimsonMid);
  // Bridge block and turrets.
  MirroredPath(cr, {{47, 22.5}, {44, 19.5}, {30, 18.8}, {27, 20}}, axis);
  Hull(cr, axis, 3.8, kMaroonEdge, kBoneMid, 0.8);
  // Hull is given each turret's own y as its axis, so its light centres on the turret rather than
  // on the ship.
  for (const double y : {axis - 5.6, axis + 5.6}) {
    cairo_rectangle(cr, 40, y - 0.8, 7, 1.6);
    Hull(cr, y, 1, kGunEdge, kGunMid, 0.6);
    cairo_arc(cr, 40, y, 2.6, 0, 2 * M_PI);
    Hull(cr, y, 2.8, kGunEdge, kBoneMid, 0.8);
  }
  // Rows of lit ports along the hull.
  for (double x = 14; x <= 52; x += 4.5) {
    Light(cr, x, axis - 5.9 + (x > 36 ? 1.2 : 0), 0.8, 0.6, kAmber);
    Light(cr, x, axis + 5.9 - (x > 36 ? 1.2 : 0), 0.8, 0.6, kAmber);
  }
  Light(cr, 50, axis, 2.2, 1.0, kAmber);
  return std::move(surface);
}

Surface DrawEnemy3() {
  auto [surface, context] = Begin(kEnemy3Width, kEnemy3Height);
  cairo_t* cr = context.get();
  // Centre of the 28 by 28 image, used for both x and y.
  const double c = 14;
  // Four fins at the diagonals, so the single eye looks along +X.
  for (int i = 0; i < 4; ++i) {
    // Each fin is added in a rotated frame; restore keeps the path already built, so all four fins
    // end up in one path for a single Hull.
    cairo_save(cr);
    cairo_translate(cr, c, c);
    cairo_rotate(cr, M_PI / 4 + i * M_PI / 2);
    PolygonPath(cr, {{6, -3.2}, {13.4, -1.2}, {13.4, 1.2}, {6, 3.2}});
    cairo_restore(cr);
  }
  // half 14 spreads the fin gradient over the whole image; each disk after it gets a gradient
  // matching its own radius, and the eye sits 2.6 toward +X.
  Hull(cr, c, 14, kMaroonEdge, kBoneMid, 0.9);
  cairo_arc(cr, c, c, 8.2, 0, 2 * M_PI);
  Hull(cr, c, 8.2, kBoneEdge, kBoneMid);
  cairo_arc(cr, c, c, 6, 0, 2 * M_PI);
  Hull(cr, c, 6, kCrimsonEdge, kCrimsonMid, 0.8);
  Light(cr, c + 2.6, c, 2.2, 2.2, kAmber);
  return std::move(surface);
}

}  // namespace assets
