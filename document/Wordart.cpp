/*
 * Implements a rectangle figure whose text is drawn by a TPixelWordart renderer. The figure keeps
 * its centre, size and angle itself, and SyncRenderer copies them into the renderer in the device
 * pixels of a given scaler before each paint, hit test or bounds query. Methods that draw on
 * another canvas sync to that canvas first and then back to the figure's own scaler, so the
 * renderer is left matching the work area. The renderer's adjust handles are mirrored to a
 * TRectTracker: dragging one moves it in the renderer and shows the envelope as a drag overlay,
 * and dropping it clears the overlay and repaints. The text settings go to the document filer and
 * the undo stream, each read back in the order it was written, and are also written to an ini
 * section.
 */
#include "document/Wordart.h"

#include "core/Exception.h"
#include "core/FillData.h"
#include "core/MemIniFile.h"
#include "core/Numerics.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/Tracker.h"
#include "document/UndoStream.h"
#include "platform/Canvas.h"
#include "richtext/PixelWordart.h"

#include <algorithm>

namespace {

// Each line needs at least a tag and a length.
constexpr qint64 MinStringBytes = 5;

// Sets the whole style from the four flags, replacing any style the font had before; bold plus
// underline alone gives fsBold | fsUnderline.
void StylesFrom(platform::Font& F, bool Bold, bool Italic, bool Underline, bool StrikeOut)
{
  F.SetStyle((Bold ? platform::fsBold : 0) | (Italic ? platform::fsItalic : 0) |
             (Underline ? platform::fsUnderline : 0) | (StrikeOut ? platform::fsStrikeOut : 0));
}

} // namespace

TWordart::TWordart(TDocumentContext* Child) : TRechteck(Child), FRenderer(std::make_unique<TPixelWordart>())
{
  Kind = fkWordart;
  FRenderer->SetLines({QStringLiteral("Text")});
  // Here and below, the font is copied out of the renderer, changed and set back whole; it is
  // never edited in place.
  platform::Font f = FRenderer->Font();
  f.SetName(QStringLiteral("Arial"));
  f.SetStyle(platform::fsBold);
  FRenderer->SetFont(f);
  FRenderer->SetEffect(QStringLiteral("TWAScherung"));
  CopyHandlesToTracker();
  SyncRenderer(GetScaler());
}

TWordart::~TWordart() = default;

void TWordart::SyncRenderer(TCustomScaler& Scaler)
{
  // The centre is a position and goes through XToDevice/YToDevice, while width and height are
  // lengths and go through MMToPixels alone; a 50 mm width at 4 pixels per mm gives 200 pixels
  // wherever the view is scrolled.
  FRenderer->SetCenterX(Scaler.XToDevice(CenterX));
  FRenderer->SetCenterY(Scaler.YToDevice(CenterY));
  FRenderer->SetWidth(Scaler.MMToPixels(Width));
  FRenderer->SetHeight(Scaler.MMToPixels(Height));
  FRenderer->SetAngle(float(Angle));
}

void TWordart::CopyHandlesToTracker()
{
  // Only a TRectTracker carries adjust handles; with no tracker, or a tracker of another kind,
  // nothing is copied.
  auto* t = dynamic_cast<TRectTracker*>(FTracker.get());
  if (t)
    FRenderer->GetHotTrackData(t->AdjustHandles);
}

void TWordart::CreateTracker()
{
  TRechteck::CreateTracker();
  // The static_cast assumes TRechteck::CreateTracker has made a TRectTracker. The callbacks
  // capture this, so the tracker must not outlive the figure.
  auto& t = static_cast<TRectTracker&>(*FTracker);
  t.OnAdjustHandleDrag = [this](int Index, const THotTrackHandle& H) { DragAdjustHandle(Index, H); };
  t.OnAdjustHandleChange = [this](int Index, const THotTrackHandle& H) { AdjustHandleMoved(Index, H); };
  CopyHandlesToTracker();
}

void TWordart::UpdateTracker()
{
  TRechteck::UpdateTracker();
  CopyHandlesToTracker();
}

void TWordart::Recalc()
{
  TRechteck::Recalc();
  if (FRenderer)
    SyncRenderer(GetScaler());
}

void TWordart::Invalidate()
{
  TRechteck::Invalidate();
  TScaleCanvas& s = GetScaler();
  SyncRenderer(s);
  // The margin covers the pen on both sides plus 2 pixels; a 0.5 mm pen at 4 pixels per mm gives
  // 2*2+2 = 6. Both the letters' bounds and the envelope's bounds are invalidated, since either
  // can reach beyond the other.
  const int g = 2 * s.MMToPixels(PenWidth) + 2;
  TRect r;
  FRenderer->GetBounds(r);
  InvalidateDeviceRect(GrowRect(r, g));
  InvalidateDeviceRect(GrowRect(FRenderer->EnvelopeBounds(), g));
}

void TWordart::InvalidateEnvelope()
{
  InvalidateDeviceRect(GrowRect(FRenderer->EnvelopeBounds(), 5));
  // DragStartBounds is invalidated as it stands, while the envelope gets a fixed 5-pixel margin.
  InvalidateDeviceRect(DragStartBounds);
}

void TWordart::Paint()
{
  TScaleCanvas& s = GetScaler();
  TPoint corners[5];
  TRect box;
  GetCorners(s, corners, box);
  // Painting is skipped when the figure's box lies outside the child's paint rectangle; without a
  // child, it always paints.
  if (Child() && !RectsMeet(box, Child()->PaintRect()))
    return;
  SelectClipRing();
  SyncRenderer(s);
  ApplyPen(s);
  FRenderer->Paint(*s.Canvas, *Fill);
  // The pen width goes back to 1 so that later drawing on the same canvas does not inherit the
  // figure's pen.
  s.GetPen().Width = 1;
}

void TWordart::PaintRenderer(TScaleCanvas& Canvas)
{
  SyncRenderer(Canvas);
  ApplyPen(Canvas);
  FRenderer->Paint(*Canvas.Canvas, *Fill);
  Canvas.GetPen().Width = 1;
  // Syncs back to the work area's scaler, so the renderer matches the screen again after drawing
  // on another canvas.
  SyncRenderer(GetScaler());
}

void TWordart::PaintTo(TScaleCanvas& Canvas)
{
  // Only PaintTo checks the print clip ring; PaintClipped draws unconditionally.
  if (!InPrintClipRing(Canvas))
    return;
  PaintRenderer(Canvas);
}

void TWordart::PaintClipped(TScaleCanvas& Canvas) { PaintRenderer(Canvas); }

bool TWordart::HitTest(const TPoint& P)
{
  TScaleCanvas& s = GetScaler();
  SyncRenderer(s);
  // The tolerance is half the pen width in pixels but at least 5; a 4 mm pen at 4 pixels per mm
  // gives 8. The third argument tells the renderer that the letters have no fill.
  const int t = std::max(5, s.MMToPixels(PenWidth) / 2);
  return FRenderer->HitTest(P.X, P.Y, Fill->Kind() == fkNone, t);
}

// The rubber band and the silver outline are the envelope, not the letters.
void TWordart::DrawOutline(TScaleCanvas& Canvas)
{
  SyncRenderer(Canvas);
  // A thin solid pen is forced whatever the figure's pen is. The envelope is drawn with the
  // canvas's current raster op, which TrackerDragging sets to NOTXOR.
  Canvas.GetPen().Width = 1;
  Canvas.GetPen().Style = platform::PenStyle::Solid;
  FRenderer->DrawEnvelope(*Canvas.Canvas);
  SyncRenderer(GetScaler());
}

void TWordart::GetDeviceRect(TCustomScaler& Scaler, TRect& R)
{
  SyncRenderer(Scaler);
  TRechteck::GetDeviceRect(Scaler, R);
  TRect b;
  FRenderer->GetBounds(b);
  // The base rectangle is widened only when the renderer's bounds are non-empty in at least one
  // direction, so an empty box at 0,0 does not stretch the rectangle to the origin.
  if (b.Right > b.Left || b.Bottom > b.Top) {
    R.Left = std::min(R.Left, b.Left);
    R.Top = std::min(R.Top, b.Top);
    R.Right = std::max(R.Right, b.Right);
    R.Bottom = std::max(R.Bottom, b.Bottom);
  }
  SyncRenderer(GetScaler());
}

void TWordart::WriteData(TEtikettFiler& Filer)
{
  // What the reader refuses is not written.
  if (const QString Why = WordartRefusal(FRenderer->Lines()); !Why.isEmpty())
    throw Exception(Why);
  // The field order must match ReadData exactly: version, line count, lines, alignment, spacing,
  // font name, size, colour, four style flags, effect, vertical flag, then the hot-track data.
  TRechteck::WriteData(Filer);
  const TPixelWordart& w = *FRenderer;
  Filer.WriteInteger(RecordVersion);
  Filer.WriteInteger(int32_t(w.Lines().size()));
  for (const QString& line : w.Lines())
    Filer.WriteString(line);
  Filer.WriteInteger(w.Alignment());
  Filer.WriteGeometrySingle(w.LineSpacing());
  const platform::Font& f = w.Font();
  Filer.WriteString(f.Name());
  Filer.WriteInteger(f.Size());
  Filer.WriteLongint(int32_t(f.Color()));
  Filer.WriteBoolean(f.Style() & platform::fsBold);
  Filer.WriteBoolean(f.Style() & platform::fsItalic);
  Filer.WriteBoolean(f.Style() & platform::fsUnderline);
  Filer.WriteBoolean(f.Style() & platform::fsStrikeOut);
  Filer.WriteString(w.Effect());
  Filer.WriteBoolean(w.Vertical());
  THotTrackData d;
  w.GetHotTrackData(d);
  d.WriteToStream(Filer.Stream());
}

void TWordart::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  // The version is read to keep the file position in step, and its value is not checked.
  Filer.ReadInteger(); // version
  const int32_t n = Filer.ReadInteger();
  // Each line needs at least MinStringBytes, so a count larger than the remaining bytes can hold
  // counts as damage; 100 bytes left allow at most 20 lines.
  if (n < 0 || n > Filer.BytesLeft() / MinStringBytes)
    Filer.Damaged();
  // A WordArt beyond its bounds is refused before its lines are read.
  if (n > MaxWordartLines)
    Filer.Damaged(WordartTooLongRead());
  QStringList lines;
  lines.reserve(n);
  qsizetype letters = 0;
  // Letters are totalled as each line is read, so an oversized text is refused as soon as the
  // running total passes MaxWordartLetters, before the rest is read.
  for (int32_t i = 0; i < n; ++i) {
    lines.append(Filer.ReadString());
    letters += WordartLetters({lines.back()});
    if (letters > MaxWordartLetters)
      Filer.Damaged(WordartTooLongRead());
  }
  const int32_t align = Filer.ReadInteger();
  const float spacing = Filer.ReadGeometrySingle();
  // Starting from the renderer's current font keeps any font property that the file does not
  // store.
  platform::Font f = FRenderer->Font();
  f.SetName(Filer.ReadString());
  f.SetSize(Filer.ReadInteger());
  f.SetColor(TColor(Filer.ReadLongint()));
  const bool bold = Filer.ReadBoolean();
  const bool italic = Filer.ReadBoolean();
  const bool underline = Filer.ReadBoolean();
  const bool strikeOut = Filer.ReadBoolean();
  StylesFrom(f, bold, italic, underline, strikeOut);
  const QString effect = Filer.ReadString();
  const bool vertical = Filer.ReadBoolean();
  THotTrackData d;
  // A hot-track block that cannot be read is reported through Filer.Damaged like any other damage,
  // rather than letting the reader's Exception escape.
  try {
    d = THotTrackData::ReadFromStream(Filer.Stream());
  } catch (const Exception&) {
    Filer.Damaged();
  }
  // All fields are read before any of them is applied, so a read that stops partway leaves the
  // renderer as it was.
  FRenderer->SetLines(lines);
  FRenderer->SetAlignment(uint8_t(align));
  FRenderer->SetLineSpacing(spacing);
  FRenderer->SetFont(f);
  FRenderer->SetEffect(effect);
  FRenderer->SetVertical(vertical);
  FRenderer->SetHotTrackData(d);
  CopyHandlesToTracker();
  Recalc();
}

void TWordart::SaveToIni(TMyMemIniFile& Ini, const QString& Section)
{
  TRechteck::SaveToIni(Ini, Section);
  const TPixelWordart& w = *FRenderer;
  // Lines are stored as Text0 to TextN-1 after TextCount. Of the style, only bold and italic are
  // written, and each only when it is set.
  Ini.WriteString(Section, QStringLiteral("TextCount"), QString::number(w.Lines().size()));
  for (int i = 0; i < w.Lines().size(); ++i)
    Ini.WriteString(Section, QStringLiteral("Text%1").arg(i), w.Lines()[i]);
  Ini.WriteString(Section, QStringLiteral("Alignment"), QString::number(w.Alignment()));
  Ini.WriteString(Section, QStringLiteral("Zeilenabstand"), LayoutFloatToStr(double(w.LineSpacing())));
  Ini.WriteString(Section, QStringLiteral("Fontname"), w.Font().Name());
  Ini.WriteString(Section, QStringLiteral("Fontsize"), QString::number(w.Font().Size()));
  if (w.Font().Style() & platform::fsBold)
    Ini.WriteString(Section, QStringLiteral("FontBold"), QStringLiteral("1"));
  if (w.Font().Style() & platform::fsItalic)
    Ini.WriteString(Section, QStringLiteral("FontItalic"), QStringLiteral("1"));
  Ini.WriteString(Section, QStringLiteral("Effekt"), w.Effect());
  Ini.WriteString(Section, QStringLiteral("TextVertikal"),
                  w.Vertical() ? QStringLiteral("1") : QStringLiteral("0"));
  THotTrackData d;
  w.GetHotTrackData(d);
  WriteHotTrackDataIni(Ini, Section, d);
}

bool TWordart::SetFontName(const QString& Name)
{
  // Invalidating before and after the change repaints both the old and the new extent of the
  // letters; the other setters follow the same pattern.
  Invalidate();
  platform::Font f = FRenderer->Font();
  f.SetName(Name);
  FRenderer->SetFont(f);
  Invalidate();
  return true;
}

bool TWordart::SetFontStyle(int Styles, int /*Kind*/)
{
  Invalidate();
  platform::Font f = FRenderer->Font();
  f.SetStyle(Styles);
  FRenderer->SetFont(f);
  Invalidate();
  return true;
}

// The letters' colour is the figure's fill.
bool TWordart::SetFontColor(TColor Color)
{
  Invalidate();
  // Either no-colour value switches the fill off, so the letters get no fill; any other colour
  // gives a solid fill in that colour.
  if (Color == NoColor1 || Color == NoColor2) {
    Fill->SetFillKind(fkNone);
  } else {
    Fill->SetFillKind(fkSolid);
    Fill->SetColor(Color);
  }
  Invalidate();
  return true;
}

// Commands count 0 left, 1 centre, 2 right; the renderer 0 left, 1 right,
// 2 centre. Justified text has no meaning here.
bool TWordart::SetAlignment(uint8_t H, uint8_t /*V*/)
{
  Invalidate();
  // For example, the centre command 1 becomes renderer value 2. Any other value of H leaves the
  // alignment unchanged, but the repaint still happens.
  switch (H) {
  case 0: FRenderer->SetAlignment(0); break;
  case 1: FRenderer->SetAlignment(2); break;
  case 2: FRenderer->SetAlignment(1); break;
  default: break;
  }
  Invalidate();
  return true;
}

std::unique_ptr<TFigure> TWordart::Clone() const
{
  auto f = std::make_unique<TWordart>(Child());
  f->Assign(*this);
  return f;
}

void TWordart::Assign(const TFigure& Source)
{
  const TWordart& s = CheckClass<TWordart>(Source);
  TRechteck::Assign(Source);
  const TPixelWordart& r = *s.FRenderer;
  // Settings are copied field by field from the source's renderer, so each figure keeps a renderer
  // of its own.
  FRenderer->SetLines(r.Lines());
  FRenderer->SetAlignment(r.Alignment());
  FRenderer->SetLineSpacing(r.LineSpacing());
  FRenderer->SetFont(r.Font());
  FRenderer->SetVertical(r.Vertical());
  FRenderer->SetEffect(r.Effect());
  THotTrackData d;
  r.GetHotTrackData(d);
  FRenderer->SetHotTrackData(d);
  CopyHandlesToTracker();
  SyncRenderer(GetScaler());
}

void TWordart::SaveToStream(QIODevice& Stream)
{
  TRechteck::SaveToStream(Stream);
  const TPixelWordart& w = *FRenderer;
  // The undo record has the same fields in the same order as WriteData, but with no version, and
  // the spacing is written as a double.
  UndoWriteInteger(Stream, int32_t(w.Lines().size()));
  for (const QString& line : w.Lines())
    UndoWriteString(Stream, line);
  UndoWriteInteger(Stream, w.Alignment());
  UndoWriteDouble(Stream, w.LineSpacing());
  const platform::Font& f = w.Font();
  UndoWriteString(Stream, f.Name());
  UndoWriteInteger(Stream, f.Size());
  UndoWriteInteger(Stream, int32_t(f.Color()));
  UndoWriteBoolean(Stream, f.Style() & platform::fsBold);
  UndoWriteBoolean(Stream, f.Style() & platform::fsItalic);
  UndoWriteBoolean(Stream, f.Style() & platform::fsUnderline);
  UndoWriteBoolean(Stream, f.Style() & platform::fsStrikeOut);
  UndoWriteString(Stream, w.Effect());
  UndoWriteBoolean(Stream, w.Vertical());
  THotTrackData d;
  w.GetHotTrackData(d);
  d.WriteToStream(Stream);
}

void TWordart::LoadFromStream(QIODevice& Stream)
{
  TRechteck::LoadFromStream(Stream);
  const int32_t n = UndoReadInteger(Stream);
  // Every line takes at least its four length bytes.
  if (n < 0 || n > (Stream.size() - Stream.pos()) / 4)
    throw Exception(QStringLiteral("Undo-Daten sind beschädigt"));
  QStringList lines;
  for (int32_t i = 0; i < n; ++i)
    lines.append(UndoReadString(Stream));
  const int32_t align = UndoReadInteger(Stream);
  const double spacing = UndoReadDouble(Stream);
  platform::Font f = FRenderer->Font();
  f.SetName(UndoReadString(Stream));
  f.SetSize(UndoReadInteger(Stream));
  f.SetColor(TColor(UndoReadInteger(Stream)));
  const bool bold = UndoReadBoolean(Stream);
  const bool italic = UndoReadBoolean(Stream);
  const bool underline = UndoReadBoolean(Stream);
  const bool strikeOut = UndoReadBoolean(Stream);
  StylesFrom(f, bold, italic, underline, strikeOut);
  const QString effect = UndoReadString(Stream);
  const bool vertical = UndoReadBoolean(Stream);
  // Unlike ReadData, an unreadable hot-track block lets its Exception pass to the caller.
  const THotTrackData d = THotTrackData::ReadFromStream(Stream);
  FRenderer->SetLines(lines);
  FRenderer->SetAlignment(uint8_t(align));
  FRenderer->SetLineSpacing(float(spacing));
  FRenderer->SetFont(f);
  FRenderer->SetEffect(effect);
  FRenderer->SetVertical(vertical);
  FRenderer->SetHotTrackData(d);
  CopyHandlesToTracker();
  SyncRenderer(GetScaler());
}

void TWordart::TrackerChanged(const TTrackerRect& R)
{
  SetCenterX(R.CenterX);
  SetCenterY(R.CenterY);
  SetWidth(R.Width);
  SetHeight(R.Height);
  SetAngle(R.Angle);
  // InvalidateEnvelope runs before the explicit SyncRenderer; Invalidate then syncs again and
  // repaints the letters and the envelope with a pen margin.
  InvalidateEnvelope();
  SyncRenderer(GetScaler());
  Invalidate();
}

void TWordart::TrackerDragging(TTrackerRect& R, bool& Handled)
{
  // Handled tells the tracker that the figure draws its own rubber band. Drawing with NOTXOR means
  // a second draw at the same place removes it, and COPYPEN is restored afterwards.
  Handled = true;
  SetCenterX(R.CenterX);
  SetCenterY(R.CenterY);
  SetWidth(R.Width);
  SetHeight(R.Height);
  SetAngle(R.Angle);
  Recalc();
  TScaleCanvas& s = GetScaler();
  s.Canvas->SetROP2(platform::R2_NOTXORPEN);
  s.GetPen().Width = 1;
  s.GetPen().Color = clBlue;
  DrawOutline(s);
  s.Canvas->SetROP2(platform::R2_COPYPEN);
}

// The renderer takes the handle at once; its envelope is shown over the
// work area until the handle is dropped.
void TWordart::DragAdjustHandle(int Index, const THotTrackHandle& Handle)
{
  SyncRenderer(GetScaler());
  // Without a child, the handle is still applied but no overlay is shown.
  FRenderer->SetHandle(Index, Handle);
  if (!Child())
    return;
  TPolyPolygonData env;
  FRenderer->RenderEnvelope(env);
  TDragOverlay overlay;
  overlay.Color = DragColor;
  const std::span<const TPoint> pts = env.GetPoints();
  size_t at = 0;
  // Each sub-path of the envelope becomes one overlay line, closed by repeating its first point;
  // counts 4 and 4 over 8 points give two lines of 5 points each.
  for (const int n : env.GetCounts()) {
    std::vector<TPoint> line(pts.begin() + at, pts.begin() + at + size_t(n));
    if (!line.empty())
      line.push_back(line.front());
    overlay.Lines.push_back(std::move(line));
    at += size_t(n);
  }
  Child()->SetDragOverlay(overlay);
}

void TWordart::AdjustHandleMoved(int /*Index*/, const THotTrackHandle& /*Handle*/)
{
  if (Child())
    Child()->SetDragOverlay(TDragOverlay{});
  InvalidateEnvelope();
  Invalidate();
}

bool TWordart::EditProperties()
{
  // Returns false without any repaint when the dialog returns false; the dialog works directly on
  // the renderer.
  if (!FigureDialogs().ExecuteWordartDlg(*FRenderer))
    return false;
  // Handles are invalidated before and after copying, so both the old and the new handle positions
  // are repainted.
  Tracker().InvalidateHandles();
  CopyHandlesToTracker();
  Tracker().InvalidateHandles();
  TRect r;
  GetBoundsRect(r);
  InvalidateDeviceRect(GrowRect(r, 10));
  Invalidate();
  return true;
}
