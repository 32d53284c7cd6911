/*
 * Lets the user drag a table's column and row borders on screen. The handle spots are the right
 * end of each column on the top edge and the bottom end of each row on the left edge, in the
 * table's unturned millimetre frame; Matrix turns them onto the page and InverseMatrix turns mouse
 * positions back. MouseDown picks a spot and fixes the drag's origin, MouseMove snaps DragPos to
 * Step, Paint draws the dotted preview from RubberLines, and InvalidateRubber repaints the area
 * RubberBounds gives. MouseUp writes the new size into the table and recomputes Width, Height and
 * the centre.
 */
#include "richtext/RTFTabelleDataManipulator.h"

#include "core/ScaleCanvas.h"
#include "platform/Canvas.h"
#include "richtext/RTFTabelleData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

TRTFTabelleDataManipulator::TRTFTabelleDataManipulator(TRTFTabelleData& Table, TManipulatorWorkArea& Window)
  : FTable(Table), FWindow(Window)
{}

TPoint TRTFTabelleDataManipulator::Unturned(int X, int Y)
{
  // A device point goes to millimetres, back through InverseMatrix, and to pixels again; every hit
  // test compares in this unturned frame.
  TScaleCanvas& S = FWindow.ManipulatorScaler();
  float UX, UY;
  MatrixTransformPoint(InverseMatrix, S.DeviceToX(X), S.DeviceToY(Y), UX, UY);
  return TPoint(S.XToDevice(UX), S.YToDevice(UY));
}

bool TRTFTabelleDataManipulator::Near(const TPoint& P, const TPoint& S)
{
  // Near means within 3 pixels on both axes: (10, 10) and (13, 7) are near, (14, 10) and (10, 10)
  // are not.
  return std::abs(P.X - S.X) < 4 && std::abs(P.Y - S.Y) < 4;
}

std::vector<std::pair<float, float>> TRTFTabelleDataManipulator::Spots() const
{
  std::vector<std::pair<float, float>> R;
  float X = Left();
  for (int32_t c = 0; c < FTable.GetColCount(); ++c) {
    X += FTable.GetColWidth(c);
    R.emplace_back(X, Top());
  }
  float Y = Top();
  for (int32_t r = 0; r < FTable.GetRowCount(); ++r) {
    Y += FTable.GetRowHeight(r);
    R.emplace_back(Left(), Y);
  }
  return R;
}

bool TRTFTabelleDataManipulator::GetCursor(int X, int Y, int& Cursor)
{
  UpdateTransform();
  TScaleCanvas& S = FWindow.ManipulatorScaler();
  const TPoint P = Unturned(X, Y);
  // Reports the handle cursor only over a spot; elsewhere, false leaves the cursor to the caller.
  for (const auto& [SX, SY] : Spots())
    if (Near(P, TPoint(S.XToDevice(SX), S.YToDevice(SY)))) {
      Cursor = HandleCursor;
      return true;
    }
  return false;
}

bool TRTFTabelleDataManipulator::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y)
{
  if (Button != Qt::LeftButton)
    return false;
  // -1 means no drag; every other handler checks it first.
  DragIndex = -1;
  UpdateTransform();
  TScaleCanvas& S = FWindow.ManipulatorScaler();
  const TPoint P = Unturned(X, Y);
  // Of a run of neighbouring spots that are all near, the last one wins.
  float X0 = Left();
  // Once a spot has matched, the first spot that does not match ends the search; with borders 2
  // pixels apart, a click near three of them drags the third.
  for (int32_t c = 0; c < FTable.GetColCount(); ++c) {
    const float W = FTable.GetColWidth(c);
    X0 += W;
    const TPoint Spot(S.XToDevice(X0), S.YToDevice(Top()));
    if (Near(P, Spot)) {
      DragIndex = c;
      DragRows = false;
      LastPoint = P;
      // GrabOffset keeps the border at the same distance from the mouse, so it does not jump to
      // the cursor when the press lands a few pixels off.
      GrabOffset = TPoint(Spot.X - P.X, Spot.Y - P.Y);
      // DragOriginX is the column's left edge; the new width is DragPos minus it.
      DragOriginX = S.XToDevice(X0 - W);
      DragPos = Spot;
    } else if (DragIndex >= 0)
      break;
  }
  // Rows are searched only when no column spot matched, so where a column spot and a row spot are
  // both near, the column wins.
  if (DragIndex < 0) {
    float Y0 = Top();
    for (int32_t r = 0; r < FTable.GetRowCount(); ++r) {
      const float H = FTable.GetRowHeight(r);
      Y0 += H;
      const TPoint Spot(S.XToDevice(Left()), S.YToDevice(Y0));
      if (Near(P, Spot)) {
        DragIndex = r;
        DragRows = true;
        LastPoint = P;
        GrabOffset = TPoint(Spot.X - P.X, Spot.Y - P.Y);
        DragOriginY = S.YToDevice(Y0 - H);
        DragPos = Spot;
      } else if (DragIndex >= 0)
        break;
    }
  }
  if (DragIndex < 0)
    return false;
  InvalidateRubber();
  return true;
}

void TRTFTabelleDataManipulator::ViewMoved(const TCustomScaler& Before)
{
  if (DragIndex < 0)
    return;
  // The drag's points lie in the unturned frame, in device pixels of its
  // millimetres: the same mapping carries them.
  const TCustomScaler& S = FWindow.ManipulatorScaler();
  // Each point goes through the old scaler's millimetres to the new scaler's pixels, so the drag
  // stays on the same table position after the view changes.
  auto X = [&](int V) { return S.XToDevice(Before.DeviceToX(V)); };
  auto Y = [&](int V) { return S.YToDevice(Before.DeviceToY(V)); };
  LastPoint = TPoint(X(LastPoint.X), Y(LastPoint.Y));
  DragPos = TPoint(X(DragPos.X), Y(DragPos.Y));
  if (DragRows)
    DragOriginY = Y(DragOriginY);
  else
    DragOriginX = X(DragOriginX);
}

bool TRTFTabelleDataManipulator::MouseMove(Qt::KeyboardModifiers, int X, int Y)
{
  if (DragIndex < 0)
    return false;
  // A zero Step is replaced by 0.01 before 1 / Step is used.
  if (Step == 0)
    Step = 0.01f;
  UpdateTransform();
  TScaleCanvas& S = FWindow.ManipulatorScaler();
  const TPoint P = Unturned(X, Y);
  // Only the dragged axis counts; a move that leaves it unchanged causes no repaint.
  if (!DragRows && P.X != LastPoint.X) {
    // Invalidating before and after the change repaints both the old preview and the new one.
    InvalidateRubber();
    LastPoint = P;
    // The width is rounded by RoundToSteps with 1 / Step; the max keeps DragPos at or right of the
    // column's left edge, so a border dragged past it gives width 0.
    const float W = RoundToSteps(S.PixelsToMM(P.X + GrabOffset.X - DragOriginX), 1 / Step);
    DragPos.X = std::max(DragOriginX, DragOriginX + S.MMToPixels(W));
    InvalidateRubber();
  } else if (DragRows && P.Y != LastPoint.Y) {
    InvalidateRubber();
    LastPoint = P;
    const float H = RoundToSteps(S.PixelsToMM(P.Y + GrabOffset.Y - DragOriginY), 1 / Step);
    DragPos.Y = std::max(DragOriginY, DragOriginY + S.MMToPixels(H));
    InvalidateRubber();
  }
  return true;
}

bool TRTFTabelleDataManipulator::MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers, int, int)
{
  if (Button != Qt::LeftButton || DragIndex < 0)
    return false;
  // OnChange fires before the table changes, so a listener still sees the old sizes.
  if (OnChange)
    OnChange(this);
  if (Step == 0)
    Step = 0.01f;
  UpdateTransform();
  // Invalidated while DragIndex is still set, because InvalidateRubber does nothing without a
  // drag.
  InvalidateRubber();
  TScaleCanvas& S = FWindow.ManipulatorScaler();
  if (DragRows)
    FTable.SetRowHeight(DragIndex, RoundToSteps(S.PixelsToMM(DragPos.Y - DragOriginY), 1 / Step));
  else
    FTable.SetColWidth(DragIndex, RoundToSteps(S.PixelsToMM(DragPos.X - DragOriginX), 1 / Step));
  // Width and Height become the table's new totals, and the new centre is the unturned top-left
  // plus half of them, turned by Matrix.
  const float W = FTable.GetTotalWidth(), H = FTable.GetTotalHeight();
  float NX, NY;
  MatrixTransformPoint(Matrix, Left() + W / 2, Top() + H / 2, NX, NY);
  CenterX = NX;
  CenterY = NY;
  Width = W;
  Height = H;
  // Clearing DragIndex ends the drag; RubberLines and InvalidateRubber then do nothing.
  DragIndex = -1;
  return true;
}

std::vector<TRTFTabelleDataManipulator::TRubberLine> TRTFTabelleDataManipulator::RubberLines() const
{
  std::vector<TRubberLine> L;
  if (DragIndex < 0)
    return L;
  const TScaleCanvas& S = FWindow.ManipulatorScaler();
  const float Lf = Left(), Tp = Top();
  // N is the new width and Delta its change. B is the dragged border, E the new right edge, and
  // each later border moves by Delta. With widths 20 and 30 and column 0 dragged to 25: B = Left +
  // 25, Delta = 5, E = Left + 55, and the next border lies at Left + 55.
  if (!DragRows) {
    const float N = S.PixelsToMM(DragPos.X - DragOriginX);
    const float Delta = N - FTable.GetColWidth(DragIndex);
    const float B = Lf + FTable.GetColOffset(DragIndex) + N;
    const float E = Lf + FTable.GetTotalWidth() + Delta;
    // Top and bottom edge lines run from the nearer of the old right edge and the dragged border
    // to the new right edge.
    const float R = std::min(Lf + Width, B);
    L.push_back({R, Tp, E, Tp});
    L.push_back({R, Tp + Height, E, Tp + Height});
    L.push_back({B, Tp, B, Tp + Height});
    for (int32_t c = DragIndex + 1; c < FTable.GetColCount(); ++c) {
      const float X = Lf + FTable.GetColOffset(c + 1) + Delta;
      L.push_back({X, Tp, X, Tp + Height});
    }
  } else {
    // Row drags mirror the column case, with heights and the left and right edges.
    const float N = S.PixelsToMM(DragPos.Y - DragOriginY);
    const float Delta = N - FTable.GetRowHeight(DragIndex);
    const float B = Tp + FTable.GetRowOffset(DragIndex) + N;
    const float E = Tp + FTable.GetTotalHeight() + Delta;
    const float R = std::min(Tp + Height, B);
    L.push_back({Lf, R, Lf, E});
    L.push_back({Lf + Width, R, Lf + Width, E});
    L.push_back({Lf, B, Lf + Width, B});
    for (int32_t r = DragIndex + 1; r < FTable.GetRowCount(); ++r) {
      const float Y = Tp + FTable.GetRowOffset(r + 1) + Delta;
      L.push_back({Lf, Y, Lf + Width, Y});
    }
  }
  return L;
}

TRect TRTFTabelleDataManipulator::RubberBounds()
{
  TScaleCanvas& S = FWindow.ManipulatorScaler();
  bool First = true;
  TRect R(0, 0, 0, 0);
  for (const TRubberLine& L : RubberLines())
    for (auto [X, Y] : {std::pair{L.X1, L.Y1}, std::pair{L.X2, L.Y2}}) {
      float TX, TY;
      MatrixTransformPoint(Matrix, X, Y, TX, TY);
      const int DX = S.XToDevice(TX), DY = S.YToDevice(TY);
      if (First)
        R = TRect(DX, DY, DX, DY);
      First = false;
      R.Left = std::min(R.Left, DX);
      R.Top = std::min(R.Top, DY);
      R.Right = std::max(R.Right, DX);
      R.Bottom = std::max(R.Bottom, DY);
    }
  // The box is widened by 2 pixels left and top and 3 right and bottom.
  return TRect(R.Left - 2, R.Top - 2, R.Right + 3, R.Bottom + 3);
}

void TRTFTabelleDataManipulator::InvalidateRubber()
{
  // Without a window there is nothing to repaint.
  if (DragIndex >= 0 && FWindow.ManipulatorHasWindow())
    FWindow.ManipulatorInvalidate(RubberBounds());
}

void TRTFTabelleDataManipulator::Paint()
{
  UpdateTransform();
  TScaleCanvas& S = FWindow.ManipulatorScaler();
  platform::Canvas& C = *S.Canvas;
  C.GetPen().Width = 1;
  C.GetPen().Color = clBlack;
  C.GetPen().Style = platform::PenStyle::Solid;
  C.GetBrush().Color = clYellow;
  C.GetBrush().Style = platform::BrushStyle::Solid;
  for (const auto& [SX, SY] : Spots()) {
    float TX, TY;
    MatrixTransformPoint(Matrix, SX, SY, TX, TY);
    const int X = S.XToDevice(TX), Y = S.YToDevice(TY);
    // Each handle is a diamond 8 pixels across, closed by repeating its first point.
    const TPoint D[5] = {{X - 4, Y}, {X, Y - 4}, {X + 4, Y}, {X, Y + 4}, {X - 4, Y}};
    C.Polygon(D);
  }
  if (DragIndex < 0)
    return;
  // The lines of the drag, over everything else.
  C.GetBrush().Color = clWhite;
  C.GetBrush().Style = platform::BrushStyle::Clear;
  C.GetPen().Color = clGray;
  C.GetPen().Style = platform::PenStyle::Dot;
  for (const TRubberLine& L : RubberLines()) {
    float X1, Y1, X2, Y2;
    MatrixTransformPoint(Matrix, L.X1, L.Y1, X1, Y1);
    MatrixTransformPoint(Matrix, L.X2, L.Y2, X2, Y2);
    S.MoveTo(X1, Y1);
    S.LineTo(X2, Y2);
  }
  // Set back to solid black for whatever draws on the canvas next.
  C.GetPen().Style = platform::PenStyle::Solid;
  C.GetPen().Color = clBlack;
}

void TRTFTabelleDataManipulator::Invalidate()
{
  if (!FWindow.ManipulatorHasWindow())
    return;
  UpdateTransform();
  TScaleCanvas& S = FWindow.ManipulatorScaler();
  for (const auto& [SX, SY] : Spots()) {
    float X, Y;
    MatrixTransformPoint(Matrix, SX, SY, X, Y);
    // Invalidates a square reaching 5 mm each way around each turned spot, which covers the
    // 4-pixel diamonds Paint draws.
    FWindow.ManipulatorInvalidate(S.RectToDevice(X - 5, Y - 5, X + 5, Y + 5));
  }
}

void TRTFTabelleDataManipulator::GetBounds(TRect& Rect)
{
  UpdateTransform();
  TScaleCanvas& S = FWindow.ManipulatorScaler();
  const float Xs[4] = {Left(), Left() + Width, Left() + Width, Left()};
  const float Ys[4] = {Top(), Top(), Top() + Height, Top() + Height};
  for (int i = 0; i < 4; ++i) {
    TPoint P;
    // Each corner of the box is turned and rounded; the device bounding box of the four corners,
    // widened by 10 pixels on each side, is returned.
    MatrixTransformPointRound(Matrix, Xs[i], Ys[i], P);
    const int X = S.XToDevice(float(P.X)), Y = S.YToDevice(float(P.Y));
    if (i == 0)
      Rect = TRect(X, Y, X, Y);
    Rect.Left = std::min(Rect.Left, X);
    Rect.Top = std::min(Rect.Top, Y);
    Rect.Right = std::max(Rect.Right, X);
    Rect.Bottom = std::max(Rect.Bottom, Y);
  }
  Rect = TRect(Rect.Left - 10, Rect.Top - 10, Rect.Right + 10, Rect.Bottom + 10);
}
