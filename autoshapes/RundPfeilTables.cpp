// The curved arrows pointing left, up and down as command tables: the
// shaded back, the band with the head, and two outline pieces of the back.
#include "autoshapes/RundPfeilTables.h"

namespace rundpfeil {

namespace {

using C = TCommand;

// Single-measure values, so that table entries such as t + size / 2 build a TValue with factor 1
// on T and 0.5 on Size.
constexpr TValue l = Of(L), t = Of(T), r = Of(R), b = Of(B), w = Of(W), h = Of(H);
constexpr TValue size = Of(Size), band = Of(Band), over = Of(Overhang);
constexpr TValue phi = Of(Phi), psi = Of(Psi), xe = Of(HeadX), ye = Of(HeadY);

C Move(TValue X, TValue Y) { return {C::MoveTo, X, Y}; }
C Line(TValue X, TValue Y) { return {C::LineTo, X, Y}; }
C HeadLine(TValue X, TValue Y) { return {C::HeadLineTo, X, Y}; }
// A single point of the ellipse, then the arc on from it.
C At(int Box, TValue A) { return {C::Arc, A, A, uint8_t(Box)}; }
// Angles are in degrees, and the arc's start point is not appended.
C Arc(int Box, TValue A0, TValue A1) { return {C::Arc, A0, A1, uint8_t(Box)}; }
// Markers carry no coordinates; they read the contour's last point.
C MarkEnd() { return {C::MarkEnd}; }
C MarkHead() { return {C::MarkHead}; }

} // namespace

// The outer box runs from l - w to r, so its ellipse is centred on the left edge; the inner box is
// the same moved down by band.
const TDefinition& LeftArrow()
{
  // Built once on first call with static storage, which the shape's FDef reference needs since it
  // outlives this call.
  static const TDefinition d = {
    {{l - w, t, r, t + size}, {l - w, t + band, r, t + band + size}},
    {{At(1, Num(360) - phi), Arc(1, Num(360) - phi, Num(270)), Line(l, t), Arc(0, Num(270), Num(360)),
      Line(r, t + size / 2 + band), Arc(1, Num(360), Num(360) - phi)},
     {Move(r, t + size / 2 + band), Arc(1, Num(360), Num(360) - phi), MarkEnd(), Arc(0, phi, psi), MarkHead(),
      HeadLine(xe, ye - over), HeadLine(l, t + h - over - band / 2), HeadLine(xe, ye + band + over),
      Line(xe, ye + band), Arc(1, psi, Num(0))},
     {At(1, Num(360) - phi), Arc(1, Num(360) - phi, Num(270)), Line(l, t), Arc(0, Num(270), Num(360)),
      Line(r, t + size / 2 + band)},
     {At(1, Num(360)), Arc(1, Num(360), Num(360) - phi)}}};
  return d;
}

// The boxes span t - h to b, centring the ellipses on the top edge; the inner one is moved right
// by band.
const TDefinition& UpArrow()
{
  static const TDefinition d = {
    {{l, t - h, l + size, b}, {l + band, t - h, l + band + size, b}},
    {{Move(l + size / 2 + band, b), Line(l + size / 2, b), Arc(0, Num(90), Num(180)), Line(l + band, t),
      Arc(1, Num(180), Num(90) + phi), Arc(1, Num(90) + phi, Num(90))},
     {At(1, Num(90)), Arc(1, Num(90), Num(90) + phi), MarkEnd(), Arc(0, Num(90) - phi, Num(90) - psi),
      MarkHead(), HeadLine(xe - over, ye), HeadLine(r - over - band / 2, t), HeadLine(xe + over + band, ye),
      Line(xe + band, ye), Arc(1, Num(90) - psi, Num(90))},
     {Move(l + size / 2 + band, b), Line(l + size / 2, b), Arc(0, Num(90), Num(180)), Line(l + band, t),
      Arc(1, Num(180), Num(90) + phi)},
     {At(1, Num(90) + phi), Arc(1, Num(90) + phi, Num(90))}}};
  // Parts in order: shaded back, band with the head, back outline, short outline piece at the
  // band's end.
  return d;
}

// The boxes span t to b + h, centring the ellipses on the bottom edge.
const TDefinition& DownArrow()
{
  static const TDefinition d = {
    {{l, t, l + size, b + h}, {l + band, t, l + band + size, b + h}},
    {{At(1, Num(270) - phi), Arc(1, Num(270) - phi, Num(180)), Line(l, b), Arc(0, Num(180), Num(270)),
      Arc(0, Num(270), Num(270) + phi)},
     {Move(l + size / 2, t), Arc(0, Num(270), Num(270) + phi), MarkEnd(),
      Arc(0, Num(270) + phi, Num(270) + psi), MarkHead(), HeadLine(xe - over, ye),
      HeadLine(r - over - band / 2, b), HeadLine(xe + over + band, ye), Line(xe + band, ye),
      Arc(1, Num(270) + psi, Num(270)), Line(l + size / 2, t)},
     {At(1, Num(270) - phi), Arc(1, Num(270) - phi, Num(180)), Line(l, b), Arc(0, Num(180), Num(270))},
     {At(0, Num(270)), Arc(0, Num(270), Num(270) + phi)}}};
  // Same static lifetime rule as LeftArrow.
  return d;
}

} // namespace rundpfeil
