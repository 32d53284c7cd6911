/*
 * Sets the printer's print offset. Four arrow buttons, or the arrow keys on them, move
 * PositionData by 0.5 per press along one axis. The offset labels and the sheet drawing, with red
 * arrows for each direction that is not zero, are redrawn after every step. The sheet comes from
 * the query stored with SetActiveSheetQuery when the dialog is made, and it is always drawn
 * upright. A test print draws that sheet at the offset being edited, then puts back the printer
 * choice and scan-line setting. Only OK saves the offset; cancelling keeps the stored one.
 */
#include "printing/ui/DlgDruckPosition2.h"

#include "core/DruckPositionData.h"
#include "core/FillData.h"
#include "core/Localizer.h"
#include "core/PrinterSupport.h"
#include "core/ScaleCanvas.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/SpeedButton.h"
#include "document/Etikett.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasPrinter.h"
#include "platform/Services.h"
#include "printing/PdfFolder.h"
#include "printing/PrinterChoice.h"
#include "printing/ui/FormBuild.h"
#include "printing/ui/PaintBox.h"
#include "printing/ui/VXDruckDlg.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

// A function-local static, so it exists from its first use. SetActiveSheetQuery replaces it, and
// every dialog constructed afterwards asks it.
TActiveSheetQuery& SheetQuery()
{
  static TActiveSheetQuery Q;
  return Q;
}

// A small black triangle pointing in direction Dir (0 left, 1 right, 2 up,
// 3 down).
QImage ArrowGlyph(int Dir)
{
  QImage Img(12, 12, QImage::Format_ARGB32);
  Img.fill(Qt::transparent);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  P.setPen(Qt::NoPen);
  P.setBrush(Qt::black);
  QPolygonF T;
  switch (Dir) {
  case 0: T << QPointF(2, 6) << QPointF(9, 1) << QPointF(9, 11); break;
  case 1: T << QPointF(10, 6) << QPointF(3, 1) << QPointF(3, 11); break;
  case 2: T << QPointF(6, 2) << QPointF(1, 9) << QPointF(11, 9); break;
  // Dir 3 and any other value draw the downward triangle.
  default: T << QPointF(6, 10) << QPointF(1, 3) << QPointF(11, 3); break;
  }
  P.drawPolygon(T);
  return Img;
}

} // namespace

void SetActiveSheetQuery(TActiveSheetQuery Query) { SheetQuery() = std::move(Query); }

TDlgDruckPosition2::TDlgDruckPosition2(QWidget* Parent)
  : TLocalizerForm(Parent), Etikett(std::make_unique<TEtikett>())
{
  setObjectName(QStringLiteral("DlgDruckPosition2"));
  setWindowTitle(QStringLiteral("Druckposition"));
  QFont F = font();
  AssignStatusFont(F);
  setFont(F);
  setFixedSize(456, 300);

  pbBogen = Place(new TPaintBox(this), "pbBogen", 8, 8, 206, 284);
  // Painting is delegated to pbBogenPaint each time the box repaints.
  pbBogen->OnPaint = [this](QPainter& P) { pbBogenPaint(P); };
  auto Arrow = [this](const char* Name, int Dir, int X, int Y) {
    auto* B = Place(new TSpeedButton(this), Name, X, Y, 28, 28);
    B->SetGlyph(ArrowGlyph(Dir));
    return B;
  };
  sbUp = Arrow("sbUp", 2, 318, 14);
  sbLeft = Arrow("sbLeft", 0, 288, 44);
  sbRight = Arrow("sbRight", 1, 348, 44);
  sbDown = Arrow("sbDown", 3, 318, 74);
  // Reached with Tab and pressed with Space; an arrow key presses the
  // button of its direction.
  for (TSpeedButton* B : {sbUp, sbLeft, sbRight, sbDown}) {
    B->setFocusPolicy(Qt::StrongFocus);
    // Key presses on these buttons go to eventFilter first.
    B->installEventFilter(this);
  }
  GroupBox1 =
    Place(new QGroupBox(QStringLiteral(" waagrechte Verschiebung "), this), "GroupBox1", 226, 114, 222, 46);
  labHori = Place(new QLabel(GroupBox1), "labHori", 12, 20, 200, 18);
  GroupBox2 =
    Place(new QGroupBox(QStringLiteral(" senkrechte Verschiebung "), this), "GroupBox2", 226, 166, 222, 46);
  labVert = Place(new QLabel(GroupBox2), "labVert", 12, 20, 200, 18);
  BtnTestdruck = PlaceText<QPushButton>(this, "BtnTestdruck", "Testdruck", 226, 224, 100, 26);
  BtnOK = PlaceText<QPushButton>(this, "BtnOK", "OK", 282, 266, 80, 26);
  BtnOK->setDefault(true);
  BtnAbbrechen = PlaceText<QPushButton>(this, "BtnAbbrechen", "Abbrechen", 368, 266, 80, 26);
  BtnTestdruck->setAutoDefault(false);
  BtnAbbrechen->setAutoDefault(false);

  auto Wire = [this](QAbstractButton* B, void (TDlgDruckPosition2::*Handler)()) {
    connect(B, &QAbstractButton::clicked, this, [this, Handler] { RunCommand([&] { (this->*Handler)(); }); });
  };
  Wire(sbLeft, &TDlgDruckPosition2::sbLeftClick);
  Wire(sbRight, &TDlgDruckPosition2::sbRightClick);
  Wire(sbUp, &TDlgDruckPosition2::sbUpClick);
  Wire(sbDown, &TDlgDruckPosition2::sbDownClick);
  Wire(BtnTestdruck, &TDlgDruckPosition2::BtnTestdruckClick);
  Wire(BtnOK, &TDlgDruckPosition2::cmdOKClick);
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  Loaded();

  // If no query is stored, or it returns null, the dialog keeps its own empty sheet.
  if (SheetQuery())
    if (const TEtikett* Active = SheetQuery()())
      Etikett->Assign(*Active);
  // The sheet is shown and test-printed upright.
  Etikett->SetQuer(false);
  // Created before UpdateView, which reads the offsets from it.
  PositionData = std::make_unique<TDruckPositionData>(false);
  UpdateView();
}

TDlgDruckPosition2::~TDlgDruckPosition2() = default;

// Returns the value being edited, which is stored only when OK is pressed.
double TDlgDruckPosition2::OffsetX() const { return PositionData->OffsetX; }
double TDlgDruckPosition2::OffsetY() const { return PositionData->OffsetY; }

void TDlgDruckPosition2::UpdateView()
{
  labHori->setText(PositionData->GetOffsetXText());
  labVert->setText(PositionData->GetOffsetYText());
  pbBogen->update();
}

void TDlgDruckPosition2::pbBogenPaint(QPainter& P)
{
  {
    platform::PainterCanvas Device(&P, platform::DT_RASDISPLAY, platform::Screen().PixelsPerInchX(),
                                   platform::Screen().PixelsPerInchY());
    TScaleCanvas Canvas(&Device);
    Canvas.Reset(sdMillimetre);
    Device.GetBrush().Color = clWhite;
    // A sheet without a height is not drawn, which also avoids dividing by zero. Only the arrows
    // are drawn then.
    if (Etikett->SeitenHoehe > 0) {
      // The full page height fits the box. For example, a 297 mm page in a 284 px box gives 283 /
      // 297, about 0.95 px per mm.
      Canvas.SetZoom(float(pbBogen->height() - 1) / Etikett->SeitenHoehe);
      // A page 210 mm wide stands in the middle of the box.
      Canvas.SetPhysOffsetX((Canvas.XToDevice(210) - pbBogen->width()) / 2);
      Etikett->DrawBogen(Canvas);
    }
  }
  DrawArrows(P);
}

void TDlgDruckPosition2::DrawArrows(QPainter& P)
{
  const int cx = pbBogen->width() / 2;
  const int cy = pbBogen->height() / 2;
  P.save();
  P.setRenderHint(QPainter::Antialiasing, false);
  P.setPen(QPen(Qt::red, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  auto Arrow = [&](QRect Back, QPoint Tip, QPoint Head1, QPoint Head2) {
    P.fillRect(Back.normalized(), Qt::white);
    P.drawLine(QPoint(cx, cy), Tip);
    P.drawLine(Tip, Head1);
    P.drawLine(Tip, Head2);
  };
  const double X = PositionData->OffsetX;
  const double Y = PositionData->OffsetY;
  // At most one horizontal and one vertical arrow are drawn, each a fixed 30 px from the centre
  // whatever the offset's size. A zero offset draws none, and a positive Y points down the box.
  if (X > 0)
    Arrow(QRect(QPoint(cx - 2, cy - 8), QPoint(cx + 32, cy + 8)), QPoint(cx + 30, cy),
          QPoint(cx + 20, cy - 4), QPoint(cx + 20, cy + 4));
  else if (X < 0)
    Arrow(QRect(QPoint(cx + 2, cy - 8), QPoint(cx - 32, cy + 8)), QPoint(cx - 30, cy),
          QPoint(cx - 20, cy - 4), QPoint(cx - 20, cy + 4));
  if (Y > 0)
    Arrow(QRect(QPoint(cx - 8, cy - 2), QPoint(cx + 8, cy + 32)), QPoint(cx, cy + 30),
          QPoint(cx - 4, cy + 20), QPoint(cx + 4, cy + 20));
  else if (Y < 0)
    Arrow(QRect(QPoint(cx - 8, cy + 2), QPoint(cx + 8, cy - 32)), QPoint(cx, cy - 30),
          QPoint(cx - 4, cy - 20), QPoint(cx + 4, cy - 20));
  P.restore();
}

bool TDlgDruckPosition2::eventFilter(QObject* Watched, QEvent* Event)
{
  // Only the four direction buttons are handled here. Every other object and event goes to the
  // base class.
  if (Event->type() == QEvent::KeyPress &&
      (Watched == sbUp || Watched == sbLeft || Watched == sbRight || Watched == sbDown)) {
    TSpeedButton* B = nullptr;
    switch (static_cast<QKeyEvent*>(Event)->key()) {
    case Qt::Key_Left: B = sbLeft; break;
    case Qt::Key_Right: B = sbRight; break;
    case Qt::Key_Up: B = sbUp; break;
    case Qt::Key_Down: B = sbDown; break;
    default: break;
    }
    // For example, with focus on sbUp, pressing Left moves the focus to sbLeft and clicks it, so
    // OffsetX falls by 0.5. The key is consumed.
    if (B) {
      B->setFocus(Qt::TabFocusReason);
      B->click();
      return true;
    }
  }
  return TLocalizerForm::eventFilter(Watched, Event);
}

void TDlgDruckPosition2::sbLeftClick()
{
  // Each press moves by 0.5, and nothing here limits the value.
  PositionData->OffsetX -= 0.5;
  UpdateView();
}

void TDlgDruckPosition2::sbRightClick()
{
  PositionData->OffsetX += 0.5;
  UpdateView();
}

void TDlgDruckPosition2::sbUpClick()
{
  PositionData->OffsetY -= 0.5;
  UpdateView();
}

void TDlgDruckPosition2::sbDownClick()
{
  PositionData->OffsetY += 0.5;
  UpdateView();
}

void TDlgDruckPosition2::BtnTestdruckClick()
{
  // The printer and paper chosen for the test print are the test print's
  // alone: the document's next job prints where it would have printed,
  // which is the printer named instead when the document's was deleted.
  RefreshPrinterList();
  struct TKeepPrinter
  {
    TPrinterChoice Kept;
    ~TKeepPrinter() { Kept.Restore(); }
  } KeepPrinter;
  GetPrinterSupport().SetCustomPaperSize(Etikett->SeitenBreite, Etikett->SeitenHoehe);
  // Our own printer choice: the desktop's print dialog knows no PDF printer.
  // It sets the scan-line choice for itself; the print dialog behind keeps
  // the one it shows.
  struct TKeepScanlines
  {
    // Captured when the guard is made. It is written back on every way out, including a cancelled
    // dialog or a failed print.
    bool Value = UseScanlines;
    ~TKeepScanlines() { UseScanlines = Value; }
  } KeepScanlines;
  {
    // The inner scope closes the choice dialog before the page is printed.
    TVXDruckDlg D(this);
    if (D.exec() != QDialog::Accepted)
      return;
  }
  // The printer chosen in the dialog gets the sheet's page, or the question
  // whether to print on its own paper, as every print does.
  if (!TakeSheetPaper(Etikett->SeitenBreite, Etikett->SeitenHoehe))
    return;
  platform::PrinterDevice& P = platform::ApplicationPrinter();
  // Portrait matches the SetQuer(false) of the constructor.
  P.SetOrientation(platform::poPortrait);
  P.SetTitle(platform::ApplicationTitle());
  PreparePdfDialog(P, QString());
  P.BeginDoc();
  // No PDF file named, or a stopped queue the test print was not to wait
  // in: nothing to print.
  if (P.Aborted())
    return;
  try {
    platform::Canvas* Page = P.GetCanvas();
    if (!Page)
      throw platform::PrinterError(QStringLiteral("The printer has no page to draw on"));
    TScaleCanvas Canvas(Page);
    // The canvas is set up for the printer; the origin below then adds the edited offset.
    Canvas.Reset(sdPrinter);
    // The offset being edited, not the stored one.
    Canvas.SetOriginX(float(PositionData->OffsetX));
    Canvas.SetOriginY(float(PositionData->OffsetY));
    Etikett->DrawBogen(Canvas);
  } catch (...) {
    // Nothing half-drawn reaches the printer.
    P.Abort();
    // The error is passed on to the caller after the job has been aborted.
    throw;
  }
  P.EndDoc();
  // Runs only after a completed job. The early returns and the exception path skip it.
  KeepPdfFolder(P);
}

void TDlgDruckPosition2::cmdOKClick()
{
  // Only this path stores the offset. Cancel closes the dialog through reject without saving.
  PositionData->Save();
  accept();
}
