/*
 * Paints a row of slanted tabs hanging from a top border line, with a two-arrow scroller at the
 * right end when not every tab fits. TTabList keeps the captions and object pointers in two
 * parallel arrays and reports each change to its TZRTTabSet, which drops its cached text widths
 * and repaints. Every paint first lays the tabs out from FFirstIndex, so hit tests use the places
 * of the last paint. The scroller's position is the first visible tab: an arrow click moves it,
 * and its OnClick sets FFirstIndex.
 */
#include "core/ui/ZRTTabSet.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int ScrollerWidth = 23;
constexpr int ScrollerHeight = 13;
constexpr int HalfWidth = 12; // half of the button pair's 24 pixels

QPolygon Poly(std::initializer_list<QPoint> Points) { return QPolygon(QList<QPoint>(Points)); }

// One half of the scroller: a small raised button with an arrow.
void DrawScrollerHalf(QPainter& P, const QPalette& Pal, int X, bool Left, bool Enabled, bool Down)
{
  const QRect R(X, 0, HalfWidth, ScrollerHeight);
  P.fillRect(R, Pal.color(QPalette::Button));
  // Light top and left over dark bottom and right look raised; a pressed half swaps them to look
  // sunken.
  P.setPen(Down ? Pal.color(QPalette::Dark) : Pal.color(QPalette::Light));
  P.drawLine(R.topLeft(), R.topRight());
  P.drawLine(R.topLeft(), R.bottomLeft());
  P.setPen(Down ? Pal.color(QPalette::Light) : Pal.color(QPalette::Shadow));
  P.drawLine(R.bottomLeft(), R.bottomRight());
  P.drawLine(R.topRight(), R.bottomRight());
  // A pressed half's arrow moves one pixel right and down with the sunken frame.
  const int S = Down ? 1 : 0;
  const int CX = X + 5 + S;
  const int CY = 6 + S;
  // The point lies two pixels from the centre column CX on the side it points to; the base reaches
  // three pixels above and below CY.
  const QPolygon Arrow = Left ? Poly({{CX - 2, CY}, {CX + 1, CY - 3}, {CX + 1, CY + 3}})
                              : Poly({{CX + 2, CY}, {CX - 1, CY - 3}, {CX - 1, CY + 3}});
  if (!Enabled) {
    // Engraved, as disabled arrows look.
    P.setPen(Pal.color(QPalette::Light));
    P.setBrush(Pal.color(QPalette::Light));
    P.drawPolygon(Arrow.translated(1, 1));
  }
  const QColor C = Enabled ? Pal.color(QPalette::ButtonText) : Pal.color(QPalette::Dark);
  P.setPen(C);
  P.setBrush(C);
  P.drawPolygon(Arrow);
}

} // namespace

// --- TScroller

TScroller::TScroller(QWidget* Parent) : QWidget(Parent)
{
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(ScrollerWidth, ScrollerHeight);
}

void TScroller::SetMin(int Value)
{
  if (Value < FMax) {
    FMin = Value;
    update();
  }
}

void TScroller::SetMax(int Value)
{
  if (Value > FMin) {
    FMax = Value;
    update();
  }
}

void TScroller::SetPosition(int Value)
{
  // OnClick fires even when the bounded value is the old one.
  FPosition = qBound(FMin, Value, FMax);
  update();
  if (OnClick)
    OnClick(this);
}

void TScroller::SetRange(int Min, int Max, int Position)
{
  FMin = Min;
  // A Max below Min is raised to Min: (0, -2, 5) gives the range 0..0 and position 0.
  FMax = qMax(Min, Max);
  FPosition = qBound(FMin, Position, FMax);
  update();
}

QRect TScroller::HalfRect(int Half) { return QRect(Half * HalfWidth, 0, HalfWidth, ScrollerHeight); }

void TScroller::paintEvent(QPaintEvent*)
{
  QPainter P(this);
  P.fillRect(rect(), palette().color(QPalette::Button));
  DrawScrollerHalf(P, palette(), 0, true, HalfEnabled(0), PressedHalf() == 0);
  // The right half starts at x 11, so the halves share one pixel: 12 + 12 - 1 is the scroller's
  // 23.
  DrawScrollerHalf(P, palette(), HalfWidth - 1, false, HalfEnabled(1), PressedHalf() == 1);
}

void TScroller::mousePressEvent(QMouseEvent* Event)
{
  if (Event->button() != Qt::LeftButton)
    return;
  // x 0..11 picks the left half, anything further right the right half; a half at its limit takes
  // no press, so nothing is captured.
  const int Half = Event->position().x() < HalfWidth ? 0 : 1;
  if (!HalfEnabled(Half))
    return;
  FHalf = Half;
  FPressed = FDown = true;
  update();
}

// A quick second click comes as a double click; handling it as a press makes every click step
// once.
void TScroller::mouseDoubleClickEvent(QMouseEvent* Event) { mousePressEvent(Event); }

void TScroller::mouseMoveEvent(QMouseEvent* Event)
{
  if (!FPressed)
    return;
  const bool Inside = HalfRect(FHalf).contains(Event->position().toPoint());
  if (Inside != FDown) {
    FDown = Inside;
    update();
  }
}

void TScroller::mouseReleaseEvent(QMouseEvent* Event)
{
  if (Event->button() != Qt::LeftButton || !FPressed)
    return;
  const bool Inside = HalfRect(FHalf).contains(Event->position().toPoint());
  FPressed = FDown = false;
  update();
  // The step is taken only when the button is released over the half pressed; releasing elsewhere
  // cancels. Left subtracts Change, right adds it, and SetPosition bounds the sum.
  if (Inside)
    RunCommand([&] { SetPosition(FPosition + (FHalf == 0 ? -Change : Change)); });
}

// --- TTabList

int TTabList::Add(const QString& S, void* Object)
{
  FStrings.append(S);
  FObjects.push_back(Object);
  FOwner->TabsChanged();
  return Count() - 1;
}

void TTabList::Put(int Index, const QString& S)
{
  FStrings[Index] = S;
  FOwner->TabsChanged();
}

void TTabList::Insert(int Index, const QString& S, void* Object)
{
  // The index is clamped to 0..Count, so one past the end appends.
  Index = qBound(0, Index, Count());
  FStrings.insert(Index, S);
  FObjects.insert(FObjects.begin() + Index, Object);
  // Inserting at or before the selected tab keeps the same caption selected: tab 2 selected,
  // insert at 1, selection 3. The direct setter fires neither OnChange nor OnClick.
  if (Index <= FOwner->TabIndex())
    FOwner->SetTabIndexDirect(FOwner->TabIndex() + 1);
  FOwner->TabsChanged();
}

void TTabList::Delete(int Index)
{
  if (Index < 0 || Index >= Count())
    return;
  FStrings.removeAt(Index);
  FObjects.erase(FObjects.begin() + Index);
  // Three tabs with tab 2 selected, delete 2: the index clamps to 1 and OnClick fires because the
  // selected tab went. Deleting the only tab leaves -1.
  const bool WasSelected = Index == FOwner->TabIndex();
  if (FOwner->TabIndex() > Count() - 1)
    FOwner->SetTabIndexDirect(Count() - 1);
  FOwner->TabsChanged();
  if (WasSelected)
    FOwner->FireClick();
}

void TTabList::Clear()
{
  FStrings.clear();
  FObjects.clear();
  // Clearing selects none directly, so no handler fires.
  FOwner->SetTabIndexDirect(-1);
  FOwner->TabsChanged();
}

void TTabList::AddStrings(const QStringList& Strings)
{
  // Repaints are held off while appending; each new tab's object is null and the selection is
  // untouched.
  FOwner->setUpdatesEnabled(false);
  for (const QString& S : Strings) {
    FStrings.append(S);
    FObjects.push_back(nullptr);
  }
  FOwner->setUpdatesEnabled(true);
  FOwner->TabsChanged();
}

// --- TZRTTabSet

TZRTTabSet::TZRTTabSet(QWidget* Parent) : QWidget(Parent), FTabs(this)
{
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  SelectedColor = palette().color(QPalette::Button);
  UnselectedColor = palette().color(QPalette::Base);
  BackgroundColor = palette().color(QPalette::Button);
  // DoLayout moves the scroller to the right end before each paint.
  FScroller = new TScroller(this);
  FScroller->setObjectName(QStringLiteral("Scroller"));
  FScroller->move(0, 3);
  FScroller->hide();
  FScroller->OnClick = [this](QObject*) { ScrollerClick(); };
  // BuildEdges sets FRowHeight, which the first layout needs.
  BuildEdges();
  resize(185, 21);
}

TZRTTabSet::~TZRTTabSet() = default;

void TZRTTabSet::TabsChanged()
{
  FTextWidthsValid = false;
  update();
}

void TZRTTabSet::FireClick()
{
  if (OnClick)
    OnClick(this);
}

void TZRTTabSet::SetTabs(const QStringList& Value)
{
  FTabs.Clear();
  FTabs.AddStrings(Value);
  FTabIndex = -1;
  if (FTabs.Count() > 0)
    SetTabIndex(0);
  else
    update();
}

void TZRTTabSet::SetTabIndex(int Value)
{
  if (Value == FTabIndex)
    return;
  if (Value < -1 || Value >= FTabs.Count())
    throw Exception(GetLangText(QStringLiteral("IDS_TABINDEXERROR")));
  // OnChange gets the new index and may clear Allow to keep the old tab; only an allowed change
  // scrolls the tab into view and fires OnClick.
  bool Allow = true;
  if (OnChange)
    OnChange(this, Value, Allow);
  if (!Allow)
    return;
  FTabIndex = Value;
  MakeVisible();
  FireClick();
  update();
}

void TZRTTabSet::SetFirstIndex(int Value)
{
  // Out-of-range values are ignored, so the first visible index names an existing tab whenever
  // there are tabs.
  if (Value < 0 || Value >= FTabs.Count())
    return;
  FFirstIndex = Value;
  update();
}

void TZRTTabSet::ScrollerClick() { SetFirstIndex(FScroller->Position()); }

void TZRTTabSet::SetSelectedColor(const QColor& C)
{
  SelectedColor = C;
  BuildEdges();
  update();
}

void TZRTTabSet::SetUnselectedColor(const QColor& C)
{
  UnselectedColor = C;
  BuildEdges();
  update();
}

void TZRTTabSet::SetStyle(TTabStyle Value)
{
  FStyle = Value;
  BuildEdges();
  update();
}

void TZRTTabSet::SetTabHeight(int Value)
{
  FTabHeight = Value;
  BuildEdges();
  update();
}

void TZRTTabSet::changeEvent(QEvent* Event)
{
  QWidget::changeEvent(Event);
  // Font and palette change the text widths, the row height and the edge colours.
  if (Event->type() == QEvent::FontChange || Event->type() == QEvent::PaletteChange) {
    FTextWidthsValid = false;
    BuildEdges();
    update();
  }
}

void TZRTTabSet::BuildEdges()
{
  // Owner-drawn rows use TabHeight, others the font height plus 4 (a 16-pixel font gives 20),
  // bounded to 2..1000.
  const int T = qBound(2, FStyle == tsOwnerDraw ? FTabHeight : fontMetrics().height() + 4, 1000);
  FRowHeight = T;
  const int B = T - 1;
  const QColor Face = palette().color(QPalette::Button);
  const QColor Shadow = palette().color(QPalette::Dark);
  // Each edge is a transparent image TabEdgeWidth wide and one row high: the slanted side filled
  // in the tab's colour, then its outline; points outside the image are clipped.
  auto Image = [&](const QPolygon& Fill, const QColor& FillColour, auto&& Outline) {
    QImage Img(TabEdgeWidth, T, QImage::Format_ARGB32_Premultiplied);
    Img.fill(Qt::transparent);
    QPainter P(&Img);
    P.setPen(FillColour);
    P.setBrush(FillColour);
    P.drawPolygon(Fill);
    P.setBrush(Qt::NoBrush);
    Outline(P);
    return Img;
  };
  // Left edges slant from x 3 or 4 at the top to x 8 on the bottom row B, so each tab narrows away
  // from the border line.
  FEdges[0] = Image(Poly({{4, 0}, {8, B}, {9, B}, {9, 0}, {3, 0}}), SelectedColor, [&](QPainter& P) {
    P.setPen(Face);
    P.drawLine(0, 0, 4, 0);
    P.setPen(Shadow);
    P.drawPolyline(Poly({{0, 0}, {3, 0}, {8, B}, {9, B}}));
  });
  FEdges[1] = Image(Poly({{3, 0}, {8, B}, {9, B}, {9, 0}}), UnselectedColor, [&](QPainter& P) {
    P.setPen(Shadow);
    P.drawPolyline(Poly({{0, 0}, {10, 0}, {3, 0}, {8, B}, {9, B}}));
  });
  // Right edges mirror them, from x 6 or 7 at the top to x 1 or 2 at the bottom.
  FEdges[2] = Image(Poly({{6, 0}, {2, B}, {0, B}, {0, 0}, {10, 0}}), SelectedColor, [&](QPainter& P) {
    P.setPen(SelectedColor);
    P.drawPolyline(Poly({{6, 0}, {10, 0}, {6, 0}, {1, B}, {0, B - 2}}));
    P.setPen(Shadow);
    P.drawPolyline(Poly({{9, 0}, {7, 0}, {2, B}, {-1, B}}));
  });
  FEdges[3] = Image(Poly({{6, 0}, {1, B}, {0, B}, {0, 0}, {6, 0}}), UnselectedColor, [&](QPainter& P) {
    P.setPen(Shadow);
    P.drawPolyline(Poly({{0, 0}, {10, 0}, {7, 0}, {2, B}, {-1, B}}));
  });
}

std::vector<int> TZRTTabSet::TabWidths()
{
  // Text is measured again only after a change or when the count differs; two spaces of padding
  // are included.
  if (!FTextWidthsValid || int(FTextWidths.size()) != FTabs.Count()) {
    FTextWidths.clear();
    FTextWidths.reserve(FTabs.Count());
    const QFontMetrics FM = fontMetrics();
    for (int I = 0; I < FTabs.Count(); ++I)
      FTextWidths.push_back(FM.horizontalAdvance(QStringLiteral("  ") + FTabs.Strings(I)));
    FTextWidthsValid = true;
  }
  std::vector<int> W = FTextWidths;
  // OnMeasureTab adjusts a copy, so the cache keeps plain text widths and the handler runs on
  // every layout.
  if (FStyle == tsOwnerDraw && OnMeasureTab)
    for (int I = 0; I < FTabs.Count(); ++I)
      OnMeasureTab(this, I, W[size_t(I)]);
  return W;
}

// With width 185 and EndMargin 5 the right limit is 180 and the scrolled limit 161, while the
// scroller sits at x 160.
int TZRTTabSet::ScrolledLimit() const { return RightLimit() - (ScrollerWidth - 4); }

void TZRTTabSet::DoLayout()
{
  const std::vector<int> W = TabWidths();
  if (FFirstIndex >= FTabs.Count())
    FFirstIndex = qMax(0, FTabs.Count() - 1);
  FScroller->move(width() - FScroller->width() - 2, 3);
  FVisible = LayoutTabs(W, FFirstIndex, StartMargin, RightLimit());
  // Only when tabs are left out at the full width is the layout repeated narrower to make room for
  // the scroller. SetRange fires no OnClick, so this cannot re-enter SetFirstIndex; 10 tabs with 4
  // visible give the range 0..6.
  if (AutoScroll && VisibleTabs() < FTabs.Count()) {
    FVisible = LayoutTabs(W, FFirstIndex, StartMargin, ScrolledLimit());
    FScroller->SetRange(0, FTabs.Count() - VisibleTabs(), FFirstIndex);
    FScroller->show();
  } else {
    FScroller->hide();
  }
  if (FReveal) {
    // Cleared before MakeVisible, which calls DoLayout again, so the reveal runs once.
    FReveal = false;
    MakeVisible();
  }
}

void TZRTTabSet::MakeVisible()
{
  if (FTabIndex < 0)
    return;
  const std::vector<int> W = TabWidths();
  // The visible count is that of the previous layout.
  const int Last = FFirstIndex + VisibleTabs() - 1;
  if (FTabIndex > Last) {
    // The same right limit as the paint's, so the tab ends up last.
    const bool Scrolls = AutoScroll && VisibleTabs() < FTabs.Count();
    FFirstIndex = FirstVisibleFor(W, FTabIndex, StartMargin, Scrolls ? ScrolledLimit() : RightLimit());
  } else if (FTabIndex < FFirstIndex) {
    FFirstIndex = FTabIndex;
  } else {
    // Already visible: no new layout.
    return;
  }
  DoLayout();
}

void TZRTTabSet::resizeEvent(QResizeEvent* Event)
{
  QWidget::resizeEvent(Event);
  // N is how many tabs fit from tab 0 at the new width. When fewer are shown or all fit, the first
  // index becomes Count minus N, closing the gap after the last tab: 10 tabs from first 7, five
  // fit, first becomes 5 showing 5..9.
  if (FTabs.Count() > 1) {
    const int N = int(LayoutTabs(TabWidths(), 0, StartMargin, RightLimit()).size());
    if (VisibleTabs() < N || N == FTabs.Count())
      FFirstIndex = qMax(0, FTabs.Count() - N);
  }
  // The next paint's layout brings the selected tab back into view.
  FReveal = true;
  update();
}

int TZRTTabSet::ItemAtPos(QPoint P) const
{
  const int K = TabAtPos(FVisible, P.x(), P.y(), FRowHeight);
  // TabAtPos counts among the visible places; adding the first index gives the tab's index.
  return K < 0 ? -1 : FFirstIndex + K;
}

void TZRTTabSet::mousePressEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    const QPoint P = Event->position().toPoint();
    if (OnMouseDown)
      OnMouseDown(this, Event->button(), Event->modifiers(), P.x(), P.y());
    if (Event->button() == Qt::LeftButton) {
      const int I = ItemAtPos(P);
      if (I >= 0)
        SetTabIndex(I);
    }
  });
}

void TZRTTabSet::keyPressEvent(QKeyEvent* Event)
{
  const QString Text = Event->text();
  // A letter or digit selects the first tab whose caption has it after its first '&', ignoring
  // case: "&Plan" answers to p. A caption whose first '&' starts "&&" has no key.
  if (Text.size() == 1 && Text[0].isLetterOrNumber()) {
    const QChar Key = Text[0].toUpper();
    for (int I = 0; I < FTabs.Count(); ++I) {
      const QString& S = FTabs.Strings(I);
      const qsizetype Amp = S.indexOf(QLatin1Char('&'));
      if (Amp >= 0 && Amp + 1 < S.size() && S[Amp + 1] != u'&' && S[Amp + 1].toUpper() == Key) {
        // The key is consumed even when that tab is already selected.
        if (I != FTabIndex)
          RunCommand([&] { SetTabIndex(I); });
        Event->accept();
        return;
      }
    }
  }
  QWidget::keyPressEvent(Event);
}

void TZRTTabSet::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    DoLayout();
    QPainter P(this);
    const int T = FRowHeight;
    const QColor Shadow = palette().color(QPalette::Dark);
    P.fillRect(rect(), BackgroundColor);
    P.setPen(Shadow);
    // Each tab's fill covers this border line; only unselected tabs draw it again, so the selected
    // tab looks open above.
    P.drawLine(0, 0, width() - 1, 0);
    P.setFont(font());
    for (int K = 0; K < VisibleTabs(); ++K) {
      const TTabPlace& Place = FVisible[K];
      const int I = FFirstIndex + K;
      const bool Selected = I == FTabIndex;
      const int X = Place.X;
      // Where two tabs meet, the previous tab's right edge and this tab's left edge are both
      // drawn, the selected one's last so it lies on top; the first tab has only its left edge.
      if (K == 0) {
        P.drawImage(X - TabEdgeWidth, 0, FEdges[Selected ? 0 : 1]);
      } else if (Selected) {
        P.drawImage(X - TabEdgeWidth, 0, FEdges[3]);
        P.drawImage(X - TabEdgeWidth, 0, FEdges[0]);
      } else if (I - 1 == FTabIndex) {
        P.drawImage(X - TabEdgeWidth, 0, FEdges[1]);
        P.drawImage(X - TabEdgeWidth, 0, FEdges[2]);
      } else {
        P.drawImage(X - TabEdgeWidth, 0, FEdges[1]);
        P.drawImage(X - TabEdgeWidth, 0, FEdges[3]);
      }
      const QRect R(X, 0, Place.Width, T);
      P.fillRect(R, Selected ? SelectedColor : UnselectedColor);
      if (FStyle == tsOwnerDraw) {
        if (OnDrawTab)
          OnDrawTab(this, P, R, I, Selected);
      } else {
        P.setPen(palette().color(QPalette::ButtonText));
        // TextShowMnemonic underlines the letter after '&' that keyPressEvent answers to.
        P.drawText(R.translated(0, 2),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
                   FTabs.Strings(I));
      }
      // Only the last visible tab draws its own right edge; the others' are drawn at the next
      // join.
      if (K == VisibleTabs() - 1)
        P.drawImage(X + Place.Width, 0, FEdges[Selected ? 2 : 3]);
      P.setPen(Shadow);
      P.drawLine(X, T - 1, X + Place.Width - 1, T - 1);
      if (Selected) {
        P.setPen(SelectedColor);
        P.drawLine(X, T - 2, X + Place.Width - 1, T - 2);
      } else {
        P.drawLine(X, 0, X + Place.Width - 1, 0);
      }
    }
  });
}
