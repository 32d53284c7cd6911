// The tools of a document window, one row each, and the figures their
// rubber band makes.
#include "editor/ui/ToolTable.h"

#include "core/FileUtils.h"
#include "core/FillData.h"
#include "core/Localizer.h"
#include "core/PictureLoad.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXColorPopupButton.h"
#include "core/ui/VXPenWidthButton.h"
#include "core/ui/ZRTTBComboBox.h"
#include "core/ui/ZRTValidateEdit.h"
#include "document/AutoForm.h"
#include "document/Barcode.h"
#include "document/Bild32.h"
#include "document/CharSymbol.h"
#include "document/DirOutline2.h"
#include "document/Ellipse.h"
#include "document/FieldText.h"
#include "document/Linie.h"
#include "document/RTFTabelle.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"
#include "document/RotateRTFText.h"
#include "document/RotateText.h"
#include "document/Text.h"
#include "document/Tracktabelle.h"
#include "document/Wordart.h"
#include "document/Zaehlerfeld.h"
#include "editor/ui/Child.h"
#include "editor/ui/CreationModes.h"
#include "editor/ui/DlgPosition.h"
#include "editor/ui/Master.h"
#include "pictures/ui/DlgSelGrafik.h"
#include "pictures/ui/IndexPrint.h"
#include "platform/Services.h"
#include "richtext/PixelWordart.h"
#include "richtext/RTFDrawer.h"
#include "specials/VXBarcode.h"

#include <QFile>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <iterator>

// --- the toolbar's style ---------------------------------------------------------------

void ApplyToolbarStyle(TMaster* Master, TFigure& F, const TToolbarStyle& Style)
{
  if (!Master)
    return;
  auto down = [&](const char* N) {
    TSpeedButton* b = Master->SpeedButton(QString::fromLatin1(N));
    return b && b->Down();
  };
  if (Style.Pen) {
    if (Master->colpopPen)
      F.SetPenColor(Master->colpopPen->Color());
    if (Master->VXPenWidthButton1)
      F.SetPenWidth(float(Master->VXPenWidthButton1->PenWidth()));
  }
  if (Style.Fill && Master->colpopBrush) {
    const TColor c = Master->colpopBrush->Color();
    if (c == NoColor1) {
      F.SetFillStyle(1);
    } else {
      F.SetFillColor(c);
      F.SetFillStyle(0);
    }
  }
  if (Style.Font) {
    const TZRTTBComboBox* name = Master->cbFontName;
    const TZRTTBComboBox* size = Master->cbFontSize;
    F.SetFontName(name && name->currentIndex() >= 0 ? name->currentText() : QStringLiteral("Arial"));
    // Every entry of the size box counts, the first ("2") too; no entry
    // chosen gives 12.
    int points = 12;
    if (size && size->currentIndex() >= 0) {
      bool ok = false;
      const int v = size->currentText().trimmed().toInt(&ok);
      if (ok && v > 0)
        points = v;
    }
    F.SetFontSize(points);
    int style = 0;
    if (down("cmdFett"))
      style |= platform::fsBold;
    if (down("cmdKursiv"))
      style |= platform::fsItalic;
    if (down("cmdUnderline"))
      style |= platform::fsUnderline;
    F.SetFontStyle(style);
    if (Master->colpopFont)
      F.SetFontColor(Master->colpopFont->Color());
  }
  if (Style.Align) {
    uint8_t h = Style.Centred ? 1 : 0, v = Style.Centred ? 1 : 0;
    if (down("cmdHLeft"))
      h = 0;
    else if (down("cmdHCenter"))
      h = 1;
    else if (down("cmdHRight"))
      h = 2;
    else if (down("cmdHFull"))
      h = 3;
    if (down("cmdVTop"))
      v = 0;
    else if (down("cmdVCenter"))
      v = 1;
    else if (down("cmdVBottom"))
      v = 2;
    F.SetAlignment(h, v);
  }
}

// --- the figures of the tools ----------------------------------------------------------

namespace {

constexpr TToolbarStyle PenOnly{.Pen = true};
constexpr TToolbarStyle PenAndFill{.Pen = true, .Fill = true};
constexpr TToolbarStyle PenFillAndFont{.Pen = true, .Fill = true, .Font = true};
constexpr TToolbarStyle FontOnly{.Font = true};
constexpr TToolbarStyle FontAndAlignment{.Font = true, .Align = true};
constexpr TToolbarStyle CentredAlignment{.Align = true, .Centred = true};

// A figure of class F styled from the toolbar and placed on the band.
template <class F>
std::unique_ptr<TFigure> MakePlain(TChild& C, TPoint From, TPoint To, const TToolbarStyle& Style)
{
  auto f = std::make_unique<F>(C.Context());
  ApplyToolbarStyle(C.Master(), *f, Style);
  f->SetDeviceRect(From.X, From.Y, To.X, To.Y);
  return f;
}

// A figure of class F styled from the toolbar, placed on the band and then
// given to its property dialog.
template <class F>
std::unique_ptr<TFigure> MakeWithDialog(TChild& C, TPoint From, TPoint To, const TToolbarStyle& Style)
{
  auto f = std::make_unique<F>(C.Context());
  ApplyToolbarStyle(C.Master(), *f, Style);
  f->SetDeviceRect(From.X, From.Y, To.X, To.Y);
  if (!f->EditProperties())
    return nullptr;
  return f;
}

std::unique_ptr<TFigure> MakeLinie(TChild& C, TPoint From, TPoint To)
{
  return MakePlain<TLinie>(C, From, To, PenOnly);
}

std::unique_ptr<TFigure> MakeRechteck(TChild& C, TPoint From, TPoint To)
{
  return MakePlain<TRechteck>(C, From, To, PenAndFill);
}

std::unique_ptr<TFigure> MakeEllipse(TChild& C, TPoint From, TPoint To)
{
  return MakePlain<TEllipse>(C, From, To, PenAndFill);
}

// A plain or circle text: the toolbar's style, then its text dialog.
template <class F>
std::unique_ptr<TFigure> MakeEditedText(TChild& C, TPoint From, TPoint To, const TToolbarStyle& Style)
{
  auto t = std::make_unique<F>(C.Context());
  ApplyToolbarStyle(C.Master(), *t, Style);
  if (!t->EditText(C.Session()))
    return nullptr;
  t->SetDeviceRect(From.X, From.Y, To.X, To.Y);
  return t;
}

std::unique_ptr<TFigure> MakeText(TChild& C, TPoint From, TPoint To)
{
  return MakeEditedText<TText>(C, From, To, FontAndAlignment);
}

std::unique_ptr<TFigure> MakeRotateText(TChild& C, TPoint From, TPoint To)
{
  return MakeEditedText<TRotateText>(C, From, To, FontOnly);
}

std::unique_ptr<TFigure> MakeFieldText(TChild& C, TPoint From, TPoint To)
{
  auto t = std::make_unique<TFieldText>(C.Context());
  ApplyToolbarStyle(C.Master(), *t, FontAndAlignment);
  if (!t->SelectField())
    return nullptr;
  t->SetDeviceRect(From.X, From.Y, To.X, To.Y);
  return t;
}

// Widens and heightens the text's box, its top-left corner kept, so that
// every line of its text fits unwrapped; the new edges lie on whole
// millimetres. A box that is large enough stays as it is.
void GrowToText(TRTFText& T)
{
  TRTFDrawer& Drawer = T.Drawer();
  // Wide enough that only paragraph ends make new lines.
  Drawer.Layout(1e6f);
  double TextWidth = 0;
  for (const TRTFLine& L : Drawer.Lines())
    TextWidth = std::max(TextWidth, double(L.Width));
  const double TextHeight = Drawer.TotalHeight();
  if (TextWidth <= 0 || TextHeight <= 0)
    return;
  // Half a millimetre for the rounding of the widths on the screen.
  const double Slack = 0.5;
  const double Left = T.CenterX - T.Width / 2, Top = T.CenterY - T.Height / 2;
  const double Width = std::ceil(Left + TextWidth + T.MarginLeft + T.MarginRight + Slack) - Left;
  const double Height = std::ceil(Top + TextHeight + T.MarginTop + T.MarginBottom + Slack) - Top;
  if (Width > T.Width) {
    T.SetWidth(Width);
    T.SetCenterX(Left + Width / 2);
  }
  if (Height > T.Height) {
    T.SetHeight(Height);
    T.SetCenterY(Top + Height / 2);
  }
}

std::unique_ptr<TFigure> MakeRTFText(TChild& C, TPoint From, TPoint To)
{
  auto t = std::make_unique<TRTFText>(C.Context());
  ApplyToolbarStyle(C.Master(), *t, CentredAlignment);
  if (TMaster* m = C.Master())
    SetNewTextFont(m->cbFontName && m->cbFontName->currentIndex() >= 0 ? m->cbFontName->currentText()
                                                                       : QStringLiteral("Arial"),
                   m->cbFontSize && m->cbFontSize->currentIndex() >= 0
                     ? m->cbFontSize->currentText().trimmed().toInt()
                     : 12);
  if (!t->EditText())
    return nullptr;
  t->SetDeviceRect(From.X, From.Y, To.X, To.Y);
  // A click gives a box of 100 pixels, which at a high zoom holds a few
  // letters: a text placed by a click grows until its lines show whole.
  if (C.BandClicked)
    GrowToText(*t);
  return t;
}

std::unique_ptr<TFigure> MakeRotateRTFText(TChild& C, TPoint From, TPoint To)
{
  auto t = std::make_unique<TRotateRTFText>(C.Context());
  if (!t->EditText())
    return nullptr;
  t->SetDeviceRect(From.X, From.Y, To.X, To.Y);
  return t;
}

std::unique_ptr<TFigure> MakeAutoForm(TChild& C, TPoint From, TPoint To)
{
  auto a = std::make_unique<TAutoForm>(C.Context());
  ApplyToolbarStyle(C.Master(), *a, PenAndFill);
  a->SetShapeClass(C.AutoShapeClass);
  a->SetDeviceRect(From.X, From.Y, To.X, To.Y);
  return a;
}

std::unique_ptr<TFigure> MakeWordart(TChild& C, TPoint From, TPoint To)
{
  auto w = std::make_unique<TWordart>(C.Context());
  ApplyToolbarStyle(C.Master(), *w, PenAndFill);
  // Letters without a fill are loose outlines: with the brush at "none"
  // the figure takes the yellow its dialog shows it in.
  if (w->Fill->Kind() == fkNone) {
    w->SetFillColor(WordartPreviewColor);
    w->SetFillStyle(0);
  }
  w->SetDeviceRect(From.X, From.Y, To.X, To.Y);
  if (!w->EditProperties())
    return nullptr;
  return w;
}

std::unique_ptr<TFigure> MakeBarcode(TChild& C, TPoint From, TPoint To)
{
  auto b = std::make_unique<TBarcode>(C.Context());
  b->SetDeviceRect(From.X, From.Y, To.X, To.Y);
  if (Localizer().LanguageIndex() == 4)
    b->Barcode().SetAECOC(true);
  if (!b->EditProperties())
    return nullptr;
  return b;
}

std::unique_ptr<TFigure> MakeCharSymbol(TChild& C, TPoint From, TPoint To)
{
  auto s = std::make_unique<TCharSymbol>(C.Context());
  ApplyToolbarStyle(C.Master(), *s, PenAndFill);
  // A symbol neither filled nor outlined would be invisible.
  if (s->Fill->Kind() == fkNone && s->PenStyle == psClear) {
    s->SetPenStyle(psSolid);
    s->SetPenColor(0);
  }
  s->SetDeviceRect(From.X, From.Y, To.X, To.Y);
  if (!s->SelectSymbol())
    return nullptr;
  return s;
}

std::unique_ptr<TFigure> MakeTracktabelle(TChild& C, TPoint From, TPoint To)
{
  return MakeWithDialog<TTracktabelle>(C, From, To, PenFillAndFont);
}

std::unique_ptr<TFigure> MakeDirOutline(TChild& C, TPoint From, TPoint To)
{
  return MakeWithDialog<TDirOutline2>(C, From, To, PenFillAndFont);
}

std::unique_ptr<TFigure> MakeRTFTabelle(TChild& C, TPoint From, TPoint To)
{
  auto t = std::make_unique<TRTFTabelle>(C.Context());
  TMaster* m = C.Master();
  t->SetPenWidth(m && m->VXPenWidthButton1 ? float(m->VXPenWidthButton1->PenWidth()) : 0);
  t->SetPenColor(NoColor2);
  t->SetDeviceRect(From.X, From.Y, To.X, To.Y);
  if (!t->EditProperties())
    return nullptr;
  return t;
}

std::unique_ptr<TFigure> MakeZaehlerfeld(TChild& C, TPoint From, TPoint To)
{
  std::unique_ptr<TFigure> f = MakeWithDialog<TZaehlerfeld>(C, From, To, CentredAlignment);
  // A counter is a rich text: placed by a click, it grows until its prefix,
  // number and postfix show whole instead of "Nu" of "Nummer 01".
  if (f && C.BandClicked)
    GrowToText(static_cast<TZaehlerfeld&>(*f));
  return f;
}

// A picture loaded under the wait cursor, placed on the band in the
// picture's aspect ratio.
std::unique_ptr<TBild32> LoadPicture(TChild& C, const QString& FileName, TPoint From, TPoint To)
{
  auto picture = std::make_unique<TBild32>(C.Context());
  {
    platform::WaitCursor wait;
    if (!picture->LoadFromFile(FileName))
      return nullptr;
  }
  picture->SetDeviceRect(From.X, From.Y, To.X, To.Y);
  picture->AdjustToPicture();
  return picture;
}

// A file from the picture chooser.
std::unique_ptr<TFigure> MakePicture(TChild& C, TPoint From, TPoint To)
{
  QString fileName;
  if (!ExecuteSelectPictureDlg(&C, fileName))
    return nullptr;
  C.InvalidateWorkArea();
  return LoadPicture(C, fileName, From, To);
}

// A file from the clip-art chooser.
std::unique_ptr<TFigure> MakeClipart(TChild& C, TPoint From, TPoint To)
{
  QString fileName;
  if (!ExecuteSelectClipartDlg(&C, fileName))
    return nullptr;
  C.InvalidateWorkArea();
  return LoadPicture(C, fileName, From, To);
}

// Removes a temporary file when the scope ends, however it ends.
struct ToolTableTempFile
{
  QString Name;
  ~ToolTableTempFile()
  {
    if (!Name.isEmpty())
      QFile::remove(Name);
  }
};

// The collage of the picture-index wizard, in the size in mm the wizard
// gives.
std::unique_ptr<TFigure> MakeIndexPrint(TChild& C, TPoint From, TPoint To)
{
  TIndexPrint wizard(C.Master() ? static_cast<QWidget*>(C.Master()) : static_cast<QWidget*>(&C));
  if (wizard.exec() != QDialog::Accepted)
    return nullptr;
  C.InvalidateWorkArea();
  QImage collage;
  {
    QMutexLocker lock(&wizard.CollageLock);
    collage = wizard.Collage.copy();
  }
  ToolTableTempFile temp{MakeTempFileName(QStringLiteral("jpg"))};
  SaveBitmapAsJPEG(collage, temp.Name);
  auto picture = LoadPicture(C, temp.Name, From, To);
  if (!picture)
    return nullptr;
  picture->SetWidth(wizard.feBreite->GetValue());
  picture->SetHeight(wizard.feHoehe->GetValue());
  return picture;
}

// --- the table -------------------------------------------------------------------------

constexpr const char* RectBand = "TRechteckShape";
constexpr const char* EllipseBand = "TEllipseShape";
constexpr const char* ChosenAutoShape = nullptr;

using ToolState = TDrawState;

// clang-format off
constexpr TTool Tools[] = {
  // state                     mode              cursor  with Ctrl  rubber band      figure
  {ToolState::Select,           &SelectCreation,  0,      0,         RectBand,        nullptr},
  {ToolState::Linie,            &LineCreation,    4,      0,         RectBand,        MakeLinie},
  {ToolState::Rechteck,         &AreaCreation,    5,      0,         RectBand,        MakeRechteck},
  {ToolState::Ellipse,          &AreaCreation,    6,      0,         EllipseBand,     MakeEllipse},
  {ToolState::Text,             &AreaCreation,    7,      0,         RectBand,        MakeText},
  {ToolState::Unused5,          &AreaCreation,    8,      0,         RectBand,        nullptr},
  {ToolState::Unused6,          &AreaCreation,    9,      0,         RectBand,        nullptr},
  {ToolState::Picture,          &AreaCreation,    10,     0,         RectBand,        MakePicture},
  {ToolState::RotateText,       &AreaCreation,    12,     0,         RectBand,        MakeRotateText},
  {ToolState::DirOutline,       &AreaCreation,    13,     0,         RectBand,        MakeDirOutline},
  {ToolState::ZoomBox,          &ZoomBoxCreation, 14,     20,        RectBand,        nullptr},
  {ToolState::FieldText,        &AreaCreation,    15,     0,         RectBand,        MakeFieldText},
  {ToolState::RTFText,          &AreaCreation,    7,      0,         RectBand,        MakeRTFText},
  {ToolState::RotateRTFText,    &AreaCreation,    12,     0,         RectBand,        MakeRotateRTFText},
  {ToolState::AutoForm,         &AreaCreation,    18,     0,         ChosenAutoShape, MakeAutoForm},
  {ToolState::Wordart,          &AreaCreation,    19,     0,         RectBand,        MakeWordart},
  {ToolState::Barcode,          &AreaCreation,    11,     0,         RectBand,        MakeBarcode},
  {ToolState::CharSymbol,       &AreaCreation,    21,     0,         RectBand,        MakeCharSymbol},
  {ToolState::Tracktabelle,     &AreaCreation,    22,     0,         RectBand,        MakeTracktabelle},
  {ToolState::Clipart,          &AreaCreation,    10,     0,         RectBand,        MakeClipart},
  {ToolState::RTFTabelle,       &AreaCreation,    23,     0,         RectBand,        MakeRTFTabelle},
  {ToolState::Zaehlerfeld,      &AreaCreation,    24,     0,         RectBand,        MakeZaehlerfeld},
  {ToolState::IndexPrint,       &AreaCreation,    10,     0,         RectBand,        MakeIndexPrint},
};
// clang-format on

constexpr bool ToolsInOrder()
{
  for (size_t i = 0; i < std::size(Tools); ++i)
    if (size_t(Tools[i].State) != i)
      return false;
  return true;
}

static_assert(std::size(Tools) == DrawStateCount && ToolsInOrder(), "one row per TDrawState, in its order");

} // namespace

const TTool& ToolOf(TDrawState State)
{
  const auto i = size_t(State);
  return i < std::size(Tools) ? Tools[i] : Tools[0];
}
