/*
 * Binds a text figure to a field of the window's active design through FieldId and shows that
 * field's value. Each paint copies the current value into Text and then paints through the
 * inherited text machinery. A print job takes the value from the design it is printing instead.
 * File records and undo state carry the id, the field's name and its value in that order. Reading
 * either one back binds again by name, case-insensitively, and adds the field when the list lacks
 * it.
 */
#include "document/FieldText.h"

#include "core/Numerics.h"
#include "core/ScaleCanvas.h"
#include "document/DocumentContext.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/FeldListe.h"
#include "document/FigureDialogs.h"
#include "document/LabelPrintJob.h"
#include "document/UndoStream.h"
#include "platform/Canvas.h"

TFieldText::TFieldText(TDocumentContext* Child) : TText(Child) { Kind = fkFieldText; }

TFieldText::~TFieldText() = default;

TFeldListe* TFieldText::Fields() const
{
  // A null Child or a window without an active design gives null, so FieldValue falls back to
  // NotFoundText and FieldName to an empty string.
  TEinzelEtikett* D = Child() ? Child()->ActiveDesign() : nullptr;
  return D ? &D->FeldListe : nullptr;
}

QString TFieldText::FieldValue() const
{
  const TFeldListe* L = Fields();
  return L ? L->GetValue(FieldId) : NotFoundText;
}

QString TFieldText::FieldName() const
{
  const TFeldListe* L = Fields();
  return L ? L->GetName(FieldId) : QString();
}

void TFieldText::Paint()
{
  TScaleCanvas& s = GetScaler();
  TPoint pts[5];
  TRect bounds;
  GetCorners(s, pts, bounds);
  // Skips all painting when the figure's box misses the area being repainted; without a Child
  // nothing is skipped.
  if (Child() && !RectsMeet(bounds, Child()->PaintRect()))
    return;
  // The field's name as a label, away from the corner where the value starts.
  if (Child() && Child()->ShowFieldNames()) {
    platform::Canvas& C = *s.Canvas;
    platform::Font F;
    F.SetName(QStringLiteral("Arial"));
    F.SetColor(0xFF8080);
    F.SetPixelsPerInch(96);
    F.SetSize(int(Round(double(s.Zoom) * 8)));
    C.SetFont(F);
    C.GetBrush().Style = platform::BrushStyle::Clear;
    SelectClipRing();
    // A zero alignment flips the name to the other edge: VAlign 0 and HAlign 0 give wtBottom |
    // wtRight, and two nonzero values give wtTop | wtLeft.
    const int Flags = (VAlign != 0 ? wtTop : wtBottom) | (HAlign != 0 ? wtLeft : wtRight);
    TWrapTextBox Box;
    DrawWrappedText(C, FieldName().left(255), DeviceBox(s), Angle, Flags, Box);
  }
  // Fetched on every paint, so a value changed in the field list shows at the next repaint without
  // touching the figure.
  Text = FieldValue();
  {
    // Inside a group the group's ring clips the value as it clips the
    // group's other children.
    const bool InGroup = ClipRingSuppressed;
    TClipRingSuppression suppress;
    PaintOnWindow(InGroup);
  }
  // A value longer than its box shows a red frame.
  if (!TextBox.AllFits) {
    platform::Canvas& C = *s.Canvas;
    C.GetPen() = platform::Pen{clRed, 1, platform::PenStyle::Dot};
    C.GetBrush().Style = platform::BrushStyle::Clear;
    C.Polyline(pts);
  }
}

// Only a print job knows which design it prints: that design's field.
void TFieldText::PaintTo(TScaleCanvas& Canvas)
{
  // Without a label printer the figure paints nothing at all.
  if (!Canvas.LabelPrinter)
    return;
  const TEinzelEtikett* D = Canvas.LabelPrinter->GetCurrentDesign();
  // With no current design the value comes from the window's active design.
  Text = D ? D->FeldListe.GetValue(FieldId) : FieldValue();
  TText::PaintTo(Canvas);
}

void TFieldText::PaintClipped(TScaleCanvas& Canvas)
{
  TRect R;
  GetDeviceRect(Canvas, R);
  if (!RectsMeet(R, Canvas.ClipBox))
    return;
  SelectPrintClipRing(Canvas);
  Text = FieldValue();
  DrawTextTo(Canvas, Text);
}

void TFieldText::WriteData(TEtikettFiler& Filer)
{
  TText::WriteData(Filer);
  // The filer's current design wins over the window's, so the name and value written belong to the
  // design being written.
  const TFeldListe* L = Filer.CurrentDesign ? &Filer.CurrentDesign->FeldListe : Fields();
  Filer.WriteString(FieldId);
  // Only names the program made go without the lost-text question.
  const QString Name = L ? L->GetName(FieldId) : QString();
  // NotFoundText also goes through WriteOwnString.
  if (Name == NotFoundText || (L && L->NameMadeByProgram(FieldId)))
    Filer.WriteOwnString(Name);
  else
    Filer.WriteString(Name);
  Filer.WriteString(L ? L->GetValue(FieldId) : QString());
}

void TFieldText::Bind(const QString& Name, const QString& Value)
{
  TFeldListe* L = Fields();
  if (!L)
    return;
  // The first case-insensitive name match wins. A nonempty value already in the list is kept. For
  // example, "Price" with an empty value, read as "price" with "9.99", takes that entry's id and
  // the value "9.99".
  for (int i = 0; i < L->Names.size(); ++i)
    if (L->Names[i].compare(Name, Qt::CaseInsensitive) == 0) {
      FieldId = L->Ids[i];
      if (L->Values[i].isEmpty())
        L->Values[i] = Value;
      return;
    }
  // With no match, the id read from the record goes to Add together with the name and the value.
  L->Add(Name, Value, FieldId);
}

void TFieldText::ReadData(TEtikettFiler& Filer)
{
  TText::ReadData(Filer);
  // Must follow WriteData's order after TText's part: id, then name, then value.
  FieldId = Filer.ReadString();
  const QString Name = Filer.ReadString();
  const QString Value = Filer.ReadString();
  Bind(Name, Value);
}

void TFieldText::SaveToStream(QIODevice& Stream)
{
  TText::SaveToStream(Stream);
  // The same three strings in the order LoadFromStream reads them.
  UndoWriteString(Stream, FieldId);
  UndoWriteString(Stream, FieldName());
  UndoWriteString(Stream, FieldValue());
}

// An undo step binds the field again (a field deleted since comes back); a
// figure put back after printing keeps the field it has.
void TFieldText::LoadFromStream(QIODevice& Stream)
{
  TText::LoadFromStream(Stream);
  FieldId = UndoReadString(Stream);
  const QString Name = UndoReadString(Stream);
  const QString Value = UndoReadString(Stream);
  if (!TRestoreWithoutBinding::Active())
    Bind(Name, Value);
}

std::unique_ptr<TFigure> TFieldText::Clone() const
{
  auto F = std::make_unique<TFieldText>(Child());
  F->Assign(*this);
  return F;
}

void TFieldText::Assign(const TFigure& Source)
{
  // The class is checked before TText::Assign, so a figure of another class raises before anything
  // is copied.
  const TFieldText& S = CheckClass<TFieldText>(Source);
  TText::Assign(Source);
  FieldId = S.FieldId;
}

bool TFieldText::SelectField()
{
  TEinzelEtikett* D = Child() ? Child()->ActiveDesign() : nullptr;
  if (!D)
    return false;
  TFeldListe& L = D->FeldListe;
  QString Name, Value;
  // An id missing from the list opens the dialog with an empty name and value.
  if (const int i = L.Ids.indexOf(FieldId); i >= 0) {
    Name = L.Names[i];
    Value = L.Values[i];
  }
  if (!FigureDialogs().ExecuteFieldSelectDlg(L, Name, Value))
    return false;
  const int I = L.Names.indexOf(Name);
  // A name the list does not hold keeps the old FieldId and still reports OK.
  if (I < 0)
    return true;
  FieldId = L.Ids[I];
  // Only a changed value makes the design refresh the texts that show this id.
  if (Value != L.Values[I]) {
    L.Values[I] = Value;
    D->InvalidateFieldTexts(FieldId);
  }
  return true;
}
