#include "printing/PositionPattern.h"

#include "core/ScaleCanvas.h"
#include "document/Etikett.h"

#include <algorithm>

void TogglePosition(QString& Pattern, int Position)
{
  if (Position < 1 || Position > Pattern.size())
    return;
  QChar& C = Pattern[Position - 1];
  C = C == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
}

bool EveryPositionUsed(const QString& Pattern, int Positions)
{
  // Positions beyond the mask are free.
  if (Positions <= 0 || Pattern.size() < Positions)
    return false;
  return !Pattern.left(Positions).contains(QLatin1Char('1'));
}

int UsedPositions(const QString& Pattern, int Positions)
{
  if (EveryPositionUsed(Pattern, Positions))
    return 0;
  const QString Sheet = Pattern.left(std::max(0, Positions));
  return int(Sheet.size() - Sheet.count(QLatin1Char('1')));
}

int NextMaskPosition(int Position, int SheetNo, int Positions, const QString& Pattern, bool& Wrapped)
{
  const int n = std::max(1, Positions);
  Wrapped = false;
  int P = Position;
  if (SheetNo != 1 || EveryPositionUsed(Pattern, n)) {
    if (++P > n) {
      P = 1;
      Wrapped = true;
    }
    return P;
  }
  // Positions marked used are skipped on the first sheet only.
  for (;;) {
    if (++P > n) {
      Wrapped = true;
      return 1;
    }
    if (P - 1 >= Pattern.size() || Pattern[P - 1] == QLatin1Char('1'))
      return P;
  }
}

void FitPositionPreview(TCustomScaler& Scaler, const TEtikett& Sheet, int Width, int Height)
{
  Scaler.Reset(sdScreen);
  const int a = Scaler.XToDevice(Sheet.SeitenBreite);
  const int b = Scaler.YToDevice(Sheet.SeitenHoehe);
  // A sheet without a page has nothing to fit.
  if (a <= 0 || b <= 0)
    return;
  Scaler.SetZoom(std::min(float(Height - 1) / float(b), float(Width - 1) / float(a)));
}

namespace {

// The device rectangle of the label in column C, row R.
TRect LabelRect(const TCustomScaler& S, const TEtikett& E, int C, int R)
{
  const float L = E.RandLinks + C * (E.Breite + E.AbstandX);
  const float T = E.RandOben + R * (E.Hoehe + E.AbstandY);
  return TRect(S.XToDevice(L), S.YToDevice(T), S.XToDevice(L + E.Breite), S.YToDevice(T + E.Hoehe));
}

} // namespace

void PaintPositionPreview(TScaleCanvas& Canvas, TEtikett& Sheet, const QString& Pattern)
{
  platform::Canvas& C = *Canvas.Canvas;
  constexpr TColor LightGrey = 0xF3F3F3;
  C.GetPen().Color = clBlack;
  C.GetPen().Style = platform::PenStyle::Solid;
  C.GetPen().Width = 1;
  C.GetBrush().Style = platform::BrushStyle::Solid;
  C.GetBrush().Color = LightGrey;
  Canvas.Rectangle(0, 0, Sheet.SeitenBreite, Sheet.SeitenHoehe);

  const bool Square = Sheet.Breite == Sheet.Hoehe && Canvas.ScaleX == Canvas.ScaleY;
  const int n = Sheet.Positions();
  int i = 1;
  for (int r = 0; r < Sheet.AnzahlY && i <= n; ++r)
    for (int c = 0; c < Sheet.AnzahlX && i <= n; ++c, ++i) {
      TRect R = LabelRect(Canvas, Sheet, c, r);
      if (Square) {
        R.Right = R.Left + Canvas.MMToPixels(Sheet.Breite);
        R.Bottom = R.Top + Canvas.MMToPixels(Sheet.Hoehe);
      }
      if (i - 1 < Pattern.size() && Pattern[i - 1] == QLatin1Char('1')) {
        C.GetPen().Width = 1;
        // The preview shows the labels upright.
        Sheet.DrawEtikettAt(C, R, LabelTurn::Upright);
      } else {
        C.GetPen().Color = clBlack;
        C.GetBrush().Style = platform::BrushStyle::Solid;
        C.GetBrush().Color = LightGrey;
        C.Rectangle(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
        C.MoveTo(R.Left, R.Top);
        C.LineTo(R.Right, R.Bottom - 1);
        C.MoveTo(R.Left, R.Bottom - 1);
        C.LineTo(R.Right, R.Top);
      }
    }
  C.GetPen().Color = clBlack;
  C.GetBrush().Style = platform::BrushStyle::Clear;
  Canvas.Rectangle(0, 0, Sheet.SeitenBreite, Sheet.SeitenHoehe);
}

int PositionPreviewHit(const TCustomScaler& Scaler, const TEtikett& Sheet, int X, int Y)
{
  const int n = Sheet.Positions();
  int i = 1;
  for (int r = 0; r < Sheet.AnzahlY && i <= n; ++r)
    for (int c = 0; c < Sheet.AnzahlX && i <= n; ++c, ++i) {
      const TRect R = LabelRect(Scaler, Sheet, c, r);
      // Right and bottom edges belong to the next pixel row, as in a
      // window's rectangle.
      if (X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom)
        return i;
    }
  return 0;
}

QRect PositionPreviewRect(const TCustomScaler& Scaler, const TEtikett& Sheet, int Position)
{
  const int Columns = Sheet.AnzahlX;
  if (Columns <= 0 || Position < 1 || Position > Sheet.Positions())
    return QRect();
  const TRect R = LabelRect(Scaler, Sheet, (Position - 1) % Columns, (Position - 1) / Columns);
  return QRect(QPoint(R.Left, R.Top), QPoint(R.Right - 1, R.Bottom - 1));
}

TLabelClip LabelClip(const TEtikett& E, int Column, int Row, float GapShare)
{
  TLabelClip C;
  C.Left = -E.AbstandX * GapShare;
  C.Top = -E.AbstandY * GapShare;
  C.Right = E.Breite + E.AbstandX * GapShare;
  C.Bottom = E.Hoehe + E.AbstandY * GapShare;
  if (E.AnzahlX == 1) {
    C.Left = -E.RandLinks / 2;
    C.Right = E.Breite + E.RandLinks / 2;
  }
  if (E.AnzahlY == 1) {
    C.Top = -E.RandOben / 2;
    C.Bottom = E.Hoehe + E.RandOben / 2;
  }
  if (Column == 0)
    C.Left = -E.RandLinks / 2;
  if (Column == E.AnzahlX - 1)
    C.Right = E.Breite + E.RandLinks / 2;
  if (Row == 0)
    C.Top = -E.RandOben / 2;
  if (Row == E.AnzahlY - 1)
    C.Bottom = E.Hoehe + E.RandOben / 2;
  return C;
}
