/*
 * Implements the rich-text figure. It keeps an RTF byte string and hands it to a drawer for
 * painting, and to a second drawer that data records are merged into. Formatting changes open a
 * temporary editing control (BeginEdit), apply to the whole selection, and take the control's
 * rewritten RTF and format back (EndEdit). SetRTFText and TakeRTFText parse a new text into a
 * fresh drawer before anything is swapped, so a refused text leaves the figure unchanged. A text
 * read from a file may put off its rewrite (FRewritePending) until ApplyPendingRewrite runs it,
 * which editing, merging, saving and the undo stream each do first. The stored form is a 12-byte
 * frame header followed by the RTF.
 */
#include "document/RTFText.h"

#include "core/Exception.h"
#include "core/FillData.h"
#include "core/FloatKontur.h"
#include "core/Localizer.h"
#include "core/MathUtils.h"
#include "core/MemIniFile.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "core/Transform.h"
#include "document/DocumentContext.h"
#include "document/EtikettFiler.h"
#include "document/FigureDialogs.h"
#include "document/LabelPrintJob.h"
#include "document/RTFTextCodePages.h"
#include "document/UndoStream.h"
#include "platform/Canvas.h"
#include "platform/RichEdit.h"
#include "richtext/RTFDrawer.h"
#include "richtext/RTFMergeSource.h"

#include <QLocale>
#include <QTextBlock>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

using platform::RichEdit;

namespace {

// Seven bytes: DecodeFrameText reads the frame style at index 7, the first byte past this prefix.
const QByteArray FramePrefix = QByteArrayLiteral("RAHMEN1");
// Prefix, style byte and the 4 bytes of the radius.
constexpr qsizetype FrameHeaderSize = 12;

// The colour of the dotted outline an invisible frame shows on the screen.
constexpr TColor InvisibleFrameColor = 0xD0D0D0;

} // namespace

// FDrawer exists from construction on, so Drawer() and the paint paths can dereference it. No fill
// and a clear pen leave the frame invisible until the dialog or a load sets it.
TRTFText::TRTFText(TDocumentContext* Child)
  : TRechteck(Child), FDrawer(std::make_unique<TRTFDrawer>())
{
  Kind = fkRTFText;
  HAlign = 1;
  VAlign = 1;
  Fill->SetFillKind(fkNone);
  PenStyle = psClear;
  PenWidth = 0.1f;
  PenColor = 0;
  FrameStyle = fsPlain;
  CornerRadius = 2.0f;
}

TRTFText::~TRTFText() = default;

// Returns true only when SetRTF took the whole text. TRTFTooManyTokens passes through so that
// callers can refuse the text. Any other Exception is swallowed: the drawer measures the tokens it
// holds and false reports a partial read.
bool TRTFText::Load(TRTFDrawer& Drawer, const QByteArray& Text)
{
  try {
    Drawer.SetRTF(Text);
    return true;
  } catch (const TRTFTooManyTokens&) {
    throw;
  } catch (const Exception&) {
    Drawer.MeasureTokens(720);
    return false;
  }
}

QString TRTFText::RefusedLength(qsizetype Size) { return RichTextRefusal(Size); }

QString TRTFText::TooManyTokensText() const { return RichTextTokensRefusal(); }

QString TRTFText::TooManyTokensReadText() const { return RichTextTokensRead(); }

void TRTFText::SetRTFText(const QByteArray& Text)
{
  // An unchanged text returns before the length check, so a text the figure already holds is never
  // refused here.
  if (Text == FRTFText)
    return;
  // What the reader refuses is not taken: the file would not open again.
  if (const QString Why = RefusedLength(Text.size()); !Why.isEmpty())
    throw Exception(Why);
  // The length check has passed; TakeRTFText can still throw for too many tokens.
  TakeRTFText(Text);
}

// Unlike SetRTFText, no length bound is applied. Assign and RewriteNow use it because their text
// was already taken once.
void TRTFText::TakeRTFText(const QByteArray& Text)
{
  if (Text == FRTFText)
    return;
  // Read into a drawer of its own first: a text of more words than a
  // drawer takes is refused, and the figure keeps the text it had.
  auto D = std::make_unique<TRTFDrawer>();
  try {
    Load(*D, Text);
    // The TextLoaded hook may also refuse the text. Because the swap below happens only after both
    // calls return, any exception leaves FDrawer and FRTFText as they were.
    TextLoaded(Text);
  } catch (const TRTFTooManyTokens&) {
    // The exception is thrown again carrying the reason text supplied by the (virtual)
    // TooManyTokensText.
    throw TRTFTooManyTokens(TooManyTokensText());
  }
  FDrawer = std::move(D);
  FRTFText = Text;
  // Any text taken counts as rewritten. Assign restores the source's flag afterwards.
  FRewritePending = false;
  // The merge drawer reads it when it is first used.
  FMergeDrawer.reset();
  FMergeTemplate.reset();
  // Marks the merge drawer stale, so EnsureMergeDrawer loads it again even if it has not been
  // reset.
  FMergeLoaded = false;
  Invalidate();
}

const QByteArray& TRTFText::RTFText() const
{
  // Logically const: the text is the rewritten one, computed on demand.
  const_cast<TRTFText*>(this)->ApplyPendingRewrite();
  return FRTFText;
}

TRTFDrawer& TRTFText::MergeDrawer()
{
  EnsureMergeDrawer();
  return *FMergeDrawer;
}

// On first use FMergeLoaded is true while FMergeDrawer is still null, so both have to be tested.
// The drawer is made and loaded once, then reused until the text changes or a print job ends.
void TRTFText::EnsureMergeDrawer()
{
  if (FMergeLoaded && FMergeDrawer)
    return;
  // The merge drawer must read the rewritten text, the same text FDrawer holds after the rewrite.
  ApplyPendingRewrite();
  if (!FMergeDrawer)
    FMergeDrawer = std::make_unique<TRTFDrawer>();
  // Load's result is ignored: a partially read text is still drawn as far as it was read.
  Load(*FMergeDrawer, FRTFText);
  FMergeLoaded = true;
}

void TRTFText::RewriteNow()
{
  // Cleared first, so the flag stays cleared even when the rewrite equals the stored text
  // (TakeRTFText then returns early) or TakeRTFText throws.
  FRewritePending = false;
  RichEdit E(&DocumentRichTextCodePages());
  E.Clear();
  E.LoadRTF(FRTFText);
  // The text as it was read, in the control's form: should that pass the
  // bound, the save says so (WriteData).
  const QByteArray Rewritten = E.SaveRTF();
  // The format is taken from the control before the text is swapped. If TakeRTFText then throws
  // TRTFTooManyTokens, which ReadData catches, TextProperties already hold the control's format.
  TakePropertiesFrom(E);
  TakeRTFText(Rewritten);
}

void TRTFText::ApplyPendingRewrite()
{
  if (FRewritePending)
    RewriteNow();
}

// Each early false means the rewrite cannot wait and the caller runs the control instead. Example:
// tokens [alignment, bold word "Ab", italic word "cd"] give First = "Ab". The two words differ in
// style, so they would not be joined. The last token is a word, so if no word splits,
// TextProperties come from "Ab".
bool TRTFText::TakePropertiesFromDrawer()
{
  if (!RichEdit::IsOwnForm(FRTFText))
    return false;
  const auto& Fonts = FDrawer->FontTable();
  // A table with more entries than the control keeps would come out differently after the rewrite.
  if (Fonts.size() > size_t(RichEdit::MaxTableEntries) ||
      FDrawer->ColorTable().size() > size_t(RichEdit::MaxTableEntries))
    return false;
  // Any font whose name differs from its name in the font table sends the text to the control.
  for (const auto& F : Fonts)
    if (F.Name != F.TableName)
      return false;
  const TRTFToken* First = nullptr;
  const TRTFToken* Previous = nullptr;
  for (const TRTFToken& T : FDrawer->Tokens()) {
    // Alignment tokens count neither as the first token nor as the previous one, so a word on each
    // side of an alignment change is still tested as adjacent.
    if (T.Kind == tkAlignment)
      continue;
    if (!First)
      First = &T;
    // Two runs that the control would join into one word: it keeps font,
    // size, style and colour, not the charset.
    if (T.Kind == tkWord && Previous && Previous->Kind == tkWord && Previous->Format.Size == T.Format.Size &&
        Previous->Format.Style == T.Format.Style && Previous->Format.Color == T.Format.Color &&
        Previous->Format.FontName == T.Format.FontName)
      return false;
    Previous = &T;
  }
  // An empty token list, or one that starts with anything other than a word, break or field, is
  // rewritten at once. This test also guarantees Previous is non-null below.
  if (!First || (First->Kind != tkWord && First->Kind != tkBreak && First->Kind != tkField))
    return false;
  // Paragraph ends the drawer keeps at the end (alignment changes after
  // them) may come out otherwise in the rewrite.
  if (Previous->Kind == tkParagraphEnd)
    return false;
  // The control writes a word whose letters need two charsets in two runs.
  std::vector<std::pair<QString, bool>> Pieces;
  Pieces.reserve(FDrawer->Tokens().size());
  // Words and breaks go in as their text and fields as their names, with the flag telling the two
  // apart. SplitsPieces checks the sequence against the document's code pages.
  for (const TRTFToken& T : FDrawer->Tokens())
    if (T.Kind == tkWord || T.Kind == tkBreak)
      Pieces.emplace_back(T.Text, false);
    else if (T.Kind == tkField)
      Pieces.emplace_back(T.FieldName, true);
  if (RichEdit::SplitsPieces(Pieces, &DocumentRichTextCodePages()))
    return false;
  // What the control reports for the first character.
  const TRTFFormat& F = First->Format;
  TextProperties.FontName = F.FontName;
  TextProperties.FontSize = F.Size;
  // The drawer's style bits 1, 2 and 4 map to the control's Bold, Italic and Underline bits, the
  // same mapping GetFont reverses.
  TextProperties.FontStyle = (F.Style & 1 ? RichEdit::Bold : 0) | (F.Style & 2 ? RichEdit::Italic : 0) |
                             (F.Style & 4 ? RichEdit::Underline : 0);
  TextProperties.FontColor = F.Color;
  return true;
}

void TRTFText::DrawTo(TScaleCanvas& Canvas, TRect& DrawnRect)
{
  // While the context prints data records, the merged copy is drawn instead of the stored text.
  const bool Merged = Child() && Child()->DataPrinting();
  if (Merged)
    EnsureMergeDrawer();
  // The frame outline is built only when there is something to show, either a fill or a visible
  // pen.
  if (Fill->Kind() != fkNone || PenStyle != psClear) {
    const int L = Canvas.XToDevice(float(CenterX - Width / 2));
    const int T = Canvas.YToDevice(float(CenterY - Height / 2));
    const int R = Canvas.XToDevice(float(CenterX + Width / 2));
    const int B = Canvas.YToDevice(float(CenterY + Height / 2));
    // In 64 bits: a damaged figure may lie anywhere.
    long long c = Canvas.MMToPixels(CornerRadius);
    // The radius is clamped to half the box's width and height, then raised to at least 0.
    // Example: MMToPixels giving 24 for a 30 by 20 pixel box yields c = min(24, 15, 10) = 10.
    c = std::min(c, ((long long)R - L) / 2);
    c = std::min(c, ((long long)B - T) / 2);
    c = std::max(c, 0LL);
    TFloatKontur K(float(Canvas.XToDevice(float(CenterX))), float(Canvas.YToDevice(float(CenterY))),
                   float((double(R) - L) / 2), float((double(B) - T) / 2));
    if (Canvas.IsScreen())
      K.Flatness = TFloatKontur::ScreenFlatness;
    const float l = float(L), t = float(T), r = float(R), b = float(B), cf = float(c);
    // Every style starts and ends at the same point, so Polyline draws a closed outline. A style
    // outside the three adds no points to K.
    switch (FrameStyle) {
    case fsPlain:
      K.MoveTo(l, t);
      K.LineTo(r, t);
      K.LineTo(r, b);
      K.LineTo(l, b);
      K.LineTo(l, t);
      break;
    // Each corner is cut by a straight line from c along one side to c along the other.
    case fsChamfered:
      K.MoveTo(l + cf, t);
      K.LineTo(r - cf, t);
      K.LineTo(r, t + cf);
      K.LineTo(r, b - cf);
      K.LineTo(r - cf, b);
      K.LineTo(l + cf, b);
      K.LineTo(l, b - cf);
      K.LineTo(l, t + cf);
      K.LineTo(l + cf, t);
      break;
    // Each ArcTo passes the corner point, turning from the end of one side to the start of the
    // next.
    case fsRounded:
      K.MoveTo(l + cf, t);
      K.LineTo(r - cf, t);
      K.ArcTo(r, t, r, t + cf);
      K.LineTo(r, b - cf);
      K.ArcTo(r, b, r - cf, b);
      K.LineTo(l + cf, b);
      K.ArcTo(l, b, l, b - cf);
      K.LineTo(l, t + cf);
      K.ArcTo(l, t, l + cf, t);
      break;
    default: break;
    }
    if (K.Count > 0) {
      std::vector<TPoint> Pts(size_t(K.Count));
      // The outline is turned by the figure's Angle before it is filled and stroked.
      K.GetRotatedPoints(Pts, float(Angle));
      Fill->FillPolygon(*Canvas.Canvas, Pts);
      ApplyPen(Canvas);
      // The brush is cleared so Polyline strokes without filling over the fill just drawn. The pen
      // width is then set back to 1.
      Canvas.GetBrush().Style = platform::BrushStyle::Clear;
      Canvas.Canvas->Polyline(Pts);
      Canvas.GetPen().Width = 1;
    }
  }
  // The frame and the text share one canvas. The text is laid out in the box less its margins,
  // with the same angle.
  TRTFDrawer& D = Merged ? *FMergeDrawer : *FDrawer;
  D.Draw(Canvas, HAlign, BoxCenterX(), BoxCenterY(), BoxWidth(), BoxHeight(), float(Angle), VAlign,
         DrawnRect);
  // On paper a cut text is not seen until the labels are out.
  if (Canvas.LabelPrinter && !D.CutText().isEmpty())
    Canvas.LabelPrinter->TextCut(D.CutText());
}

void TRTFText::Paint()
{
  TScaleCanvas& s = GetScaler();
  TPoint pts[5];
  TRect bounds;
  GetCorners(s, pts, bounds);
  // A figure whose corner bounds miss the area being repainted draws nothing, and TextLeft to
  // TextBottom keep their earlier values.
  if (Child() && !RectsMeet(bounds, Child()->PaintRect()))
    return;
  SelectClipRing();
  // An invisible frame shows as a light dotted outline on the screen only.
  const bool Invisible = Fill->Kind() == fkNone && PenStyle == psClear;
  // The pen fields are changed only for this paint. Both the normal and the exception path restore
  // them, so the stored figure never keeps the dotted look.
  const uint8_t OldStyle = PenStyle;
  const TColor OldColor = PenColor;
  const float OldWidth = PenWidth;
  if (Invisible) {
    PenStyle = psDot;
    PenColor = InvisibleFrameColor;
    PenWidth = 0;
  }
  TRect Drawn;
  try {
    DrawTo(s, Drawn);
  } catch (...) {
    PenStyle = OldStyle;
    PenColor = OldColor;
    PenWidth = OldWidth;
    throw;
  }
  PenStyle = OldStyle;
  PenColor = OldColor;
  PenWidth = OldWidth;
  s.GetPen().Style = platform::PenStyle::Solid;
  // The drawn text block is stored in mm. HitTest then converts it back to device units to test
  // clicks on the text.
  TextLeft = s.DeviceToX(Drawn.Left);
  TextRight = s.DeviceToX(Drawn.Right);
  TextTop = s.DeviceToY(Drawn.Top);
  TextBottom = s.DeviceToY(Drawn.Bottom);
}

void TRTFText::PaintTo(TScaleCanvas& Canvas)
{
  // On print canvases, a figure outside the print clip ring is skipped entirely.
  if (!InPrintClipRing(Canvas))
    return;
  TRect Drawn;
  DrawTo(Canvas, Drawn);
}

void TRTFText::PaintClipped(TScaleCanvas& Canvas)
{
  TRect R;
  GetDeviceRect(Canvas, R);
  // Only figures whose device rectangle meets the canvas clip box are drawn.
  if (!RectsMeet(R, Canvas.ClipBox))
    return;
  SelectPrintClipRing(Canvas);
  TRect Drawn;
  DrawTo(Canvas, Drawn);
}

void TRTFText::GetDeviceRect(TCustomScaler& Scaler, TRect& R)
{
  TRechteck::GetDeviceRect(Scaler, R);
  TRect T;
  // Text may overflow the box. The union with the text's rotated bounds, grown by 5, makes the
  // repaint area cover it. Only the stored drawer is measured, not the merge copy.
  FDrawer->GetRotatedBounds(Scaler, T, BoxCenterX(), BoxCenterY(), BoxWidth(), BoxHeight(), float(Angle));
  R = GrowRect(TRect(std::min(R.Left, T.Left), std::min(R.Top, T.Top), std::max(R.Right, T.Right),
                     std::max(R.Bottom, T.Bottom)),
               5);
}

bool TRTFText::HitTest(const TPoint& P)
{
  TScaleCanvas& s = GetScaler();
  Transform->Reset();
  // The click is turned back by Angle about the device centre, so the box edges below can be
  // tested unrotated.
  Transform->SetOrigin(s.XToDevice(CenterX), s.YToDevice(CenterY));
  Transform->Rotate(Angle);
  TPoint q;
  Transform->InverseTransformPoint(P, q);
  Transform->SetOrigin(CenterX, CenterY);
  // Only Left and Top of this grown rectangle are used; Right and Bottom come from the line below.
  const TRect Box =
    GrowRect(TRect(s.XToDevice(CenterX - Width / 2), s.YToDevice(CenterY - Height / 2), 0, 0), 1);
  const int L = Box.Left, T = Box.Top;
  const int R = s.XToDevice(CenterX + Width / 2), B = s.YToDevice(CenterY + Height / 2);
  // A click within 5 device units of any of the four unrotated edges hits the figure.
  if (PointNearSegment(q, TPoint(L, T), TPoint(R, T), 5) ||
      PointNearSegment(q, TPoint(R, T), TPoint(R, B), 5) ||
      PointNearSegment(q, TPoint(L, B), TPoint(R, B), 5) ||
      PointNearSegment(q, TPoint(L, T), TPoint(L, B), 5))
    return true;
  // An unfilled figure with text is also hit inside its last painted text block. With a clear pen
  // as well, any click elsewhere misses, so an invisible frame is picked only by its edges or its
  // text.
  if (!FRTFText.isEmpty() && Fill->Kind() == fkNone) {
    const int TL = s.XToDevice(TextLeft), TT = s.YToDevice(TextTop);
    const int TR = s.XToDevice(TextRight), TB = s.YToDevice(TextBottom);
    if (q.X >= TL && q.X < TR && q.Y >= TT && q.Y < TB)
      return true;
    if (PenStyle == psClear)
      return false;
  }
  return TRechteck::HitTest(P);
}

QByteArray TRTFText::EncodeFrameText() const
{
  QByteArray S = FramePrefix;
  S.append(char(FrameStyle));
  uint32_t Bits;
  // The float's bits are copied and written little-endian, so the bytes do not depend on the
  // machine. Example: 2.0f has bits 0x40000000, stored as 00 00 00 40.
  std::memcpy(&Bits, &CornerRadius, 4);
  Bits = qToLittleEndian(Bits);
  S.append(reinterpret_cast<const char*>(&Bits), 4);
  return S;
}

// A prefix without its full 12 bytes is taken as plain RTF: no byte past
// the end is read.
QByteArray TRTFText::DecodeFrameText(const QByteArray& Stored)
{
  QByteArray Rtf = Stored;
  // Without a full header the stored bytes are taken whole as RTF, and FrameStyle and CornerRadius
  // keep their values.
  if (Stored.size() >= FrameHeaderSize && Stored.startsWith(FramePrefix)) {
    FrameStyle = uint8_t(Stored[7]);
    uint32_t Bits;
    std::memcpy(&Bits, Stored.constData() + 8, 4);
    Bits = qFromLittleEndian(Bits);
    std::memcpy(&CornerRadius, &Bits, 4);
    Rtf = Stored.mid(FrameHeaderSize);
  }
  // The bound applies to the RTF after the header is stripped. Both the file reader and the undo
  // stream raise here.
  if (Rtf.size() > MaxRTFLength)
    throw Exception(RichTextTooLongRead(Rtf.size()));
  return Rtf;
}

void TRTFText::BeginEdit()
{
  // The edit starts from the text as the control rewrites it.
  ApplyPendingRewrite();
  // Any control left from an earlier BeginEdit is replaced.
  FEditControl = std::make_unique<RichEdit>(&DocumentRichTextCodePages());
  FEditControl->Clear();
  FEditControl->LoadRTF(FRTFText);
  // Selecting everything makes the following setters apply to the whole text.
  FEditControl->SelectAll();
}

void TRTFText::EndEdit()
{
  if (!FEditControl)
    return;
  // Moving the control out leaves FEditControl null even if SetRTFText throws; the control is
  // destroyed when this method returns.
  std::unique_ptr<RichEdit> E = std::move(FEditControl);
  E->SelectAll();
  // A text grown past the bound raises before anything is taken.
  SetRTFText(E->SaveRTF());
  // The format is read from the control after the change. This overwrites what the Set* methods
  // stored before calling EndEdit.
  TextProperties.FontName = E->FontName();
  TextProperties.FontSize = E->FontSize();
  TextProperties.FontStyle = E->FontStyle();
  TextProperties.FontColor = E->FontColor();
  Invalidate();
}

bool TRTFText::SetFontName(const QString& Name)
{
  BeginEdit();
  FEditControl->SetFontName(Name);
  // EndEdit replaces this with the format the control reports.
  TextProperties.FontName = Name;
  EndEdit();
  return true;
}

bool TRTFText::SetFontSize(int Size)
{
  BeginEdit();
  FEditControl->SetFontSize(Size);
  TextProperties.FontSize = Size;
  EndEdit();
  return true;
}

bool TRTFText::SetFontStyle(int Styles, int Kind)
{
  // Even a Kind that changes nothing opens and closes the control, so a pending rewrite still
  // runs.
  BeginEdit();
  // Incoming bits 1, 2 and 4 become the control's Bold, Italic and Underline. Example: Styles 2
  // with Kind 2 switches italic on and leaves bold as it is.
  int Bits = 0;
  if (Styles & 1)
    Bits |= RichEdit::Bold;
  if (Styles & 2)
    Bits |= RichEdit::Italic;
  if (Styles & 4)
    Bits |= RichEdit::Underline;
  switch (Kind) {
  case 0: FEditControl->SetFontStyle(Bits); break;
  case 1: FEditControl->SetFontStyle(Bits, RichEdit::Bold); break;
  case 2: FEditControl->SetFontStyle(Bits, RichEdit::Italic); break;
  case 3: FEditControl->SetFontStyle(Bits, RichEdit::Underline); break;
  default: break;
  }
  EndEdit();
  return true;
}

bool TRTFText::SetFontColor(TColor Color)
{
  // NoColor2 is refused before the control is opened, and false reports that nothing changed.
  if (Color == NoColor2)
    return false;
  BeginEdit();
  FEditControl->SetFontColor(Color);
  TextProperties.FontColor = Color;
  EndEdit();
  return true;
}

// Reads the stored format only, so it does not run a pending rewrite. The style is returned in the
// 1/2/4 bits the Set methods take.
bool TRTFText::GetFont(QString& Name, int& Size, int& Style, TColor& Color) const
{
  Name = TextProperties.FontName;
  Size = TextProperties.FontSize;
  Style = (TextProperties.FontStyle & RichEdit::Bold ? 1 : 0) |
          (TextProperties.FontStyle & RichEdit::Italic ? 2 : 0) |
          (TextProperties.FontStyle & RichEdit::Underline ? 4 : 0);
  Color = TextProperties.FontColor;
  return true;
}

int TRTFText::MixedFontParts() const
{
  RichEdit E(&DocumentRichTextCodePages());
  // RTFText() runs any pending rewrite, so runs are compared in the control's form.
  E.LoadRTF(RTFText());
  int mixed = 0;
  bool first = true;
  TFontParts firstParts;
  for (QTextBlock b = E.Document().begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      // Invalid and empty fragments are skipped.
      if (!f.isValid() || f.length() == 0)
        continue;
      const QTextCharFormat F = f.charFormat();
      const int style = RichEdit::FormatStyle(F);
      const TFontParts parts{RichEdit::FormatFontName(F), RichEdit::FormatSize(F),
                             (style & RichEdit::Bold ? 1 : 0) | (style & RichEdit::Italic ? 2 : 0) |
                               (style & RichEdit::Underline ? 4 : 0),
                             RichEdit::FormatColor(F)};
      if (first) {
        first = false;
        firstParts = parts;
        continue;
      }
      // Every later run is compared with the first and the differing bits are ORed. Empty text and
      // a single run both give 0.
      mixed |= DifferingFontParts(parts, firstParts);
    }
  return mixed;
}

bool TRTFText::SetAlignment(uint8_t H, uint8_t V)
{
  // Only the layout changes; the RTF is not rewritten.
  HAlign = H;
  VAlign = V;
  Invalidate();
  return true;
}

void TRTFText::SetPlainText(const QString& Text)
{
  BeginEdit();
  FEditControl->Clear();
  // An empty name, a zero size and NoColor2 mean "not known" and are left to the control's
  // defaults. The style is always applied.
  if (!TextProperties.FontName.isEmpty())
    FEditControl->SetFontName(TextProperties.FontName);
  if (TextProperties.FontSize != 0)
    FEditControl->SetFontSize(TextProperties.FontSize);
  if (TextProperties.FontColor != NoColor2)
    FEditControl->SetFontColor(TextProperties.FontColor);
  FEditControl->SetFontStyle(TextProperties.FontStyle);
  FEditControl->InsertText(Text);
  EndEdit();
}

void TRTFText::SetTextWithFont(const QString& Text, const platform::Font& Font)
{
  BeginEdit();
  FEditControl->Clear();
  // The text is inserted first and then selected, so the font applies to all of it.
  FEditControl->InsertText(Text);
  FEditControl->SelectAll();
  FEditControl->SetFontName(Font.Name());
  FEditControl->SetFontSize(Font.Size());
  FEditControl->SetFontColor(Font.Color());
  int Bits = 0;
  if (Font.Style() & platform::fsBold)
    Bits |= RichEdit::Bold;
  if (Font.Style() & platform::fsItalic)
    Bits |= RichEdit::Italic;
  if (Font.Style() & platform::fsUnderline)
    Bits |= RichEdit::Underline;
  FEditControl->SetFontStyle(Bits);
  EndEdit();
}

bool TRTFText::EditText()
{
  // The dialog has to see the rewritten text, the same one the figure will hold afterwards.
  ApplyPendingRewrite();
  TRTFTextDlgProperties P;
  P.Text = FRTFText;
  P.TextProperties = TextProperties;
  P.MarginLeft = MarginLeft;
  P.MarginTop = MarginTop;
  P.MarginRight = MarginRight;
  P.MarginBottom = MarginBottom;
  P.FrameStyle = FrameStyle;
  P.PenColor = PenColor;
  P.PenWidth = PenWidth;
  P.CornerRadius = CornerRadius;
  P.FrameVisible = PenStyle != psClear;
  if (!FigureDialogs().ExecuteRTFTextDlg(P, Child() ? Child()->RecordSource() : nullptr))
    return false;
  // Invalidated before and after the change, so both the old and the new area repaint.
  Invalidate();
  // If the text is refused, the exception leaves the margins, frame and format as they were.
  SetRTFText(P.Text);
  // The format comes from the dialog, not from a control pass.
  TextProperties = P.TextProperties;
  MarginLeft = P.MarginLeft;
  MarginTop = P.MarginTop;
  MarginRight = P.MarginRight;
  MarginBottom = P.MarginBottom;
  FrameStyle = P.FrameStyle;
  CornerRadius = P.CornerRadius;
  PenColor = P.PenColor;
  PenWidth = P.PenWidth;
  PenStyle = P.FrameVisible ? psSolid : psClear;
  Invalidate();
  return true;
}

void TRTFText::MergeRecord(const TRTFMergeSource& Source)
{
  ApplyPendingRewrite();
  // The drawer's own RTF is the text after ApplyPendingRewrite.
  const QByteArray& Text = FDrawer->RTF();
  if (!FMergeDrawer)
    FMergeDrawer = std::make_unique<TRTFDrawer>();
  // When the template still holds this text, its parsed state is copied, so a serial run parses
  // the design once instead of once per record.
  if (FMergeTemplate && FMergeTemplate->RTF() == Text)
    FMergeDrawer->AssignParsed(*FMergeTemplate);
  else {
    Load(*FMergeDrawer, Text);
    FMergeTemplate = std::make_unique<TRTFBasicDrawer>();
    FMergeTemplate->AssignParsed(*FMergeDrawer);
  }
  FMergeLoaded = true;
  // Values too long to merge whole are cut; the print lists the record.
  const QStringList Cut = FMergeDrawer->MergeFields(Source);
  // Each cut field is reported to the context with its full, uncut value.
  if (Child())
    for (const QString& Name : Cut) {
      QString Value;
      Source.FieldText(Name, Value);
      Child()->RecordCut(Name, Value);
    }
}

void TRTFText::EndPrintJob(bool)
{
  // The merged copies are drawn only while records print.
  FMergeDrawer.reset();
  FMergeTemplate.reset();
  FMergeLoaded = false;
}

void TRTFText::RecordFields(QStringList& Names) const
{
  // Names are appended in token order, duplicates included, from the stored (unmerged) text.
  for (const TRTFToken& T : FDrawer->Tokens())
    if (T.Kind == tkField)
      Names << T.FieldName;
}

void TRTFText::WriteData(TEtikettFiler& Filer)
{
  ApplyPendingRewrite();
  // What the reader refuses is not written.
  if (const QString Why = RefusedLength(FRTFText.size()); !Why.isEmpty())
    throw Exception(Why);
  // ReadData reads the same order back: base data, HAlign, VAlign, then header and RTF.
  TRechteck::WriteData(Filer);
  Filer.WriteInteger(HAlign);
  Filer.WriteInteger(VAlign);
  Filer.WriteAnsiString(EncodeFrameText() + FRTFText);
}

void TRTFText::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  HAlign = uint8_t(Filer.ReadInteger());
  VAlign = uint8_t(Filer.ReadInteger());
  QByteArray Text = DecodeFrameText(Filer.ReadAnsiString());
  // The control reports the format and rewrites the text as it saves it;
  // a text in the control's own form waits for that until it is needed.
  // (A figure being read is on no window yet: nothing to invalidate.)
  bool Read = true;
  if (Text != FRTFText) {
    // A text of more words than a drawer takes would be drawn without its
    // end: the file is refused with the reason.
    auto D = std::make_unique<TRTFDrawer>();
    try {
      Read = Load(*D, Text);
      TextLoaded(Text);
    } catch (const TRTFTooManyTokens&) {
      // The error is reported through the filer. If Damaged returns, the new drawer and text are
      // taken anyway.
      Filer.Damaged(TooManyTokensReadText());
    }
    FDrawer = std::move(D);
    FRTFText = std::move(Text);
    FMergeDrawer.reset();
    FMergeTemplate.reset();
    FMergeLoaded = false;
  }
  // The rewrite is put off only when the drawer read the text whole and TakePropertiesFromDrawer
  // accepted it.
  if (Read && TakePropertiesFromDrawer()) {
    FRewritePending = true;
    return;
  }
  // The control's form of the text may take more words than a drawer takes.
  try {
    RewriteNow();
  } catch (const TRTFTooManyTokens&) {
    Filer.Damaged(TooManyTokensReadText());
  }
}

void TRTFText::SaveToIni(TMyMemIniFile& Ini, const QString& Section)
{
  TRechteck::SaveToIni(Ini, Section);
  // The control's form of the text is what is written, split at CRLF into TextCount lines named
  // Text0 onwards.
  BeginEdit();
  const QString Rtf = QString::fromLatin1(FEditControl->SaveRTF());
  const QStringList Lines = Rtf.split(QStringLiteral("\r\n"));
  Ini.WriteString(Section, QStringLiteral("TextCount"), QString::number(Lines.size()));
  for (int i = 0; i < Lines.size(); ++i)
    Ini.WriteString(Section, QStringLiteral("Text%1").arg(i), Lines[i]);
  Ini.WriteString(Section, QStringLiteral("Fontname"), TextProperties.FontName);
  Ini.WriteString(Section, QStringLiteral("Fontsize"), QString::number(TextProperties.FontSize));
  // FontBold and FontItalic are written only when set; underline and colour are not written to
  // this section.
  if (TextProperties.FontStyle & RichEdit::Bold)
    Ini.WriteString(Section, QStringLiteral("FontBold"), QStringLiteral("1"));
  if (TextProperties.FontStyle & RichEdit::Italic)
    Ini.WriteString(Section, QStringLiteral("FontItalic"), QStringLiteral("1"));
  Ini.WriteString(Section, QStringLiteral("HAlign"), QString::number(HAlign));
  Ini.WriteString(Section, QStringLiteral("VAlign"), QString::number(VAlign));
  Ini.WriteString(Section, QStringLiteral("IsRTF"), QStringLiteral("1"));
  // EndEdit takes the control's text back, so saving also applies the rewrite.
  EndEdit();
}

void TRTFText::SaveToStream(QIODevice& Stream)
{
  ApplyPendingRewrite();
  TRechteck::SaveToStream(Stream);
  UndoWriteInteger(Stream, HAlign);
  UndoWriteInteger(Stream, VAlign);
  // The same header-plus-RTF form as the file, prefixed by its length as an int32.
  const QByteArray S = EncodeFrameText() + FRTFText;
  UndoWriteInteger(Stream, int32_t(S.size()));
  StreamWriteRaw(Stream, S.constData(), S.size());
}

void TRTFText::LoadFromStream(QIODevice& Stream)
{
  TRechteck::LoadFromStream(Stream);
  HAlign = uint8_t(UndoReadInteger(Stream));
  VAlign = uint8_t(UndoReadInteger(Stream));
  const int32_t n = UndoReadInteger(Stream);
  // A length of zero or less reads nothing and gives an empty text.
  const QByteArray S = n > 0 ? StreamReadBytes(Stream, n) : QByteArray();
  const QByteArray Text = DecodeFrameText(S);
  // An unchanged text returns early and keeps its current TextProperties.
  if (Text == FRTFText)
    return;
  SetRTFText(Text);
  // The format reported for the text (what the toolbar shows of it) is the
  // one of the text brought back, not the one of the text it replaces.
  if (!TakePropertiesFromDrawer())
    TakePropertiesFromControl();
}

void TRTFText::TakePropertiesFromControl()
{
  RichEdit E(&DocumentRichTextCodePages());
  E.LoadRTF(FRTFText);
  TakePropertiesFrom(E);
}

void TRTFText::TakePropertiesFrom(RichEdit& E)
{
  E.SelectAll();
  TextProperties.FontName = E.FontName();
  TextProperties.FontSize = E.FontSize();
  TextProperties.FontStyle = E.FontStyle();
  TextProperties.FontColor = E.FontColor();
}

std::unique_ptr<TFigure> TRTFText::Clone() const
{
  // The copy belongs to the same document context.
  auto F = std::make_unique<TRTFText>(Child());
  F->Assign(*this);
  return F;
}

void TRTFText::Assign(const TFigure& Source)
{
  const TRTFText& S = CheckClass<TRTFText>(Source);
  TRechteck::Assign(Source);
  HAlign = S.HAlign;
  VAlign = S.VAlign;
  // The source's text as it is: it was taken once already.
  TakeRTFText(S.FRTFText);
  // Copied after TakeRTFText clears it, so a copy of a figure still waiting for its rewrite waits
  // too.
  FRewritePending = S.FRewritePending;
  TextProperties = S.TextProperties;
  FrameStyle = S.FrameStyle;
  CornerRadius = S.CornerRadius;
}

void TRTFText::GetToolbarStyle(TToolbarTextStyle& Style)
{
  Style.FontName = TextProperties.FontName;
  // The toolbar shows the size as text and the three style bits as separate flags.
  Style.FontSize = QString::number(TextProperties.FontSize);
  Style.Bold = TextProperties.FontStyle & RichEdit::Bold;
  Style.Italic = TextProperties.FontStyle & RichEdit::Italic;
  Style.Underline = TextProperties.FontStyle & RichEdit::Underline;
  Style.HAlign = HAlign;
  Style.VAlign = VAlign;
}
