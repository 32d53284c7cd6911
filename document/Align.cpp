/*
 * Lines up and spreads items along x and y by their drawn extent. AlignItems runs alignment on
 * both axes and then distribution on both. Each pass takes its mode from that axis's bits in a
 * TAxisBits table. TAxis reads and sets an item's low edge, centre or high edge through its centre
 * and visual size, so one body of code serves both directions.
 */
#include "document/Align.h"

#include <algorithm>

namespace {

// One direction of the work: x with left/width, or y with top/height.
struct TAxis
{
  bool Vertical;

  double Centre(TAlignItem* I) const { return Vertical ? I->CenterY() : I->CenterX(); }
  double Size(TAlignItem* I) const { return Vertical ? I->VisualHeight() : I->VisualWidth(); }
  double Low(TAlignItem* I) const { return Centre(I) - Size(I) / 2; }
  double High(TAlignItem* I) const { return Centre(I) + Size(I) / 2; }
  void SetCentre(TAlignItem* I, double V) const
  {
    if (Vertical)
      I->SetCenterY(V);
    else
      I->SetCenterX(V);
  }
  void SetLow(TAlignItem* I, double V) const { SetCentre(I, V + Size(I) / 2); }
  void SetHigh(TAlignItem* I, double V) const { SetCentre(I, V - Size(I) / 2); }

  // 0 low edge, 1 centre, 2 high edge.
  double Key(TAlignItem* I, int Mode) const { return Mode == 0 ? Low(I) : Mode == 1 ? Centre(I) : High(I); }
  void SetKey(TAlignItem* I, int Mode, double V) const
  {
    if (Mode == 0)
      SetLow(I, V);
    else if (Mode == 1)
      SetCentre(I, V);
    else
      SetHigh(I, V);
  }
};

// Bits of one direction: align low, centre, high; distribute low, centre,
// high, gaps.
struct TAxisBits
{
  TAlignFlags Align[3];
  TAlignFlags Distribute[4];
};

constexpr TAxisBits HorizontalBits{{afLeft, afCenterH, afRight},
                                   {afDistLeft, afDistCenterH, afDistRight, afDistGapH}};
constexpr TAxisBits VerticalBits{{afTop, afCenterV, afBottom},
                                 {afDistTop, afDistCenterV, afDistBottom, afDistGapV}};

void AlignAxis(const std::vector<TAlignItem*>& Items, TAlignFlags Flags, const TAxis& A,
               const TAxisBits& Bits, double Extent)
{
  // The first bit present wins: low beats centre, and centre beats high.
  int mode = -1;
  for (int m = 0; m < 3 && mode < 0; ++m)
    if (Flags & Bits.Align[m])
      mode = m;
  if (mode < 0 || Items.empty())
    return;

  // Each later reference overrides an earlier one.
  double t = mode == 2 ? Extent : 0;
  // Without a reference bit, t is 0 for the low edge and the centre, and Extent for the high edge.
  // A label reference puts the centre at Extent / 2 instead.
  if (Flags & afRelLabel)
    t = mode == 0 ? 0 : mode == 1 ? Extent / 2 : Extent;
  if (Flags & afRelLastElement)
    t = A.Key(Items.back(), mode);
  // The bounding span of the whole selection: items at x 10..20 and 30..50 give low 10 and high
  // 50, so centre alignment moves every centre to 30.
  if (Flags & afRelSelection) {
    double low = A.Low(Items[0]);
    double high = A.High(Items[0]);
    for (TAlignItem* i : Items) {
      low = std::min(low, A.Low(i));
      high = std::max(high, A.High(i));
    }
    t = mode == 0 ? low : mode == 1 ? (low + high) / 2 : high;
  }
  for (TAlignItem* i : Items)
    A.SetKey(i, mode, t);
}

void DistributeAxis(const std::vector<TAlignItem*>& Items, TAlignFlags Flags, const TAxis& A,
                    const TAxisBits& Bits, double Extent)
{
  int mode = -1;
  for (int m = 0; m < 4 && mode < 0; ++m)
    if (Flags & Bits.Distribute[m])
      mode = m;
  if (mode < 0 || Items.empty())
    return;

  // Equal gaps are ordered by the centres.
  const int keyMode = mode == 3 ? 1 : mode;
  std::vector<TAlignItem*> list = Items;
  // A stable sort of a copy keeps selection order among equal keys and leaves Items as given.
  std::stable_sort(list.begin(), list.end(),
                   [&](TAlignItem* L, TAlignItem* R) { return A.Key(L, keyMode) < A.Key(R, keyMode); });
  const int n = int(list.size());

  // This runs before the count check, so a single item gets both calls and ends with its high edge
  // at Extent, because the later call wins.
  if (Flags & afSpreadOverLabel) {
    A.SetLow(list[0], 0);
    A.SetHigh(list[n - 1], Extent);
  }
  // One figure has nothing to spread between.
  if (n < 2)
    return;

  // The first and last items keep their keys. Keys 0, 7 and 30 give step 15, so the middle key
  // moves to 15.
  if (mode < 3) {
    const double first = A.Key(list[0], mode);
    const double step = (A.Key(list[n - 1], mode) - first) / (n - 1);
    for (int i = 1; i < n - 1; ++i)
      A.SetKey(list[i], mode, first + i * step);
    return;
  }
  // The span from the first low edge to the last high edge, minus all sizes, is split evenly. From
  // 0 to 100 with three items 20 wide, the gap is 20 and the middle item starts at 40. Each item
  // is placed after the one before it, so the loop order matters.
  double sum = 0;
  for (TAlignItem* i : list)
    sum += A.Size(i);
  const double gap = (A.High(list[n - 1]) - A.Low(list[0]) - sum) / (n - 1);
  for (int i = 1; i < n - 1; ++i)
    A.SetLow(list[i], A.High(list[i - 1]) + gap);
}

} // namespace

void AlignItems(const std::vector<TAlignItem*>& Items, TAlignFlags Flags, double W, double H)
{
  const TAxis x{false};
  const TAxis y{true};
  if (Flags & afAlignMask) {
    AlignAxis(Items, Flags, x, HorizontalBits, W);
    AlignAxis(Items, Flags, y, VerticalBits, H);
  }
  if (Flags & afDistributeMask) {
    DistributeAxis(Items, Flags, x, HorizontalBits, W);
    DistributeAxis(Items, Flags, y, VerticalBits, H);
  }
}

// Quer exchanges the sizes: 100 x 50 on a landscape sheet gives W 50 and H 100.
void AlignLabelExtent(double Breite, double Hoehe, bool Quer, double& W, double& H)
{
  W = Quer ? Hoehe : Breite;
  H = Quer ? Breite : Hoehe;
}
