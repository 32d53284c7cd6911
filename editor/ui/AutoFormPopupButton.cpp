/*
 * Draws each auto shape once into a shared sheet image, shows that sheet in a flyout beside its
 * button, follows the cell under the pointer and hands the result back to the button. A click on
 * the button calls DropDown, which shows the flyout. Pointer presses and moves hot-track a cell. A
 * release inside the flyout closes it with that cell's index, and Cancel closes it with -999.
 * ClosePopup turns the index into a shape name, or a cancel, through the button's callbacks.
 */
#include "editor/ui/AutoFormPopupButton.h"

#include "autoshapes/AutoShapeClassNames.h"
#include "autoshapes/AutoShapeFactory.h"
#include "core/FillData.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/Frame3D.h"
#include "platform/CanvasPainter.h"
#include "platform/Services.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int SheetWidth = TAutoFormPopupForm::Columns * TAutoFormPopupForm::CellWidth;
constexpr int SheetHeight = TAutoFormPopupForm::Rows * TAutoFormPopupForm::CellHeight;

// Each shape is centred in its cell and sized 16 by 15, its cell less 7 pixels. For example, index
// 10 lands at column 2, row 1, so the cell starts at x 46, y 22. Only the first 72 names get a
// cell, even when there are more.
QImage RenderSheet()
{
  platform::ImageCanvas c(SheetWidth, SheetHeight);
  // Drawn on a key colour that becomes transparent.
  const TColor key = RGB(255, 0, 255);
  c.GetBrush() = platform::Brush{key, platform::BrushStyle::Solid};
  c.FillRect(TRect(0, 0, SheetWidth, SheetHeight));
  const QStringList registered = AutoShapeFactory().Names();
  const QStringList& names = AutoShapeClassNames();
  TFillData fill;
  fill.SetFillKind(fkSolid);
  fill.SetColor(RGB(160, 200, 240));
  for (int i = 0; i < names.size() && i < TAutoFormPopupForm::Columns * TAutoFormPopupForm::Rows; ++i) {
    const int x = (i % TAutoFormPopupForm::Columns) * TAutoFormPopupForm::CellWidth;
    const int y = (i / TAutoFormPopupForm::Columns) * TAutoFormPopupForm::CellHeight;
    // The factory's own list is matched without regard to case. A name it lacks gets the
    // placeholder frame instead of a drawing.
    if (registered.contains(names[i], Qt::CaseInsensitive)) {
      auto shape = AutoShapeFactory().CreateShape(names[i]);
      shape->SetFlatness(TFloatKontur::ScreenFlatness);
      shape->SetCenterX(x + TAutoFormPopupForm::CellWidth / 2);
      shape->SetCenterY(y + TAutoFormPopupForm::CellHeight / 2);
      shape->SetWidth(TAutoFormPopupForm::CellWidth - 7);
      shape->SetHeight(TAutoFormPopupForm::CellHeight - 7);
      shape->SetAngle(0);
      c.GetPen() = platform::Pen{clBlack, 1, platform::PenStyle::Solid};
      shape->Paint(c, fill);
    } else {
      // Not available: a dotted grey frame.
      c.GetPen() = platform::Pen{clGray, 1, platform::PenStyle::Dot};
      c.GetBrush() = platform::Brush{clWhite, platform::BrushStyle::Clear};
      c.Rectangle(x + 4, y + 4, x + TAutoFormPopupForm::CellWidth - 4,
                  y + TAutoFormPopupForm::CellHeight - 4);
    }
  }
  // Converting to ARGB32 lets each scan line be read as QRgb. Every pixel whose colour matches the
  // key, alpha ignored, is set to 0, which makes it fully transparent.
  QImage img = c.Snapshot().convertToFormat(QImage::Format_ARGB32);
  for (int yy = 0; yy < img.height(); ++yy) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(yy));
    for (int xx = 0; xx < img.width(); ++xx)
      if ((row[xx] & 0xFFFFFF) == 0xFF00FF)
        row[xx] = 0;
  }
  return img;
}

} // namespace

QImage AutoFormSheet()
{
  // The sheet is rendered on the first call only. Later calls return the same image.
  static const QImage sheet = RenderSheet();
  return sheet;
}

TAutoFormPopupForm::TAutoFormPopupForm(TAutoFormPopupButton* Owner) : TOwnedPopup(Owner), FButton(Owner)
{
  setObjectName(QStringLiteral("AutoFormPopupForm"));
  // Four extra pixels leave a 2-pixel border on each side for the two Frame3D rings; the sheet is
  // drawn at (2,2).
  setFixedSize(SheetWidth + 4, SheetHeight + 4);
}

void TAutoFormPopupForm::ShowAtButton()
{
  if (FSheet.isNull())
    FSheet = AutoFormSheet();
  // -999 marks "no cell", so no highlight shows until the pointer moves.
  FIndex = -999;
  FHotRect = QRect();
  const QRect owner(FButton->mapToGlobal(QPoint(0, 0)), FButton->size());
  ShowAt(PlaceBesideOwner(owner, size(), platform::Screen().ScreenSize()));
  update();
}

int TAutoFormPopupForm::CellAt(const QPoint& P, const QSize& Client, QRect* CellRect)
{
  // Points within 3 pixels of the edge hit no cell. Inside, the 2-pixel border is subtracted
  // first. For example, (50,30) gives column 48/23 = 2 and row 28/22 = 1, so the index is 10 and
  // the cell rectangle is (48,24,23,22).
  const QRect inner = QRect(QPoint(0, 0), Client).adjusted(3, 3, -3, -3);
  if (!inner.contains(P)) {
    if (CellRect)
      *CellRect = QRect();
    return -999;
  }
  const int col = (P.x() - 2) / CellWidth, row = (P.y() - 2) / CellHeight;
  if (CellRect)
    *CellRect = QRect(col * CellWidth + 2, row * CellHeight + 2, CellWidth, CellHeight);
  return col + row * Columns;
}

void TAutoFormPopupForm::HotTrack(const QPoint& P, bool Sunken)
{
  FIndex = CellAt(P, size(), &FHotRect);
  FSunken = Sunken;
  update();
}

void TAutoFormPopupForm::Cancel() { FButton->ClosePopup(-999); }

void TAutoFormPopupForm::mousePressEvent(QMouseEvent* Event)
{
  if (HandledOutside(Event))
    return;
  // The cell is drawn sunken while the left button is held.
  RunCommand([&] { HotTrack(Event->position().toPoint(), Event->buttons() & Qt::LeftButton); });
}

void TAutoFormPopupForm::mouseMoveEvent(QMouseEvent* Event)
{
  RunCommand([&] { HotTrack(Event->position().toPoint(), Event->buttons() & Qt::LeftButton); });
}

void TAutoFormPopupForm::mouseReleaseEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    const QPoint p = Event->position().toPoint();
    // Released outside: the flyout stays open.
    if (!rect().contains(p))
      return;
    // A release near the border yields -999, and ClosePopup treats that as a cancel. A placeholder
    // cell still reports its name.
    HotTrack(p, false);
    FButton->ClosePopup(FIndex);
  });
}

void TAutoFormPopupForm::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    p.fillRect(rect(), SysColor::BtnFace());
    QRect r = rect();
    Frame3D(p, r, SysColor::BtnFace(), SysColor::WindowFrame());
    Frame3D(p, r, SysColor::BtnHighlight(), SysColor::BtnShadow());
    p.drawImage(2, 2, FSheet);
    if (!FHotRect.isEmpty()) {
      const QRect h = FHotRect.adjusted(0, 0, -1, -1);
      if (FSunken)
        DrawSunken(p, h);
      else
        DrawRaised(p, h);
    }
  });
}

// ---------------------------------------------------------------------------

TAutoFormPopupButton::TAutoFormPopupButton(QWidget* Parent) : TSpeedButton(Parent)
{
  FPopup = new TAutoFormPopupForm(this);
  connect(this, &QAbstractButton::clicked, this, [this] { RunCommand([&] { DropDown(); }); });
}

void TAutoFormPopupButton::DropDown()
{
  // FOpen is set before showing, because ClosePopup ignores any close while FOpen is false.
  FOpen = true;
  SetShowHint(false);
  FPopup->ShowAtButton();
}

void TAutoFormPopupButton::ClosePopup(int Index)
{
  // Only the first close after a drop-down reaches the callbacks.
  if (!FOpen)
    return;
  FOpen = false;
  FPopup->hide();
  SetShowHint(true);
  const QStringList& names = AutoShapeClassNames();
  // Any index outside the name list cancels, not only -999.
  if (Index == -999 || Index < 0 || Index >= names.size()) {
    if (OnCancelSelect)
      OnCancelSelect(this);
  } else if (OnAutoFormSelect) {
    OnAutoFormSelect(this, names[Index]);
  }
}
