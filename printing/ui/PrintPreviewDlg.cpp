/*
 * Shows preview pages stored as picture files, one at a time, in a white box inside a scroll area,
 * with a toolbar for paging and zooming. The box's size is the zoom. Free zooms set it directly,
 * while the three fits recompute it from the scroll area's size on each resize until a free zoom
 * is chosen. Page Up and Page Down page through the files even while the scroll area has the
 * focus. ShowPrintPreview runs the window modally over a list of files, and the first page appears
 * fitted whole on the first show.
 */
#include "printing/ui/PrintPreviewDlg.h"

#include "core/MathUtils.h"
#include "core/Numerics.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/SpeedButton.h"
#include "platform/CanvasPicture.h"
#include "printing/ui/FormBuild.h"
#include "printing/ui/PaintBox.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

enum Glyph { gPrevious, gNext, gHeight, gWidth, gPage, gOut, gIn, gOne };

// The toolbar's pictures, 16 x 16.
QImage ToolGlyph(Glyph G)
{
  // Drawn at run time; transparent outside the ink.
  QImage Img(16, 16, QImage::Format_ARGB32);
  Img.fill(Qt::transparent);
  QPainter P(&Img);
  P.setRenderHint(QPainter::Antialiasing);
  const QColor Ink(0x20, 0x20, 0x20);
  P.setPen(QPen(Ink, 1));
  auto Page = [&] {
    P.setBrush(Qt::white);
    // Coordinates on half pixels put the 1-pixel antialiased lines on pixel centres, so they stay
    // sharp.
    P.drawRect(QRectF(3.5, 1.5, 9, 13));
  };
  auto Lens = [&](bool Plus) {
    P.setBrush(Qt::white);
    P.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    P.setPen(QPen(Ink, 2.2, Qt::SolidLine, Qt::RoundCap));
    P.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    P.setPen(QPen(Ink, 1.2));
    P.drawLine(QPointF(4, 6), QPointF(8, 6));
    // The horizontal stroke alone is the minus for zoom out; the vertical one makes it a plus.
    if (Plus)
      P.drawLine(QPointF(6, 4), QPointF(6, 8));
  };
  switch (G) {
  case gPrevious:
  case gNext: {
    P.setPen(Qt::NoPen);
    P.setBrush(Ink);
    QPolygonF T;
    if (G == gPrevious)
      T << QPointF(4, 8) << QPointF(11, 2.5) << QPointF(11, 13.5);
    else
      T << QPointF(12, 8) << QPointF(5, 2.5) << QPointF(5, 13.5);
    P.drawPolygon(T);
    break;
  }
  case gHeight:
    Page();
    P.drawLine(QPointF(8, 3.5), QPointF(8, 12.5));
    P.drawLine(QPointF(6, 5.5), QPointF(8, 3.5));
    P.drawLine(QPointF(10, 5.5), QPointF(8, 3.5));
    P.drawLine(QPointF(6, 10.5), QPointF(8, 12.5));
    P.drawLine(QPointF(10, 10.5), QPointF(8, 12.5));
    break;
  case gWidth:
    P.setBrush(Qt::white);
    P.drawRect(QRectF(1.5, 3.5, 13, 9));
    P.drawLine(QPointF(3.5, 8), QPointF(12.5, 8));
    P.drawLine(QPointF(5.5, 6), QPointF(3.5, 8));
    P.drawLine(QPointF(5.5, 10), QPointF(3.5, 8));
    P.drawLine(QPointF(10.5, 6), QPointF(12.5, 8));
    P.drawLine(QPointF(10.5, 10), QPointF(12.5, 8));
    break;
  case gPage:
    Page();
    P.drawLine(QPointF(5.5, 5), QPointF(10.5, 5));
    P.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    P.drawLine(QPointF(5.5, 11), QPointF(9, 11));
    break;
  case gOut: Lens(false); break;
  case gIn: Lens(true); break;
  case gOne: {
    QFont F(QStringLiteral("Sans Serif"));
    F.setPixelSize(9);
    F.setBold(true);
    P.setFont(F);
    P.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("1:1"));
    break;
  }
  }
  return Img;
}

} // namespace

TPrintPreviewDlg::TPrintPreviewDlg(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("PrintPreviewDlg"));
  setWindowTitle(QStringLiteral("Druckvorschau"));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  QFont F = font();
  AssignStatusFont(F);
  setFont(F);

  panToolbar = new QWidget(this);
  panToolbar->setObjectName(QStringLiteral("panToolbar"));
  panToolbar->setFixedHeight(32);
  auto* Bar = new QHBoxLayout(panToolbar);
  Bar->setContentsMargins(4, 3, 4, 3);
  Bar->setSpacing(2);
  // Flat, fixed-size buttons with a drawn glyph and a tooltip, added to the bar in call order.
  auto Tool = [&](const char* Name, Glyph G, const char* Hint) {
    auto* B = new TSpeedButton(panToolbar);
    B->setObjectName(QString::fromLatin1(Name));
    B->SetGlyph(ToolGlyph(G));
    B->SetFlat(true);
    B->setFixedSize(26, 26);
    B->setToolTip(QString::fromUtf8(Hint));
    Bar->addWidget(B);
    return B;
  };
  BtnPrevious = Tool("BtnPrevious", gPrevious, "vorherige Seite");
  BtnNext = Tool("BtnNext", gNext, "nächste Seite");
  lblSeitenzahl = new QLabel(panToolbar);
  lblSeitenzahl->setObjectName(QStringLiteral("lblSeitenzahl"));
  lblSeitenzahl->setMinimumWidth(56);
  lblSeitenzahl->setAlignment(Qt::AlignCenter);
  Bar->addWidget(lblSeitenzahl);
  Bar->addSpacing(8);
  BtnZoomHoehe = Tool("BtnZoomHoehe", gHeight, "Zoom auf Höhe");
  BtnZoomBreite = Tool("BtnZoomBreite", gWidth, "Zoom auf Breite");
  BtnZoomGanzeSeite = Tool("BtnZoomGanzeSeite", gPage, "Ganze Vorlage");
  BtnZoomOut = Tool("BtnZoomOut", gOut, "Ansicht verkleinern");
  BtnZoomIn = Tool("BtnZoomIn", gIn, "Ansicht vergrößern");
  Btn1zu1 = Tool("Btn1zu1", gOne, "Ansicht 1:1");
  Bar->addStretch();
  BtnSchliessen = new QPushButton(QStringLiteral("Schließen"), panToolbar);
  BtnSchliessen->setObjectName(QStringLiteral("BtnSchliessen"));
  BtnSchliessen->setAutoDefault(false);
  Bar->addWidget(BtnSchliessen);

  sb = new QScrollArea(this);
  sb->setObjectName(QStringLiteral("sb"));
  // The area keeps the size SetImageSize gives it, so a zoomed page scrolls instead of being
  // squeezed.
  sb->setWidgetResizable(false);
  sb->setBackgroundRole(QPalette::Dark);
  auto* Area = new QWidget;
  Area->setAutoFillBackground(false);
  auto* Page = new TPaintBox(Area);
  Page->setObjectName(QStringLiteral("img"));
  Page->OnPaint = [this](QPainter& P) { PaintPage(P); };
  img = Page;
  // Leaves a 20-pixel border left of and above the page.
  img->move(20, 20);
  // An empty frame placed at the page's bottom right corner; its size extends the scroll range.
  bev = new QFrame(Area);
  bev->setObjectName(QStringLiteral("bev"));
  bev->resize(20, 20);
  sb->setWidget(Area);
  // The scroll area and its viewport can both hold the focus, so key and resize events reach
  // eventFilter from either.
  sb->installEventFilter(this);
  sb->viewport()->installEventFilter(this);

  auto* Main = new QVBoxLayout(this);
  Main->setContentsMargins(0, 0, 0, 0);
  Main->setSpacing(0);
  Main->addWidget(panToolbar);
  Main->addWidget(sb, 1);

  auto Wire = [this](QAbstractButton* B, void (TPrintPreviewDlg::*Handler)()) {
    connect(B, &QAbstractButton::clicked, this, [this, Handler] { RunCommand([&] { (this->*Handler)(); }); });
  };
  Wire(BtnPrevious, &TPrintPreviewDlg::BtnPreviousClick);
  Wire(BtnNext, &TPrintPreviewDlg::BtnNextClick);
  Wire(BtnZoomHoehe, &TPrintPreviewDlg::BtnZoomHoeheClick);
  Wire(BtnZoomBreite, &TPrintPreviewDlg::BtnZoomBreiteClick);
  Wire(BtnZoomGanzeSeite, &TPrintPreviewDlg::BtnZoomGanzeSeiteClick);
  Wire(BtnZoomOut, &TPrintPreviewDlg::BtnZoomOutClick);
  Wire(BtnZoomIn, &TPrintPreviewDlg::BtnZoomInClick);
  Wire(Btn1zu1, &TPrintPreviewDlg::Btn1zu1Click);
  connect(BtnSchliessen, &QPushButton::clicked, this, &QDialog::reject);
  Loaded();

  // A small box until the first page is shown.
  SetImageSize(20, 20);
  // The main window's place and size.
  if (const QWidget* M = VisibleMainWindow())
    setGeometry(M->geometry());
  else if (const QScreen* S = QGuiApplication::primaryScreen())
    setGeometry(
      QRect(QPoint(), QSize(800, 600)).translated(S->availableGeometry().center() - QPoint(400, 300)));
  else
    resize(800, 600);
}

TPrintPreviewDlg::~TPrintPreviewDlg() = default;

QSize TPrintPreviewDlg::ImageSize() const { return img->size(); }

void TPrintPreviewDlg::ShowPreviewPage(int Index)
{
  // Out of range does nothing, so Previous on the first page and Next on the last leave the page
  // as it is.
  if (Index < 0 || Index >= Files.size())
    return;
  PageIndex = Index;
  // A page that cannot be loaded counts as 1 by 1; its number is still shown.
  if (platform::LoadPicture(Files[Index], FPicture)) {
    const QRect R = FPicture.boundingRect();
    ImageWidth = std::max(1, R.width());
    ImageHeight = std::max(1, R.height());
  } else {
    ImageWidth = 1;
    ImageHeight = 1;
  }
  lblSeitenzahl->setText(QStringLiteral("%1/%2").arg(Index + 1).arg(Files.size()));
  // The box keeps its size; the new page is scaled into it until a zoom or fit sets the size
  // again.
  img->update();
}

void TPrintPreviewDlg::PaintPage(QPainter& P)
{
  P.fillRect(img->rect(), Qt::white);
  if (FPicture.isNull() || ImageWidth <= 0 || ImageHeight <= 0)
    return;
  P.setRenderHint(QPainter::Antialiasing);
  P.setRenderHint(QPainter::SmoothPixmapTransform);
  // Maps the picture's size onto the box: a 600 x 800 page in a 300 x 400 box is drawn at 0.5 in
  // both directions.
  P.scale(double(img->width()) / ImageWidth, double(img->height()) / ImageHeight);
  P.drawPicture(0, 0, FPicture);
}

void TPrintPreviewDlg::SetImageSize(int Width, int Height)
{
  img->resize(std::max(1, Width), std::max(1, Height));
  // The scroll range keeps a border of 20 pixels below and right of the page.
  bev->move(img->geometry().right() + 1, img->geometry().bottom() + 1);
  // Example: a page at 20,20 sized 300 x 400 ends at 319,419, so the frame sits at 320,420 and the
  // area becomes 340 x 440.
  sb->widget()->resize(bev->geometry().right() + 1, bev->geometry().bottom() + 1);
  if (ImageWidth > 0)
    Zoom = double(img->width()) / ImageWidth;
  img->update();
}

QSize TPrintPreviewDlg::ClientSize() const { return sb->maximumViewportSize(); }

void TPrintPreviewDlg::BtnZoomInClick()
{
  if (ImageWidth <= 0 || ImageHeight <= 0)
    return;
  FitMode = fmFree;
  // Ten percent larger, at most four times the picture: with a 500-pixel picture and a 1900-pixel
  // box the width becomes 2000, not 2090; the height follows the picture's proportions.
  const int W = int(std::lround(std::min(4.0 * ImageWidth, img->width() * 1.1)));
  SetImageSize(W, MulDiv(W, ImageHeight, ImageWidth));
}

void TPrintPreviewDlg::BtnZoomOutClick()
{
  if (ImageWidth <= 0 || ImageHeight <= 0)
    return;
  FitMode = fmFree;
  // Ten percent smaller, but no less than a tenth of the picture.
  const int W = int(std::lround(std::max(0.1 * ImageWidth, img->width() / 1.1)));
  SetImageSize(W, MulDiv(W, ImageHeight, ImageWidth));
}

void TPrintPreviewDlg::Btn1zu1Click()
{
  FitMode = fmFree;
  // The box takes the picture's own size, a zoom of 1.
  SetImageSize(ImageWidth, ImageHeight);
}

void TPrintPreviewDlg::BtnZoomGanzeSeiteClick()
{
  FitMode = fmPage;
  ApplyFit();
}

void TPrintPreviewDlg::BtnZoomBreiteClick()
{
  FitMode = fmWidth;
  ApplyFit();
}

void TPrintPreviewDlg::BtnZoomHoeheClick()
{
  FitMode = fmHeight;
  ApplyFit();
}

void TPrintPreviewDlg::ApplyFit()
{
  if (ImageWidth <= 0 || ImageHeight <= 0)
    return;
  const QSize C = ClientSize();
  const int Bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  switch (FitMode) {
  case fmPage: {
    // The 20-pixel border on each side counts in the fit and is taken off again, so page plus
    // border fill the client area.
    int W = ImageWidth + 40, H = ImageHeight + 40;
    FitSizeIntoBox(W, H, C.width(), C.height());
    SetImageSize(W - 40, H - 40);
    break;
  }
  case fmWidth: {
    // Leaves room for the vertical scroll bar that a page taller than the area needs: a client
    // width of 800 with a 16-pixel bar gives 744.
    const int W = std::max(1, C.width() - 40 - Bar);
    SetImageSize(W, MulDiv(W, ImageHeight, ImageWidth));
    break;
  }
  case fmHeight: {
    const int H = std::max(1, C.height() - 40 - Bar);
    SetImageSize(MulDiv(H, ImageWidth, ImageHeight), H);
    break;
  }
  // Free zoom keeps the box's size.
  default: break;
  }
}

void TPrintPreviewDlg::BtnPreviousClick() { ShowPreviewPage(PageIndex - 1); }

void TPrintPreviewDlg::BtnNextClick() { ShowPreviewPage(PageIndex + 1); }

void TPrintPreviewDlg::showEvent(QShowEvent* Event)
{
  TLocalizerForm::showEvent(Event);
  // Only on the first show; showing the window again keeps its page and zoom.
  if (!FFirstShow)
    return;
  FFirstShow = false;
  RunCommand([this] {
    ShowPreviewPage(0);
    // The page is loaded before the fit, since the fit needs the picture's size.
    BtnZoomGanzeSeiteClick();
  });
}

bool TPrintPreviewDlg::PageKey(int Key)
{
  if (Key == Qt::Key_PageUp) {
    RunCommand([this] { BtnPreviousClick(); });
    return true;
  }
  if (Key == Qt::Key_PageDown) {
    RunCommand([this] { BtnNextClick(); });
    return true;
  }
  return false;
}

void TPrintPreviewDlg::keyPressEvent(QKeyEvent* Event)
{
  if (PageKey(Event->key()))
    return;
  TLocalizerForm::keyPressEvent(Event);
}

bool TPrintPreviewDlg::eventFilter(QObject* Watched, QEvent* Event)
{
  // The window sees the page keys before the scroll box scrolls with them.
  if ((Watched == sb || Watched == sb->viewport()) && Event->type() == QEvent::KeyPress &&
      PageKey(static_cast<QKeyEvent*>(Event)->key()))
    return true;
  // Fits follow the scroll box's size.
  if (Watched == sb && Event->type() == QEvent::Resize && FitMode != fmFree)
    RunCommand([this] { ApplyFit(); });
  return TLocalizerForm::eventFilter(Watched, Event);
}

void ShowPrintPreview(const QStringList& Files, QWidget* Owner)
{
  TPrintPreviewDlg D(Owner);
  // The list is copied into the window, which runs modally until it is closed.
  D.Files = Files;
  D.exec();
}
