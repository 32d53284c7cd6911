/*
 * Implements the legacy plain text figure: one string in one font, wrapped into the figure's box
 * and turned by its angle. Window paint and printing both copy Text into DrawText, replace its
 * placeholders from a design's table and draw through DrawWrappedText. The window paint also
 * records the covered area in TextBox, which HitTest compares against afterwards. Filer and undo
 * streams store box, font, both alignments and text in the same order. The filer reader also
 * understands an older byte layout for the text.
 */
#include "document/Text.h"

#include "core/CodePage.h"
#include "core/Exception.h"
#include "core/FillData.h"
#include "core/MathUtils.h"
#include "core/Numerics.h"
#include "core/ScaleCanvas.h"
#include "core/StreamHelp.h"
#include "core/Transform.h"
#include "document/DocumentContext.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/LabelPrintJob.h"
#include "document/RTFText.h"
#include "document/UndoStream.h"
#include "platform/Canvas.h"

TText::TText(TDocumentContext* Child) : TFontBoxFigure(Child)
{
  Kind = fkText;
  Font.SetName(QStringLiteral("Arial"));
  Font.SetSize(12);
  Font.SetColor(0);
  Font.SetStyle(platform::fsBold | platform::fsItalic);
  HAlign = 1;
  VAlign = 1;
}

TText::~TText() = default;

int TText::WrapFlags() const
{
  int F = 0;
  // HAlign 0 to 3 picks left, centre, right or justify, and VAlign 0 to 2 picks top, middle or
  // bottom. Other values add no bit. For example, HAlign 1 with VAlign 2 gives wtCenter |
  // wtBottom.
  switch (HAlign) {
  case 0: F = wtLeft; break;
  case 1: F = wtCenter; break;
  case 2: F = wtRight; break;
  case 3: F = wtJustify; break;
  default: break;
  }
  switch (VAlign) {
  case 0: F |= wtTop; break;
  case 1: F |= wtVCenter; break;
  case 2: F |= wtBottom; break;
  default: break;
  }
  return F;
}

TRect TText::DeviceBox(TCustomScaler& Scaler) const
{
  // This is the unturned box, centre plus or minus half the size in millimetres, with each edge
  // mapped separately. The angle reaches DrawWrappedText on its own.
  return TRect(Scaler.XToDevice(float(CenterX - Width / 2)), Scaler.YToDevice(float(CenterY - Height / 2)),
               Scaler.XToDevice(float(CenterX + Width / 2)), Scaler.YToDevice(float(CenterY + Height / 2)));
}

void TText::DrawTextTo(TScaleCanvas& Canvas, const QString& Value)
{
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  Canvas.SetFont(Font);
  TWrapTextBox Box;
  DrawWrappedText(*Canvas.Canvas, Value, DeviceBox(Canvas), Angle, WrapFlags(), Box);
}

const TSuchTabelle* TText::PlaceholderTable(TScaleCanvas* Canvas) const
{
  // A job's canvas: the design that job prints, so each design of a sheet
  // counts and dates its own labels.
  if (Canvas && Canvas->LabelPrinter) {
    // A job with no current design gives no table, and placeholders print as written.
    const TEinzelEtikett* D = Canvas->LabelPrinter->GetCurrentDesign();
    return D ? D->SuchTabelle.get() : nullptr;
  }
  const TEinzelEtikett* D = Child() ? Child()->ActiveDesign() : nullptr;
  return D ? D->SuchTabelle.get() : nullptr;
}

void TText::Paint() { PaintOnWindow(ClipRingSuppressed); }

void TText::PaintOnWindow(bool InGroup)
{
  TScaleCanvas& s = GetScaler();
  TPoint pts[5];
  TRect bounds;
  GetCorners(s, pts, bounds);
  if (Child() && !RectsMeet(bounds, Child()->PaintRect()))
    return;
  platform::Canvas& C = *s.Canvas;
  // The box as a guide, unclipped; a group's clip comes back afterwards.
  platform::Region GroupClip;
  // The existing clip is saved only inside a group whose clip ring is visible and on, and only if
  // it could be read. Otherwise the figure's own clip ring is selected after the guide.
  const bool GroupClipped =
    InGroup && Child() && Child()->ClipRingVisible() && Child()->ClipRingOn() && C.GetClipRgn(GroupClip);
  // The clip is cleared so the dotted guide box is drawn whole.
  C.SelectClipRgn(nullptr);
  C.GetPen() = platform::Pen{clSilver, 1, platform::PenStyle::Dot};
  C.GetBrush().Style = platform::BrushStyle::Clear;
  C.Polyline(pts);
  C.GetPen() = platform::Pen{clBlack, 1, platform::PenStyle::Solid};
  C.GetBrush().Style = platform::BrushStyle::Solid;
  if (GroupClipped)
    C.SelectClipRgn(&GroupClip);
  else
    SelectClipRing();
  // The window's font follows the zoom.
  platform::Font F = Font;
  // Fixing 96 pixels per inch and scaling the size by the zoom makes, for example, a 12 point font
  // at zoom 1.5 draw at 18.
  F.SetPixelsPerInch(96);
  F.SetSize(int(Round(double(s.Zoom) * Font.Size())));
  C.SetFont(F);
  C.GetBrush().Style = platform::BrushStyle::Clear;
  DrawText = Text;
  // A null canvas makes the table come from the context's active design, not from a print job.
  ReplaceTokens(DrawText, PlaceholderTable(nullptr));
  // TextBox is filled here with the covered window area, which HitTest relies on.
  DrawWrappedText(C, DrawText, DeviceBox(s), Angle, WrapFlags(), TextBox);
}

void TText::PaintTo(TScaleCanvas& Canvas)
{
  if (!InPrintClipRing(Canvas))
    return;
  DrawText = Text;
  ReplaceTokens(DrawText, PlaceholderTable(&Canvas));
  Canvas.SetFont(Font);
  // A local box keeps printing from overwriting TextBox, so hit tests stay in window pixels.
  TWrapTextBox Box;
  Canvas.GetBrush().Style = platform::BrushStyle::Clear;
  DrawWrappedText(*Canvas.Canvas, DrawText, DeviceBox(Canvas), Angle, WrapFlags(), Box);
}

// Before its first paint a text is hit like an empty box; after it, on the
// area its text covered.
bool TText::HitTest(const TPoint& P)
{
  // DrawText is empty until the first paint, and also when the painted text was empty; then the
  // plain box test applies.
  if (DrawText.isEmpty())
    return TRechteck::HitTest(P);
  TScaleCanvas& s = GetScaler();
  // Turns the point back around the device centre by the angle, so it can be compared with TextBox
  // in the unturned frame.
  Transform->Reset();
  Transform->SetOrigin(s.XToDevice(CenterX), s.YToDevice(CenterY));
  Transform->Rotate(Angle);
  TPoint q;
  Transform->InverseTransformPoint(P, q);
  Transform->SetOrigin(CenterX, CenterY);
  return q.X >= TextBox.Left && q.X < TextBox.Right && q.Y >= TextBox.Top && q.Y < TextBox.Bottom;
}

bool TText::SetFontSize(int Size)
{
  Font.SetSize(Size);
  Recalc();
  Invalidate();
  return true;
}

bool TText::SetAlignment(uint8_t H, uint8_t V)
{
  HAlign = H;
  VAlign = V;
  Invalidate();
  return true;
}

void TText::WriteData(TEtikettFiler& Filer)
{
  TRechteck::WriteData(Filer);
  WriteFontData(Filer);
  Filer.WriteInteger(HAlign);
  Filer.WriteInteger(VAlign);
  Filer.WriteString(Text);
}

void TText::ReadData(TEtikettFiler& Filer)
{
  TRechteck::ReadData(Filer);
  ReadFontData(Filer);
  HAlign = uint8_t(Filer.ReadInteger());
  VAlign = uint8_t(Filer.ReadInteger());
  if (Filer.OldLayout) {
    // A length, one byte of no meaning, then the characters up to a zero byte.
    const int32_t n = Filer.ReadLongint();
    Filer.ReadByte();
    QByteArray Bytes;
    if (n > 0) {
      // A length larger than what the stream still holds is reported through Filer.Damaged before
      // any bytes are read.
      if (n > StreamBytesLeft(Filer.Stream()))
        Filer.Damaged();
      Bytes = StreamReadBytes(Filer.Stream(), n);
      // For example, n = 6 with the bytes "Abc", 0, "xy" keeps "Abc".
      const qsizetype Zero = Bytes.indexOf('\0');
      if (Zero >= 0)
        Bytes.truncate(Zero);
    }
    // A length of zero or less leaves Bytes empty.
    Text = AnsiToUnicode(Bytes);
  } else {
    Text = Filer.ReadString();
  }
  Recalc();
}

void TText::SaveToStream(QIODevice& Stream)
{
  TRechteck::SaveToStream(Stream);
  SaveFontToStream(Stream);
  UndoWriteInteger(Stream, HAlign);
  UndoWriteInteger(Stream, VAlign);
  UndoWriteString(Stream, Text);
}

void TText::LoadFromStream(QIODevice& Stream)
{
  TRechteck::LoadFromStream(Stream);
  LoadFontFromStream(Stream);
  HAlign = uint8_t(UndoReadInteger(Stream));
  VAlign = uint8_t(UndoReadInteger(Stream));
  // The order matches SaveToStream field for field; changing one means changing the other.
  Text = UndoReadString(Stream);
  Recalc();
}

std::unique_ptr<TFigure> TText::Clone() const
{
  auto F = std::make_unique<TText>(Child());
  F->Assign(*this);
  return F;
}

void TText::Assign(const TFigure& Source)
{
  const TText& S = CheckClass<TText>(Source);
  TRechteck::Assign(Source);
  AssignFont(S);
  HAlign = S.HAlign;
  VAlign = S.VAlign;
  // DrawText and TextBox are not copied, so a clone is hit like an empty box until it has been
  // painted.
  Text = S.Text;
}

bool TText::EditText(TEinzelEtikettHost& Host)
{
  QString S = Text;
  // The dialog works on a copy, so a cancelled dialog leaves Text as it was.
  if (!Host.ExecuteTextInputDlg(S))
    return false;
  Text = S;
  Invalidate();
  return true;
}

void TText::GetToolbarStyle(TToolbarTextStyle& Style)
{
  Style.FontName = Font.Name();
  Style.FontSize = QString::number(Font.Size());
  Style.Bold = Font.Style() & platform::fsBold;
  Style.Italic = Font.Style() & platform::fsItalic;
  Style.Underline = Font.Style() & platform::fsUnderline;
  Style.HAlign = HAlign;
  Style.VAlign = VAlign;
}

std::unique_ptr<TFigure> ConvertLegacyText(std::unique_ptr<TFigure> Read, TDocumentContext* Child)
{
  if (!Read || Read->Kind != fkText)
    return Read;
  // The cast rests on kind fkText marking a TText.
  const TText& T = static_cast<const TText&>(*Read);
  auto R = std::make_unique<TRTFText>(Child);
  R->HAlign = T.HAlign;
  R->VAlign = T.VAlign;
  R->SetCenterX(T.CenterX);
  R->SetCenterY(T.CenterY);
  R->SetWidth(T.Width);
  R->SetHeight(T.Height);
  R->SetAngle(T.Angle);
  R->SetCenterX(T.CenterX);
  R->SetTextWithFont(T.Text, T.Font);
  // Margins are zeroed so the text keeps the full box, as the plain text used it.
  R->MarginLeft = 0;
  R->MarginTop = 0;
  R->MarginRight = 0;
  R->MarginBottom = 0;
  return R;
}
