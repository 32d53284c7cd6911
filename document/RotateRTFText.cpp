/*
 * Implements the arc text: rich text laid around a circle by an owned ellipse drawer, in a square
 * box with a tracker that has corner and rotation handles only. Loading text rebuilds the drawer
 * and records how many letters it placed. That count sets the figure's cost, which writing,
 * reading and the edit dialog check against the document's figure limit through the free counting
 * functions here. The window paint records where the text landed in DrawnArc for hit testing,
 * while printing draws into a throwaway arc. A circle text just read from an older document can be
 * turned into an arc text here.
 */
#include "document/RotateRTFText.h"

#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/MathUtils.h"
#include "core/MemIniFile.h"
#include "core/Numerics.h"
#include "core/ScaleCanvas.h"
#include "core/Transform.h"
#include "document/DocumentContext.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/FigureGroup.h"
#include "document/LabelPrintJob.h"
#include "document/RotateText.h"
#include "document/Tracker.h"
#include "document/UndoStream.h"
#include "platform/Canvas.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numbers>

TRotateRTFText::TRotateRTFText(TDocumentContext* Child)
  : TRTFText(Child), FArcDrawer(std::make_unique<TRTFEllipseDrawer>())
{
  Kind = fkRotateRTFText;
  Kerning = 1.0;
  Inverted = 0;
  // HAlign 1 centres the text along the arc.
  HAlign = 1;
  VAlign = 1;
}

TRotateRTFText::~TRotateRTFText() = default;

void TRotateRTFText::TextLoaded(const QByteArray& Text)
{
  // A text of more letters than the arc drawer takes raises, and the
  // figure keeps the text it had.
  auto D = std::make_unique<TRTFEllipseDrawer>();
  try {
    D->SetRTF(Text);
  } catch (const TRTFTooManyTokens&) {
    throw;
  } catch (const Exception&) {
    // Drawn as far as it was read.
    D->MeasureTokens(720);
  }
  // The count comes from the new drawer before the swap, so tokens read before any error other
  // than too-many-tokens still count.
  FLetters = qint64(D->Tokens().size());
  FArcDrawer = std::move(D);
}

qint64 ArcTextLetters(const QByteArray& Rtf)
{
  TRTFEllipseDrawer D;
  try {
    D.SetRTF(Rtf);
  } catch (const TRTFTooManyTokens&) {
    return TRTFBasicDrawer::MaxTokens + 1;
  } catch (const Exception&) {
    // Text that cannot be read past some point counts only what was read, as TextLoaded does.
    D.MeasureTokens(720);
  }
  return qint64(D.Tokens().size());
}

qint64 ArcTextFigureCost(qint64 Letters)
{
  // One figure for the text itself plus one for every ten letters begun; a negative count is
  // treated as none. Example: 0 letters cost 1, 1 to 10 cost 2, and 11 cost 3.
  return 1 + (std::max<qint64>(0, Letters) + ArcTextLettersPerFigure - 1) / ArcTextLettersPerFigure;
}

QString ArcTextLettersRefusal(qint64 Letters, qint64 Room)
{
  // A negative room means no bound; otherwise any cost within the room is accepted.
  if (Room < 0 || ArcTextFigureCost(Letters) <= Room)
    return QString();
  const QLocale L;
  // The most letters that fit, since one figure of the room is the text itself. Room 3 gives 20,
  // which costs 3, while 21 would cost 4. Room 0 gives 0.
  const qint64 Most = std::max<qint64>(0, Room - 1) * ArcTextLettersPerFigure;
  return FormatLangText(QStringLiteral("IDS_ARCTEXTLETTERSTOOMANY"),
                        {L.toString(Letters), L.toString(Most), L.toString(ArcTextLettersPerFigure),
                         L.toString(DocumentFigureLimit())});
}

QString TRotateRTFText::TooManyTokensText() const { return ArcTextCharactersRefusal(); }

QString TRotateRTFText::TooManyTokensReadText() const { return ArcTextCharactersRead(); }

void TRotateRTFText::CreateTracker()
{
  TRTFText::CreateTracker();
  // Without edge handles, a drag cannot stretch a single side.
  static_cast<TRectTracker&>(*FTracker).HandleFlags = thCorners | thRotation;
}

// Always square.
void TRotateRTFText::SetHeight(double H)
{
  // The base setter is called for the other side, so the two overrides do not call each other
  // endlessly. Setting the height to 30 leaves a 30 by 30 square.
  TRTFText::SetHeight(H);
  TRTFText::SetWidth(Height);
}

void TRotateRTFText::SetWidth(double W)
{
  TRTFText::SetWidth(W);
  TRTFText::SetHeight(Width);
}

void TRotateRTFText::SetDeviceRect(int X1, int Y1, int X2, int Y2)
{
  TRTFText::SetDeviceRect(X1, Y1, X2, Y2);
  // The longer side shrinks to the shorter one: a 30 by 20 drag gives a 20 by 20 box.
  if (Width >= Height)
    SetWidth(Height);
  else
    SetHeight(Width);
}

void TRotateRTFText::DrawArc(TScaleCanvas& Canvas, TTextArc& Arc)
{
  // The circle's radius is half the width, and Arc receives where the text went.
  FArcDrawer->Draw(Canvas, Inverted != 0, float(CenterX), float(CenterY), float(Width / 2), float(Angle),
                   float(Kerning), HAlign, Arc);
  // As a rich text's: on paper what is missing is told after the labels.
  if (Canvas.LabelPrinter && !FArcDrawer->CutText().isEmpty())
    Canvas.LabelPrinter->TextCut(FArcDrawer->CutText());
}

void TRotateRTFText::Paint()
{
  TScaleCanvas& s = GetScaler();
  // The square's unrotated device box decides whether the window repaint needs this figure at all.
  const TRect Box(s.XToDevice(float(CenterX - Width / 2)), s.YToDevice(float(CenterY - Height / 2)),
                  s.XToDevice(float(CenterX + Width / 2)), s.YToDevice(float(CenterY + Height / 2)));
  if (Child() && !RectsMeet(Box, Child()->PaintRect()))
    return;
  SelectClipRing();
  // The square as a guide.
  s.GetPen() = platform::Pen{clSilver, 1, platform::PenStyle::Dot};
  s.GetBrush().Style = platform::BrushStyle::Clear;
  s.FillRotatedRect(float(CenterX - Width / 2), float(CenterY - Height / 2), float(CenterX + Width / 2),
                    float(CenterY + Height / 2), float(Angle));
  s.GetPen().Style = platform::PenStyle::Solid;
  // Only the window paint fills DrawnArc, which HitTest reads.
  DrawArc(s, DrawnArc);
}

void TRotateRTFText::PaintTo(TScaleCanvas& Canvas)
{
  if (!InPrintClipRing(Canvas))
    return;
  // A local arc is used, so printing leaves DrawnArc as the window last drew it.
  TTextArc Arc;
  DrawArc(Canvas, Arc);
}

void TRotateRTFText::PaintClipped(TScaleCanvas& Canvas)
{
  TRect R;
  GetDeviceRect(Canvas, R);
  if (!RectsMeet(R, Canvas.ClipBox))
    return;
  SelectPrintClipRing(Canvas);
  TTextArc Arc;
  DrawArc(Canvas, Arc);
}

// The box drawers hold no text of this figure: the square alone.
void TRotateRTFText::GetDeviceRect(TCustomScaler& Scaler, TRect& R) { TRechteck::GetDeviceRect(Scaler, R); }

bool TRotateRTFText::HitTest(const TPoint& P)
{
  TScaleCanvas& s = GetScaler();
  Transform->Reset();
  Transform->SetOrigin(s.XToDevice(float(CenterX)), s.YToDevice(float(CenterY)));
  Transform->Rotate(Angle);
  TPoint q;
  Transform->InverseTransformPoint(P, q);
  Transform->SetOrigin(CenterX, CenterY);
  // The square's edges are tested in the unrotated frame around the device centre, with a
  // tolerance of 5 pixels and the top-left corner moved one pixel further out.
  const TRect Box = GrowRect(
    TRect(s.XToDevice(float(CenterX - Width / 2)), s.YToDevice(float(CenterY - Height / 2)), 0, 0), 1);
  const int L = Box.Left, T = Box.Top;
  const int R = s.XToDevice(float(CenterX + Width / 2)), B = s.YToDevice(float(CenterY + Height / 2));
  if (PointNearSegment(q, TPoint(L, T), TPoint(R, T), 5) ||
      PointNearSegment(q, TPoint(R, T), TPoint(R, B), 5) ||
      PointNearSegment(q, TPoint(L, B), TPoint(R, B), 5) ||
      PointNearSegment(q, TPoint(L, T), TPoint(L, B), 5))
    return true;
  // Next comes the ring of text: the raw distance from the centre must lie within 2 pixels of the
  // drawn inner and outer radii.
  const double DX = P.X - s.XToDevice(float(CenterX)), DY = P.Y - s.YToDevice(float(CenterY));
  const double D = std::hypot(DX, DY);
  if (D < DrawnArc.InnerRadius - 2 || D > DrawnArc.OuterRadius + 2)
    return false;
  constexpr double Tau = 2 * std::numbers::pi;
  double A;
  // On the vertical line through the centre the direction is set directly: pi/2 when DY is 1 or
  // more, 3pi/2 otherwise.
  if (DX == 0)
    A = DY >= 1 ? std::numbers::pi / 2 : 3 * std::numbers::pi / 2;
  else
    A = std::atan2(DY, DX);
  // The start is not negative; angles below it are a turn further on.
  for (int i = 0; i < 4 && A < DrawnArc.StartAngle; ++i)
    A += Tau;
  // Example: a start of 1.0 and a direction of -2.0 give 4.28 after one added turn, which is then
  // compared with the end angle.
  return A >= DrawnArc.StartAngle && A <= DrawnArc.EndAngle;
}

void TRotateRTFText::WriteData(TEtikettFiler& Filer)
{
  // The base data comes first, then the style and kerning that ReadData reads in the same order.
  TRTFText::WriteData(Filer);
  Filer.WriteInteger(Inverted);
  Filer.WriteGeometry(Kerning);
  // The letters count as the reader counts them.
  Filer.FiguresWritten += FigureCost() - 1;
}

void CountArcTextLettersRead(TEtikettFiler& Filer, qint64 Letters)
{
  // The figure itself was counted before its record was read.
  const qint64 Added = ArcTextFigureCost(Letters) - 1;
  // The room is checked only when reading from a named file. The room given to the refusal adds
  // back the one figure already counted for this record, and the extra figures are counted either
  // way.
  if (!Filer.FileName().isEmpty() && Filer.FiguresBeyondRoom(Added))
    Filer.Damaged(ArcTextLettersRefusal(Letters, Filer.FigureRoom - Filer.FiguresRead + 1));
  Filer.CountFiguresRead(Added);
}

void TRotateRTFText::ReadData(TEtikettFiler& Filer)
{
  TRTFText::ReadData(Filer);
  // The text's letters are known only once it is read; one text's drawing
  // data is held in the bounded cache meanwhile.
  CountArcTextLettersRead(Filer, FLetters);
  Inverted = uint8_t(Filer.ReadInteger());
  Kerning = Filer.ReadGeometry();
}

void TRotateRTFText::SaveToIni(TMyMemIniFile& Ini, const QString& Section)
{
  TRTFText::SaveToIni(Ini, Section);
  Ini.WriteString(Section, QStringLiteral("RotTextStyle"), QString::number(Inverted));
  // Kerning is rounded to two decimals, so 1.236 is written as 1.24.
  Ini.WriteString(Section, QStringLiteral("Kerning"), LayoutFloatToStr(std::round(Kerning * 100) / 100));
}

bool TRotateRTFText::EditPosition() { return EditPositionClamped(5000, 13); }

void TRotateRTFText::SaveToStream(QIODevice& Stream)
{
  TRTFText::SaveToStream(Stream);
  // Same order as LoadFromStream reads.
  UndoWriteInteger(Stream, Inverted);
  UndoWriteDouble(Stream, Kerning);
}

void TRotateRTFText::LoadFromStream(QIODevice& Stream)
{
  TRTFText::LoadFromStream(Stream);
  Inverted = uint8_t(UndoReadInteger(Stream));
  Kerning = UndoReadDouble(Stream);
}

std::unique_ptr<TFigure> TRotateRTFText::Clone() const
{
  auto F = std::make_unique<TRotateRTFText>(Child());
  F->Assign(*this);
  return F;
}

void TRotateRTFText::Assign(const TFigure& Source)
{
  const TRotateRTFText& S = CheckClass<TRotateRTFText>(Source);
  TRTFText::Assign(Source);
  Inverted = S.Inverted;
  Kerning = S.Kerning;
}

void TRotateRTFText::DrawOutline(TScaleCanvas& Canvas)
{
  Canvas.Ellipse(float(CenterX - Width / 2), float(CenterY - Height / 2), float(CenterX + Width / 2),
                 float(CenterY + Height / 2));
}

bool TRotateRTFText::EditText()
{
  TRTFRotTextDlgValues V;
  V.Text = RTFText();
  V.TextProperties = TextProperties;
  V.Kerning = float(Kerning);
  V.Inverted = Inverted != 0;
  V.Alignment = HAlign;
  // The text may cost what the document's other figures leave (a new one
  // is not in the document yet).
  if (TDocumentContext* C = Child()) {
    // Placed tells whether this figure is already in the active design's list, so that its own
    // cost is subtracted from the document total. Example: limit 100 with 40 counted, including
    // this text at cost 3, gives room 63; the room never drops below 0.
    bool Placed = false;
    if (TEinzelEtikett* D = C->ActiveDesign())
      ForEachFigure(D->FigureList, [&](TFigure& F) { Placed = Placed || &F == this; });
    V.FigureRoom =
      std::max<qint64>(0, DocumentFigureLimit() - (C->DocumentFigures() - (Placed ? FigureCost() : 0)));
  }
  if (!FigureDialogs().ExecuteRTFRotTextDlg(V))
    return false;
  // Values are taken over only when the dialog returns OK.
  SetRTFText(V.Text);
  TextProperties = V.TextProperties;
  Kerning = V.Kerning;
  Inverted = V.Inverted ? 1 : 0;
  HAlign = V.Alignment;
  Invalidate();
  return true;
}

std::unique_ptr<TFigure> ConvertLegacyRotateText(std::unique_ptr<TFigure> Read, TDocumentContext* Child)
{
  // A null figure, or a figure of any other kind, comes back unchanged.
  if (!Read || Read->Kind != fkRotateText)
    return Read;
  const TRotateText& T = static_cast<const TRotateText&>(*Read);
  auto R = std::make_unique<TRotateRTFText>(Child);
  R->Inverted = T.Style;
  // The arc text's kerning is the old value less 0.2.
  R->Kerning = T.Kerning - 0.2;
  R->SetCenterX(T.CenterX);
  R->SetCenterY(T.CenterY);
  // Width and then height are set on a figure that is always square, so the height wins: 40 by 30
  // becomes 30 by 30.
  R->SetWidth(T.Width);
  R->SetHeight(T.Height);
  R->SetAngle(T.Angle);
  R->SetCenterX(T.CenterX);
  R->SetTextWithFont(T.Text, T.Font);
  return R;
}
