#include "core/ui/TextRoom.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionHeader>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVariantList>

#include <algorithm>

namespace {

// What a widget looked like before it was moved or grown, and what it was
// given: undone by the next fitting while the program has not changed it.
const char* const RoomFrom = "_quira_room_from";
const char* const RoomTo = "_quira_room_to";
// Header sections: [section, designed size, given size] ...
const char* const RoomSections = "_quira_room_sections";

// A guard against a control that never fits (a layout that takes the room
// away again).
constexpr int MaxRounds = 4;

bool Vertical(const QTabBar* T)
{
  switch (T->shape()) {
  case QTabBar::RoundedWest:
  case QTabBar::RoundedEast:
  case QTabBar::TriangularWest:
  case QTabBar::TriangularEast: return true;
  default: return false;
  }
}

int ButtonMissing(const QPushButton* B)
{
  if (B->text().trimmed().isEmpty())
    return 0;
  QStyleOptionButton opt;
  opt.initFrom(B);
  opt.text = B->text();
  if (B->autoDefault())
    opt.features |= QStyleOptionButton::AutoDefaultButton;
  if (B->isDefault())
    opt.features |= QStyleOptionButton::DefaultButton;
  if (B->isFlat())
    opt.features |= QStyleOptionButton::Flat;
  const int given = B->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, B).width();
  int need = QFontMetrics(B->font()).size(Qt::TextShowMnemonic, B->text()).width();
  if (!B->icon().isNull())
    need += B->iconSize().width() + 4;
  // The style's margin keeps the text off the frame.
  need += B->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, B);
  return need - given;
}

// The room between a label's text and the field or button beside it that
// the label lacks: half the style's spacing of a label and its field, at
// least 2 pixels. Growing the label at its right edge moves a field on its
// right away and a right-aligned text away from a field on its left.
int LabelNeighbourMissing(const QLabel* L)
{
  const QWidget* parent = L->parentWidget();
  if (!parent || L->wordWrap())
    return 0;
  int spacing = L->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, L);
  if (spacing < 0)
    spacing =
      L->style()->layoutSpacing(QSizePolicy::Label, QSizePolicy::LineEdit, Qt::Horizontal, nullptr, L);
  const int gap = std::max(2, spacing / 2);
  QString text = L->text();
  if (L->textFormat() != Qt::PlainText)
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  int w = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    w = std::max(w, L->fontMetrics().horizontalAdvance(line));
  const QRect c = L->contentsRect();
  const int indent = std::max(L->indent(), 0);
  const Qt::Alignment a = QStyle::visualAlignment(L->layoutDirection(), L->alignment());
  int x = c.left() + indent;
  if (a & Qt::AlignRight)
    x = c.right() + 1 - indent - w;
  else if (a & Qt::AlignHCenter)
    x = c.left() + (c.width() - w) / 2;
  const QRect t(L->x() + x, L->y(), w, L->height());
  int missing = 0;
  for (QObject* o : parent->children()) {
    auto* s = qobject_cast<QWidget*>(o);
    if (!s || s == L || s->isHidden() || s->isWindow())
      continue;
    if (!(qobject_cast<QLineEdit*>(s) || qobject_cast<QAbstractSpinBox*>(s) || qobject_cast<QComboBox*>(s) ||
          qobject_cast<QAbstractButton*>(s) || qobject_cast<QAbstractScrollArea*>(s)))
      continue;
    const QRect g = s->geometry();
    const int overlap = std::min(g.bottom(), t.bottom()) - std::max(g.top(), t.top());
    if (overlap < std::min(g.height(), t.height()) / 2)
      continue;
    // Only what lies beside the label moves or gains room when it grows.
    if (g.left() > L->geometry().right())
      missing = std::max(missing, gap - (g.left() - (t.right() + 1)));
    else if (g.right() < L->x() && (a & Qt::AlignRight))
      missing = std::max(missing, gap - (t.left() - (g.right() + 1)));
  }
  return missing;
}

int GroupBoxMissing(const QGroupBox* G)
{
  if (G->title().trimmed().isEmpty())
    return 0;
  QStyleOptionGroupBox opt;
  opt.initFrom(G);
  opt.text = G->title();
  opt.lineWidth = 1;
  opt.textAlignment = Qt::Alignment(G->alignment());
  opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  if (G->isCheckable())
    opt.subControls |= QStyle::SC_GroupBoxCheckBox;
  if (G->isFlat())
    opt.features |= QStyleOptionFrame::Flat;
  QRect label = G->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, G);
  if (G->isCheckable())
    label =
      label.united(G->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxCheckBox, G));
  return label.right() + 1 + std::max(label.left(), 0) - G->width();
}

int ListRowsMissing(const QListWidget* L)
{
  if (L->viewMode() != QListView::ListMode || L->isWrapping())
    return 0;
  // From the rows' own sizes and the room the list can give them: the rows'
  // places are laid out later and still show the list's width before a
  // fitting (a list measured by them grew a little more at every fitting).
  const int gap = 2 * L->spacing();
  int widest = 0;
  int height = 0;
  for (int i = 0; i < L->count(); ++i) {
    const QListWidgetItem* item = L->item(i);
    if (item->isHidden())
      continue;
    const QSize s = L->sizeHintForIndex(L->model()->index(i, 0));
    height += s.height() + gap;
    if (!item->text().trimmed().isEmpty())
      widest = std::max(widest, s.width() + gap);
  }
  const QSize room = L->maximumViewportSize();
  int width = room.width();
  if (L->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && height > room.height())
    width -= L->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, L);
  return widest - width;
}

// Whether W's place is its parent's business (a layout, a stack, a tab
// widget, a scroll area).
bool Placed(const QWidget* W)
{
  const QWidget* p = W->parentWidget();
  if (!p)
    return false;
  if (p->layout() && p->layout()->indexOf(const_cast<QWidget*>(W)) >= 0)
    return true;
  return qobject_cast<const QStackedWidget*>(p) || qobject_cast<const QTabWidget*>(p) ||
         qobject_cast<const QAbstractScrollArea*>(p) ||
         qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
}

// Shown when the window is, or at times: the pages of a stack, and what is
// placed by hand and hidden until the window needs it (a wizard's pages, a
// button for an open data source) get their room before the window shows,
// so that it keeps one size. What a layout holds hidden is left out.
bool Shown(const QWidget* W, const QWidget* Form)
{
  for (const QWidget* w = W; w && w != Form; w = w->parentWidget()) {
    if (!w->isHidden())
      continue;
    const QWidget* p = w->parentWidget();
    if (qobject_cast<const QStackedWidget*>(p))
      continue;
    if (!p || (p->layout() && p->layout()->indexOf(const_cast<QWidget*>(w)) >= 0))
      return false;
  }
  return true;
}

// How far from the far edge a control still counts as sitting at it, and
// how far apart two controls of one row or bar stand at most.
constexpr int FarEdgeRoom = 24;
constexpr int RowGapMost = 12;

int StripLow(const QRect& R, Qt::Orientation O) { return O == Qt::Horizontal ? R.x() : R.y(); }
int StripHigh(const QRect& R, Qt::Orientation O)
{
  return O == Qt::Horizontal ? R.x() + R.width() : R.y() + R.height();
}
int StripLength(const QRect& R, Qt::Orientation O) { return O == Qt::Horizontal ? R.width() : R.height(); }
// The room a widget has. A page of a stack that was never shown still has
// its first size; it gets the stack's (inside a notebook: the frame's).
int StripExtent(const QWidget* W, Qt::Orientation O)
{
  QSize s = W->size();
  if (auto* stack = qobject_cast<const QStackedWidget*>(W->parentWidget())) {
    s = stack->contentsRect().size();
    if (auto* tabs = qobject_cast<const QTabWidget*>(stack->parentWidget())) {
      QStyleOptionTabWidgetFrame opt;
      opt.initFrom(tabs);
      opt.rect = tabs->rect();
      opt.lineWidth = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
      opt.shape = tabs->tabBar()->shape();
      opt.tabBarSize = tabs->tabBar()->sizeHint();
      s = tabs->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &opt, tabs).size();
    }
  }
  return O == Qt::Horizontal ? s.width() : s.height();
}

// Whether A and B share a row (a column when growing downwards).
bool SameRow(const QRect& A, const QRect& B, Qt::Orientation O)
{
  const Qt::Orientation across = O == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
  return std::min(StripHigh(A, across), StripHigh(B, across)) >
         std::max(StripLow(A, across), StripLow(B, across));
}

// A widget whose children are placed by hand and may move with it; the
// parts of other controls are their own business.
bool MovesItsParts(const QWidget* W)
{
  const QMetaObject* m = W->metaObject();
  return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject ||
         qobject_cast<const QGroupBox*>(W) || qobject_cast<const QStackedWidget*>(W) ||
         qobject_cast<const QTabWidget*>(W);
}

void SetGeometryKept(QWidget* W, const QRect& R)
{
  if (!W->property(RoomFrom).isValid())
    W->setProperty(RoomFrom, W->geometry());
  // A control of a fixed size (a page of its own size) gets a new one.
  if (W->minimumSize() == W->maximumSize())
    W->setFixedSize(R.size());
  W->setGeometry(R);
  W->setProperty(RoomTo, R);
}

class TFitter
{
public:
  explicit TFitter(QWidget* Form) : FForm(Form) {}

  void Undo();
  void Fit();

private:
  void Grow(QWidget* W, int Delta, Qt::Orientation O, const QWidget* Settled = nullptr);
  void InsertStrip(QWidget* Parent, int Edge, int Delta, Qt::Orientation O, const QWidget* Settled,
                   const QWidget* Grower);
  void GrowForm(int Delta, Qt::Orientation O);
  void FitHeaders();

  QWidget* FForm;
};

void TFitter::Undo()
{
  QList<QWidget*> all = FForm->findChildren<QWidget*>();
  all.prepend(FForm);
  for (QWidget* w : all) {
    const QVariant to = w->property(RoomTo);
    if (to.isValid()) {
      const QRect from = w->property(RoomFrom).toRect();
      if (w == FForm) {
        if (w->size() == to.toRect().size()) {
          if (w->minimumSize() == w->maximumSize())
            w->setFixedSize(from.size());
          else
            w->resize(from.size());
        }
      } else if (w->geometry() == to.toRect()) {
        if (w->minimumSize() == w->maximumSize())
          w->setFixedSize(from.size());
        w->setGeometry(from);
      }
      w->setProperty(RoomFrom, QVariant());
      w->setProperty(RoomTo, QVariant());
    }
    const QVariantList sections = w->property(RoomSections).toList();
    if (auto* h = qobject_cast<QHeaderView*>(w); h && !sections.isEmpty()) {
      for (int i = 0; i + 2 < sections.size(); i += 3)
        if (h->sectionSize(sections[i].toInt()) == sections[i + 2].toInt())
          h->resizeSection(sections[i].toInt(), sections[i + 1].toInt());
      w->setProperty(RoomSections, QVariant());
    }
  }
}

void TFitter::Fit()
{
  // Growing only moves controls or makes them larger: a control that has
  // its room keeps it, so one pass does.
  for (QWidget* w : FForm->findChildren<QWidget*>()) {
    if (w->isWindow() || !Shown(w, FForm))
      continue;
    // A layout has placed its controls only once the window is shown.
    if (!FForm->isVisible() && Placed(w))
      continue;
    QWidget* box = w;
    // A tab widget's row of tabs grows with the tab widget.
    if (qobject_cast<QTabBar*>(w) && qobject_cast<QTabWidget*>(w->parentWidget()))
      box = w->parentWidget();
    for (int round = 0; round < MaxRounds; ++round) {
      if (const int dx = MissingWidth(w); dx > 0)
        Grow(box, dx, Qt::Horizontal);
      else if (const int dy = MissingHeight(w); dy > 0)
        Grow(box, dy, Qt::Vertical);
      else
        break;
    }
  }
  FitHeaders();
}

// W needs Delta more pixels: it, or the first container up the way that is
// placed by hand, gets a strip of that size at its right (bottom) edge.
// Settled is the part of W whose room is already made.
void TFitter::Grow(QWidget* W, int Delta, Qt::Orientation O, const QWidget* Settled)
{
  QWidget* a = W;
  while (a != FForm && Placed(a)) {
    // Room inside a scroll area scrolls.
    if (qobject_cast<QAbstractScrollArea*>(a->parentWidget()) ||
        (a->parentWidget() && qobject_cast<QAbstractScrollArea*>(a->parentWidget()->parentWidget())))
      return;
    a = a->parentWidget();
  }
  if (a == FForm) {
    if (Settled != FForm)
      InsertStrip(FForm, StripExtent(FForm, O), Delta, O, Settled, nullptr);
    GrowForm(Delta, O);
    return;
  }
  QWidget* parent = a->parentWidget();
  InsertStrip(parent, StripHigh(a->geometry(), O), Delta, O, Settled, a);
  Grow(parent, Delta, O, parent);
}

// Parent grows by Delta, a strip of that size put in at Edge: every child at
// or after Edge moves, every child reaching to or over it grows (and so do
// its own parts). Of the rest, a group of controls that sat at the far edge
// (a dialog's buttons, a field with its button) stays there: it moves along,
// or its widest field grows when the group spans the row, so that the row
// gets no hole. Settled (or the part of it inside a child) already has its
// room.
void TFitter::InsertStrip(QWidget* Parent, int Edge, int Delta, Qt::Orientation O, const QWidget* Settled,
                          const QWidget* Grower)
{
  const int extent = StripExtent(Parent, O);
  const QPoint step = O == Qt::Horizontal ? QPoint(Delta, 0) : QPoint(0, Delta);
  QList<QWidget*> own;
  for (QObject* o : Parent->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (!c || c->isWindow())
      continue;
    if (Placed(c)) {
      // The pages of a stack or of a notebook grow with it.
      if (c != Settled && (qobject_cast<QStackedWidget*>(Parent) ||
                           (qobject_cast<QTabWidget*>(Parent) && qobject_cast<QStackedWidget*>(c))))
        InsertStrip(c, StripExtent(c, O), Delta, O, Settled, nullptr);
      continue;
    }
    own << c;
  }
  QList<QPair<QWidget*, QRect>> given;
  QList<QWidget*> rest;
  // A child that grows gets its room at its far edge, its parts first while
  // it has its old size.
  auto grow = [&](QWidget* C) {
    QRect g = C->geometry();
    if (O == Qt::Horizontal)
      g.setWidth(g.width() + Delta);
    else
      g.setHeight(g.height() + Delta);
    if (C != Settled && MovesItsParts(C))
      InsertStrip(C, StripExtent(C, O), Delta, O, Settled, nullptr);
    given.append({C, g});
  };
  // A bar of buttons, or a field with its button, that the strip would cut
  // (a hole between two of them, or a button grown wide) stays whole; the
  // row of the control that needs the room is cut where it needs it.
  QList<QWidget*> whole;
  for (QWidget* c : own) {
    if (whole.contains(c))
      continue;
    QList<QWidget*> row{c};
    for (int i = 0; i < row.size(); ++i)
      for (QWidget* d : own) {
        const QRect m = row[i]->geometry();
        const QRect g = d->geometry();
        if (!row.contains(d) && SameRow(g, m, O) &&
            std::max(StripLow(g, O) - StripHigh(m, O), StripLow(m, O) - StripHigh(g, O)) <= RowGapMost)
          row << d;
      }
    if (row.size() < 2 || row.contains(Grower))
      continue;
    bool cut = false;
    for (const QWidget* m : row) {
      const QRect g = m->geometry();
      const bool button = qobject_cast<const QAbstractButton*>(m);
      if (button && StripLow(g, O) < Edge && StripHigh(g, O) >= Edge)
        cut = true;
      for (const QWidget* n : row) {
        const QRect h = n->geometry();
        if ((button || qobject_cast<const QAbstractButton*>(n)) && SameRow(g, h, O) &&
            StripHigh(g, O) < Edge && StripLow(h, O) >= Edge &&
            StripLow(h, O) - StripHigh(g, O) <= RowGapMost)
          cut = true;
      }
    }
    if (cut)
      whole << row;
  }
  for (QWidget* c : own) {
    const QRect g = c->geometry();
    if (whole.contains(c))
      rest << c;
    else if (StripLow(g, O) >= Edge)
      given.append({c, g.translated(step)});
    else if (StripHigh(g, O) >= Edge)
      grow(c);
    else
      rest << c;
  }
  // Controls left of the strip that end near the far edge with nothing
  // beside them there, and the controls in a row with them.
  QList<QWidget*> taken;
  for (QWidget* seed : rest) {
    if (taken.contains(seed) || extent - StripHigh(seed->geometry(), O) > FarEdgeRoom)
      continue;
    const bool blocked = std::any_of(own.begin(), own.end(), [&](const QWidget* s) {
      return s != seed && SameRow(s->geometry(), seed->geometry(), O) &&
             StripLow(s->geometry(), O) >= StripHigh(seed->geometry(), O);
    });
    if (blocked)
      continue;
    QList<QWidget*> group{seed};
    for (int i = 0; i < group.size(); ++i)
      for (QWidget* d : rest) {
        const QRect m = group[i]->geometry();
        const int gap = StripLow(m, O) - StripHigh(d->geometry(), O);
        if (!group.contains(d) && !taken.contains(d) && gap >= 0 && gap <= RowGapMost &&
            SameRow(d->geometry(), m, O))
          group << d;
      }
    taken << group;
    int low = extent;
    for (const QWidget* m : group)
      low = std::min(low, StripLow(m->geometry(), O));
    if (low > extent / 3) {
      // A group on the far side (the buttons of a dialog) moves along.
      for (QWidget* m : group)
        given.append({m, m->geometry().translated(step)});
      continue;
    }
    // A row across the window: its widest field grows, what is after it
    // moves. Buttons keep their size.
    QWidget* wide = nullptr;
    for (QWidget* m : group)
      if (!qobject_cast<QAbstractButton*>(m) && StripLength(m->geometry(), O) >= extent / 4 &&
          (!wide || StripLength(m->geometry(), O) > StripLength(wide->geometry(), O)))
        wide = m;
    if (!wide)
      continue;
    const int after = StripHigh(wide->geometry(), O);
    grow(wide);
    for (QWidget* m : group)
      if (m != wide && StripLow(m->geometry(), O) >= after)
        given.append({m, m->geometry().translated(step)});
  }
  for (const auto& [w, g] : given)
    SetGeometryKept(w, g);
}

void TFitter::GrowForm(int Delta, Qt::Orientation O)
{
  const QSize s = FForm->size() + (O == Qt::Horizontal ? QSize(Delta, 0) : QSize(0, Delta));
  if (!FForm->property(RoomFrom).isValid())
    FForm->setProperty(RoomFrom, QRect(QPoint(), FForm->size()));
  if (FForm->minimumSize() == FForm->maximumSize())
    FForm->setFixedSize(s);
  else
    FForm->resize(s);
  FForm->setProperty(RoomTo, QRect(QPoint(), s));
}

void TFitter::FitHeaders()
{
  for (QHeaderView* h : FForm->findChildren<QHeaderView*>()) {
    if (h->orientation() != Qt::Horizontal || !h->model() || !Shown(h, FForm))
      continue;
    const QFontMetrics fm(h->font());
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    QVariantList kept = h->property(RoomSections).toList();
    for (int i = 0; i < h->count(); ++i) {
      if (h->isSectionHidden(i) || h->sectionSize(i) == 0)
        continue;
      if (h->sectionResizeMode(i) == QHeaderView::Stretch ||
          h->sectionResizeMode(i) == QHeaderView::ResizeToContents)
        continue;
      if (h->stretchLastSection() && h->visualIndex(i) == h->count() - 1)
        continue;
      const QString text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
      // The section as the style lays it out: margins, text, sort mark.
      QStyleOptionHeader opt;
      opt.initFrom(h);
      opt.section = i;
      opt.text = text;
      opt.orientation = Qt::Horizontal;
      opt.fontMetrics = fm;
      if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
        opt.sortIndicator = QStyleOptionHeader::SortDown;
      const int need =
        std::max(fm.horizontalAdvance(text) + 2 * margin,
                 h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width());
      if (text.trimmed().isEmpty() || need <= h->sectionSize(i))
        continue;
      kept << i << h->sectionSize(i) << need;
      h->resizeSection(i, need);
    }
    if (!kept.isEmpty())
      h->setProperty(RoomSections, kept);
  }
}

} // namespace

int MissingWidth(const QWidget* Control)
{
  if (auto* l = qobject_cast<const QLabel*>(Control)) {
    if (l->text().trimmed().isEmpty() || !l->pixmap().isNull() || l->movie())
      return 0;
    return std::max((l->wordWrap() ? l->minimumSizeHint().width() : l->sizeHint().width()) - l->width(),
                    LabelNeighbourMissing(l));
  }
  if (auto* b = qobject_cast<const QPushButton*>(Control))
    return ButtonMissing(b);
  if (qobject_cast<const QCheckBox*>(Control) || qobject_cast<const QRadioButton*>(Control)) {
    auto* b = static_cast<const QAbstractButton*>(Control);
    return b->text().trimmed().isEmpty() ? 0 : b->sizeHint().width() - b->width();
  }
  if (auto* t = qobject_cast<const QToolButton*>(Control)) {
    if (t->text().trimmed().isEmpty() ||
        (t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull()))
      return 0;
    return t->sizeHint().width() - t->width();
  }
  if (auto* g = qobject_cast<const QGroupBox*>(Control))
    return GroupBoxMissing(g);
  if (auto* t = qobject_cast<const QTabBar*>(Control))
    return t->count() == 0 || Vertical(t) ? 0 : t->sizeHint().width() - t->width();
  if (auto* l = qobject_cast<const QListWidget*>(Control))
    return ListRowsMissing(l);
  return 0;
}

int MissingHeight(const QWidget* Control)
{
  auto* l = qobject_cast<const QLabel*>(Control);
  if (!l || l->text().trimmed().isEmpty() || !l->pixmap().isNull() || l->movie())
    return 0;
  if (l->wordWrap())
    return l->heightForWidth(l->width()) - l->height();
  if (l->text().contains(QLatin1Char('\n')))
    return l->sizeHint().height() - l->height();
  return 0;
}

void FitControlsToTexts(QWidget* Form)
{
  if (!Form)
    return;
  TFitter f(Form);
  f.Undo();
  f.Fit();
}
