/*
 * The base of the catalogue pages. Its Build methods, called by each page's constructor, make the
 * article list with its column header, the preview box, the orientation group and the legend. A
 * delegate draws every row through lbArtikelDrawItem, using five icons from one shared image. List
 * items carry pointers to catalogue articles that they do not own. Selecting a row repaints the
 * preview and sets the orientation from the article's Quer, and an orientation click writes Quer
 * back into the article, which BtnOKClick later copies. A filter on the list's viewport drives the
 * feature tool tip.
 */
#include "newdoc/ui/QuirasoftDateiNeuForm.h"

#include "core/ColorList.h"
#include "core/ui/CommandWrapper.h"
#include "newdoc/QuirasoftArtikel.h"
#include "newdoc/ui/QuiraSoftDateiNeu.h"
#include "platform/CanvasTypes.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int ItemHeight = 20;
// Left edges of the columns after Ref: size, sheets, printer, corner, colour,
// feature.
constexpr int ColSize = 50, ColBlatt = 150, ColDrucker = 200, ColEcke = 280, ColFarbe = 330, ColText = 380;
const QColor Grey(0x80, 0x80, 0x80);
const QColor SelectedBrush(0xF9, 0xE6, 0xCA); // $CAE6F9

const int ArtikelRole = Qt::UserRole + 1;

// Each row is painted by the form by row index; save and restore keep pen, brush and font changes
// from leaking into the next row.
class TArtikelDelegate : public QStyledItemDelegate
{
public:
  TArtikelDelegate(TQuirasoftDateiNeuForm* Form) : QStyledItemDelegate(Form), FForm(Form) {}
  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    RunCommand([&] {
      P->save();
      FForm->lbArtikelDrawItem(*P, Index.row(), Option.rect, Option.state & QStyle::State_Selected);
      P->restore();
    });
  }
  // A fixed height of 20 fits the 16 px icons drawn 2 px below the row top; uniform item sizes let
  // the list rely on it.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {100, ItemHeight}; }

private:
  TQuirasoftDateiNeuForm* FForm;
};

// A paint box: its painting goes to the page.
class TPaintBox : public QWidget
{
public:
  TPaintBox(QWidget* Parent, std::function<void(QPainter&)> Paint) : QWidget(Parent), FPaint(std::move(Paint))
  {}

protected:
  void paintEvent(QPaintEvent*) override
  {
    RunCommand([&] {
      QPainter p(this);
      FPaint(p);
    });
  }

private:
  std::function<void(QPainter&)> FPaint;
};

// Five 16 px cells side by side in an 80 by 16 image: 0 to 2 are the printer letters, 3 a square
// corner and 4 a rounded one, matching the Icon index of DrawIcon.
QImage MakeIcons()
{
  QImage img(80, 16, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < 5; ++i) {
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(i * 16 + 0.5, 0.5, 15, 15));
  }
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(12);
  f.setBold(true);
  p.setFont(f);
  const struct
  {
    const char* Letter;
    QColor Color;
  } letters[] = {
    {"I", QColor(0x00, 0x99, 0x00)}, {"L", QColor(0x00, 0x00, 0xE0)}, {"C", QColor(0xE0, 0x00, 0x00)}};
  for (int i = 0; i < 3; ++i) {
    p.setPen(letters[i].Color);
    p.drawText(QRect(i * 16, 0, 16, 16), Qt::AlignCenter, QLatin1String(letters[i].Letter));
  }
  p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  // a square corner and a rounded one (top left of a label)
  p.drawPolyline(QPolygonF({QPointF(48 + 4, 13), QPointF(48 + 4, 4), QPointF(48 + 13, 4)}));
  QPainterPath round;
  round.moveTo(64 + 4, 13);
  round.lineTo(64 + 4, 10);
  // The quadratic curve bends around the corner point (68,4) from the left edge to the top edge.
  round.quadTo(64 + 4, 4, 64 + 10, 4);
  round.lineTo(64 + 13, 4);
  p.drawPath(round);
  return img;
}

QLabel* HeaderLabel(QWidget* Parent, const char* Name, const char* Text, int X)
{
  auto* l = new QLabel(QString::fromUtf8(Text), Parent);
  l->setObjectName(QLatin1String(Name));
  l->move(X, 3);
  return l;
}

void DrawIcon(QPainter& P, int Icon, int X, int Y)
{
  // Icon i is the source rectangle starting at x 16 * i; icon 3 starts at 48.
  P.drawImage(QPoint(X, Y), TQuirasoftDateiNeuForm::Icons(), QRect(16 * Icon, 0, 16, 16));
}

} // namespace

TQuirasoftDateiNeuForm::TQuirasoftDateiNeuForm(QWidget* Parent) : TLocalizerForm(Parent)
{
  // a page inside the dialog, not a window of its own
  setWindowFlags(Qt::Widget);
  setAutoFillBackground(true);
  img = new QLabel(this);
  img->setObjectName(QStringLiteral("img"));
  img->setPixmap(QPixmap::fromImage(Icons()));
  img->hide();
}

const QImage& TQuirasoftDateiNeuForm::Icons()
{
  // Built once, on the first call, and shared by every page.
  static const QImage icons = MakeIcons();
  return icons;
}

// An empty, unparseable or negative value gives white; otherwise only the low 24 bits of the value
// are used.
QColor TQuirasoftDateiNeuForm::ArtikelColor(const QString& Farbe)
{
  int32_t c = 0;
  if (Farbe.isEmpty() || !StringToColorValue(Farbe, c) || c < 0)
    return Qt::white;
  return ToQColor(TColor(c) & 0xFFFFFF);
}

void TQuirasoftDateiNeuForm::BuildArtikelList(const QRect& Frame, const char* FrameName,
                                              const char* HeaderName)
{
  ListPanel = new QFrame(this);
  ListPanel->setObjectName(QLatin1String(FrameName));
  ListPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ListPanel->setLineWidth(1);
  ListPanel->setGeometry(Frame);
  // The list fills the panel inside its 1 px frame: a 21 px header at the top and the list below
  // it. A 537 by 189 frame gives 535 by 187 inside and a list 166 tall.
  const QRect in = ListPanel->contentsRect();
  HeaderPanel = new QFrame(ListPanel);
  HeaderPanel->setObjectName(QLatin1String(HeaderName));
  HeaderPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  HeaderPanel->setGeometry(in.left(), in.top(), in.width(), 21);
  // The label positions sit just right of ColSize and the other column edges; if a column moves,
  // its label has to move with it.
  lblRef = HeaderLabel(HeaderPanel, "lblRef", "Ref", 4);
  Label2 = HeaderLabel(HeaderPanel, "Label2", "Größe", 53);
  Label3 = HeaderLabel(HeaderPanel, "Label3", "Blatt", 152);
  Label4 = HeaderLabel(HeaderPanel, "Label4", "Drucker", 212);
  Label5 = HeaderLabel(HeaderPanel, "Label5", "Ecke", 282);
  Label6 = HeaderLabel(HeaderPanel, "Label6", "Farbe", 332);
  Label7 = HeaderLabel(HeaderPanel, "Label7", "Besonderheit", 382);
  lbArtikel = new QListWidget(ListPanel);
  lbArtikel->setObjectName(QStringLiteral("lbArtikel"));
  lbArtikel->setFrameShape(QFrame::NoFrame);
  lbArtikel->setGeometry(in.left(), in.top() + 21, in.width(), in.height() - 21);
  lbArtikel->setUniformItemSizes(true);
  lbArtikel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lbArtikel->setSelectionMode(QAbstractItemView::SingleSelection);
  lbArtikel->setItemDelegate(new TArtikelDelegate(this));
  // The feature hint follows the mouse over the rows.
  lbArtikel->viewport()->setMouseTracking(true);
  // Mouse and tool tip events arrive at the viewport, not the list, so the filter goes there.
  lbArtikel->viewport()->installEventFilter(this);
  connect(lbArtikel, &QListWidget::currentRowChanged, this,
          [this] { RunCommand([&] { lbArtikelClick(); }); });
  connect(lbArtikel, &QListWidget::itemDoubleClicked, this,
          [this] { RunCommand([&] { lbArtikelDblClick(); }); });
}

void TQuirasoftDateiNeuForm::BuildPreview(const QRect& Frame, const char* FrameName, bool White)
{
  PreviewPanel = new QFrame(this);
  PreviewPanel->setObjectName(QLatin1String(FrameName));
  PreviewPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PreviewPanel->setLineWidth(2);
  PreviewPanel->setGeometry(Frame);
  if (White) {
    PreviewPanel->setAutoFillBackground(true);
    QPalette pal = PreviewPanel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    PreviewPanel->setPalette(pal);
  }
  pb = new TPaintBox(PreviewPanel, [this](QPainter& P) { pbPaint(P); });
  pb->setObjectName(QStringLiteral("pb"));
  // The paint box is inset 2 px to sit inside the panel's 2 px frame.
  pb->setGeometry(2, 2, Frame.width() - 4, Frame.height() - 4);
}

void TQuirasoftDateiNeuForm::BuildAusrichtung(const QRect& Rect)
{
  rgAusrichtung = new QGroupBox(QStringLiteral("Ausrichtung"), this);
  rgAusrichtung->setObjectName(QStringLiteral("rgAusrichtung"));
  rgAusrichtung->setGeometry(Rect);
  rbHochformat = new QRadioButton(QStringLiteral("Hochformat"), rgAusrichtung);
  rbHochformat->setObjectName(QStringLiteral("rbHochformat"));
  rbHochformat->setGeometry(10, 22, Rect.width() - 20, 20);
  rbQuerformat = new QRadioButton(QStringLiteral("Querformat"), rgAusrichtung);
  rbQuerformat->setObjectName(QStringLiteral("rbQuerformat"));
  rbQuerformat->setGeometry(10, 46, Rect.width() - 20, 20);
  FAusrichtung = new QButtonGroup(this);
  FAusrichtung->addButton(rbHochformat, 0);
  FAusrichtung->addButton(rbQuerformat, 1);
  // A button is checked from the start, so AusrichtungIndex gives 0 or 1 and not -1. idClicked
  // fires only on user clicks, so SetAusrichtungIndex never writes back into the article.
  rbHochformat->setChecked(true);
  connect(FAusrichtung, &QButtonGroup::idClicked, this,
          [this] { RunCommand([&] { rgAusrichtungClick(); }); });
}

void TQuirasoftDateiNeuForm::BuildLegende(const QRect& Rect)
{
  pbLegende = new TPaintBox(this, [this](QPainter& P) { pbLegendePaint(P); });
  pbLegende->setObjectName(QStringLiteral("pbLegende"));
  pbLegende->setGeometry(Rect);
}

int TQuirasoftDateiNeuForm::AusrichtungIndex() const { return FAusrichtung->checkedId(); }

void TQuirasoftDateiNeuForm::SetAusrichtungIndex(int Index)
{
  (Index == 1 ? rbQuerformat : rbHochformat)->setChecked(true);
}

// Null for a row out of range, including -1.
TQuirasoftArtikel* TQuirasoftDateiNeuForm::ArtikelOfRow(int Row) const
{
  const QListWidgetItem* item = lbArtikel->item(Row);
  return item ? static_cast<TQuirasoftArtikel*>(item->data(ArtikelRole).value<void*>()) : nullptr;
}

// Null on an empty list or when no row is current.
TQuirasoftArtikel* TQuirasoftDateiNeuForm::GetArtikel() const
{
  if (lbArtikel->count() == 0)
    return nullptr;
  return ArtikelOfRow(lbArtikel->currentRow());
}

void TQuirasoftDateiNeuForm::AddArtikelItem(TQuirasoftArtikel* Artikel)
{
  // The item text is the number, but rows are drawn by the delegate; the article pointer is what
  // the form reads back.
  auto* item = new QListWidgetItem(Artikel->Nummer, lbArtikel);
  item->setData(ArtikelRole, QVariant::fromValue(static_cast<void*>(Artikel)));
}

void TQuirasoftDateiNeuForm::lbArtikelDrawItem(QPainter& P, int Index, const QRect& Rect, bool Selected)
{
  P.setFont(font());
  P.fillRect(Rect, Selected ? SelectedBrush : QColor(Qt::white));
  const TQuirasoftArtikel* A = Index >= 0 && Index < lbArtikel->count() ? ArtikelOfRow(Index) : nullptr;
  if (!A)
    return;
  const int L = Rect.left(), top = Rect.top();
  auto text = [&](int From, int To, const QString& T, int Align) {
    P.setPen(Qt::black);
    P.drawText(QRect(L + From + 3, top, To - From - 6, Rect.height()),
               Align | Qt::AlignVCenter | Qt::TextSingleLine, T);
  };
  auto rule = [&](int X) {
    P.setPen(Grey);
    P.drawLine(L + X, top, L + X, Rect.bottom());
  };
  text(0, ColSize, A->Nummer, Qt::AlignLeft);
  rule(ColSize);
  text(ColSize, ColBlatt, A->GetSizeText(), Qt::AlignLeft);
  rule(ColBlatt);
  if (A->Blattzahl > 0)
    text(ColBlatt, ColDrucker, QString::number(A->Blattzahl), Qt::AlignRight);
  rule(ColDrucker);
  // Icons start 13 px into the printer column, and each one present moves the next 20 px right, so
  // "IC" puts inkjet at 213 and copier at 233 when the row starts at 0.
  int x = L + ColDrucker + 13;
  const int y = top + 2;
  if (A->Druckeignung.contains(QLatin1Char('I'))) {
    DrawIcon(P, 0, x, y);
    x += 20;
  }
  if (A->Druckeignung.contains(QLatin1Char('L'))) {
    DrawIcon(P, 1, x, y);
    x += 20;
  }
  if (A->Druckeignung.contains(QLatin1Char('C')))
    DrawIcon(P, 2, x, y);
  rule(ColEcke);
  // Centres a 16 px icon between the column's inner edges: for a row at 0, (283 + 311) / 2 gives
  // 297.
  x = (L + ColEcke + 3 + L + ColFarbe - 3 - 16) / 2;
  if (A->Ecke.contains(QLatin1Char('E'))) {
    DrawIcon(P, 3, x, y);
    x += 20;
  }
  if (A->Ecke.contains(QLatin1Char('R')))
    DrawIcon(P, 4, x, y);
  rule(ColFarbe);
  // The colour swatch is centred the same way: (333 + 361) / 2 gives 347.
  x = (L + ColFarbe + 3 + L + ColText - 3 - 16) / 2;
  P.setPen(Grey);
  P.setBrush(ArtikelColor(A->Farbe));
  P.drawRect(x, y, 15, 15);
  rule(ColText);
  P.setBrush(Qt::NoBrush);
  P.setPen(Qt::black);
  // A feature longer than the column ends in an ellipsis; the mouse over it
  // shows all of it (lbArtikelMouseMove).
  const QRect feature(L + ColText + 3, top, Rect.right() + 1 - (L + ColText) - 6, Rect.height());
  if (!A->Besonderheit.isEmpty())
    P.drawText(feature, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               P.fontMetrics().elidedText(A->Besonderheit, Qt::ElideRight, feature.width()));
}

// The orientation box shows the chosen article's Quer and is disabled when no article is chosen.
void TQuirasoftDateiNeuForm::lbArtikelClick()
{
  pb->update();
  if (TQuirasoftArtikel* A = GetArtikel()) {
    rgAusrichtung->setEnabled(true);
    SetAusrichtungIndex(A->Quer ? 1 : 0);
  } else {
    rgAusrichtung->setEnabled(false);
  }
}

void TQuirasoftDateiNeuForm::lbArtikelDblClick()
{
  if (DateiNeu)
    DateiNeu->CloseDialog();
}

void TQuirasoftDateiNeuForm::rgAusrichtungClick()
{
  // The choice is stored in the catalogue article itself, so it reaches BtnOKClick through A->Quer
  // and stays with that article while the catalogue lives.
  if (TQuirasoftArtikel* A = GetArtikel())
    A->Quer = AusrichtungIndex() == 1;
}

void TQuirasoftDateiNeuForm::pbPaint(QPainter& P)
{
  const QRect client = pb->rect();
  TQuirasoftArtikel* A = lbArtikel->currentRow() >= 0 ? GetArtikel() : nullptr;
  if (!A) {
    P.fillRect(client, palette().color(QPalette::Button));
    return;
  }
  P.fillRect(client, Qt::white);
  // Drawn in the screen's own pixels: an enlarged thumbnail would show its
  // thin grey lines blurred and of uneven width at a scale of 1.5 or 2.
  const qreal ratio = P.device() ? std::max<qreal>(1, P.device()->devicePixelRatio()) : 1;
  const int w = client.width() - 20, h = client.height() - 20;
  // A 145 by 189 frame gives a 141 by 185 box and a 121 by 165 thumbnail area; at a ratio of 1.5
  // that is 182 by 248 device pixels.
  const int pw = int(std::ceil(w * ratio)), ph = int(std::ceil(h * ratio));
  // The thumbnail is remade only when it is missing or its pixel size differs, for example after a
  // move to a screen with another ratio.
  if (!A->Thumbnail || A->Thumbnail.Image().size() != QSize(pw, ph))
    A->CreateThumbnail(pw, ph);
  if (A->Thumbnail) {
    QImage thumbnail = A->Thumbnail.Image();
    // With its ratio set, the image is drawn at its logical size, leaving a 10 px margin around
    // it.
    thumbnail.setDevicePixelRatio(ratio);
    P.drawImage(QPointF(10, 10), thumbnail);
  }
}

void TQuirasoftDateiNeuForm::pbLegendePaint(QPainter& P)
{
  // Texts come from GetTemplateText under these keys, one row every 20 px beside icons 0 to 2.
  static const char* const keys[] = {"ID_Inkjet", "ID_Laser", "ID_Kopierer"};
  P.setFont(font());
  P.setPen(palette().color(QPalette::WindowText));
  for (int i = 0; i < 3; ++i) {
    DrawIcon(P, i, 0, 20 * i);
    P.drawText(QRect(20, 20 * i + 2, pbLegende->width() - 20, 16),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, GetTemplateText(QLatin1String(keys[i])));
  }
}

void TQuirasoftDateiNeuForm::lbArtikelMouseMove(int X, int Y)
{
  const QModelIndex at = lbArtikel->indexAt(QPoint(X, Y));
  const int row = at.isValid() ? at.row() : -1;
  // Left of the feature column the hint is hidden on every move, but HintIndex is left as it is.
  if (X < ColText) {
    QToolTip::hideText();
    return;
  }
  // The tool tip is changed only when the mouse enters another row, so it does not flicker while
  // moving inside one.
  if (row == HintIndex)
    return;
  HintIndex = row;
  QToolTip::hideText();
  const TQuirasoftArtikel* A = row >= 0 ? ArtikelOfRow(row) : nullptr;
  lbArtikel->setToolTip(A ? A->Besonderheit : QString());
  // At exactly ColText the tip is set but not shown until the mouse moves right of it.
  if (X > ColText && !lbArtikel->toolTip().isEmpty())
    QToolTip::showText(lbArtikel->viewport()->mapToGlobal(QPoint(X, Y)), lbArtikel->toolTip(),
                       lbArtikel->viewport());
}

bool TQuirasoftDateiNeuForm::eventFilter(QObject* Watched, QEvent* Event)
{
  // Pages that never call BuildArtikelList have no lbArtikel, hence the null check.
  if (lbArtikel && Watched == lbArtikel->viewport()) {
    if (Event->type() == QEvent::MouseMove) {
      const QPoint p = static_cast<QMouseEvent*>(Event)->position().toPoint();
      RunCommand([&] { lbArtikelMouseMove(p.x(), p.y()); });
    } else if (Event->type() == QEvent::ToolTip) {
      // The feature hint belongs to the feature column only; there the
      // list's own tool tip (its rows have none) would hide it again.
      const auto* help = static_cast<QHelpEvent*>(Event);
      if (help->pos().x() < ColText || lbArtikel->toolTip().isEmpty())
        QToolTip::hideText();
      else
        QToolTip::showText(help->globalPos(), lbArtikel->toolTip(), lbArtikel->viewport());
      // The tool tip event is consumed so the list's own handling does not hide or replace the
      // hint.
      return true;
    }
  }
  return TLocalizerForm::eventFilter(Watched, Event);
}

// Key presses go straight to QWidget's handler, past any keyPressEvent of the classes in between.
void TQuirasoftDateiNeuForm::keyPressEvent(QKeyEvent* Event) { QWidget::keyPressEvent(Event); }
