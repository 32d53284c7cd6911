#include "TextFit.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace {

QString Shown(const QString& Text)
{
  QString t = Text;
  t.replace(QLatin1String("&&"), QLatin1String("\x01"));
  t.remove(QLatin1Char('&'));
  t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return t;
}

QString Where(const QWidget* W)
{
  QString name = W->objectName();
  if (name.isEmpty())
    name = QString::fromLatin1(W->metaObject()->className());
  return name;
}

void Report(QStringList& Out, const QWidget* W, const QString& Text, int Needed, int Given,
            const char* Dimension = "px")
{
  Out << QStringLiteral("%1 \"%2\" needs %3 %4, has %5")
           .arg(Where(W), Text)
           .arg(Needed)
           .arg(QLatin1String(Dimension))
           .arg(Given);
}

void CheckLabel(QLabel* L, QStringList& Out)
{
  if (L->text().trimmed().isEmpty() || !L->pixmap().isNull() || L->movie())
    return;
  const QString text = L->textFormat() == Qt::PlainText ? L->text() : Shown(L->text());
  if (L->wordWrap()) {
    const int needW = L->minimumSizeHint().width();
    if (needW > L->width())
      Report(Out, L, text, needW, L->width());
    const int needH = L->heightForWidth(L->width());
    if (needH > L->height())
      Report(Out, L, text, needH, L->height(), "px high");
    return;
  }
  const QSize need = L->sizeHint();
  if (need.width() > L->width())
    Report(Out, L, text, need.width(), L->width());
  // Lines of their own: each needs its height.
  if (text.contains(QLatin1Char('\n')) && need.height() > L->height())
    Report(Out, L, text, need.height(), L->height(), "px high");
}

// The room a label's text takes inside the label, by its alignment.
QRect LabelTextRect(QLabel* L)
{
  const QRect c = L->contentsRect();
  const QString text = L->textFormat() == Qt::PlainText ? L->text() : Shown(L->text());
  int w = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    w = std::max(w, L->fontMetrics().horizontalAdvance(line));
  const int indent = L->indent() > 0 ? L->indent() : 0;
  const Qt::Alignment a = QStyle::visualAlignment(L->layoutDirection(), L->alignment());
  int x = c.left() + indent;
  if (a & Qt::AlignRight)
    x = c.right() + 1 - indent - w;
  else if (a & Qt::AlignHCenter)
    x = c.left() + (c.width() - w) / 2;
  return QRect(L->x() + x, L->y(), w, L->height());
}

// Air a label's text keeps from the field or button beside it: a text that
// runs up to a frame reads as touching it, one that runs under it is cut.
constexpr int TextFitLabelAir = 2;

// The label's text as drawn must lie clear of the fields and buttons beside
// it (a sibling on the same line).
void CheckLabelNeighbours(QLabel* L, QStringList& Out)
{
  if (L->text().trimmed().isEmpty() || !L->pixmap().isNull() || L->movie() || L->wordWrap() ||
      !L->parentWidget())
    return;
  // The label cuts what is wider than itself (CheckLabel tells).
  const QRect text = LabelTextRect(L).intersected(L->geometry());
  for (QWidget* s : L->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (s == L || !s->isVisible() || s->isWindow())
      continue;
    if (!(qobject_cast<QLineEdit*>(s) || qobject_cast<QAbstractSpinBox*>(s) || qobject_cast<QComboBox*>(s) ||
          qobject_cast<QAbstractButton*>(s) || qobject_cast<QAbstractScrollArea*>(s)))
      continue;
    const QRect g = s->geometry();
    // Beside the text: on the same line.
    const int overlap = std::min(g.bottom(), text.bottom()) - std::max(g.top(), text.top());
    if (overlap < std::min(g.height(), text.height()) / 2)
      continue;
    if (g.intersects(text)) {
      Out << QStringLiteral("%1 \"%2\" runs under %3").arg(Where(L), Shown(L->text()), Where(s));
      continue;
    }
    const int room = g.left() > text.right() ? g.left() - (text.right() + 1) : text.left() - (g.right() + 1);
    if (room < TextFitLabelAir)
      Out << QStringLiteral("%1 \"%2\" is %3 px from %4, needs %5")
               .arg(Where(L), Shown(L->text()))
               .arg(room)
               .arg(Where(s))
               .arg(TextFitLabelAir);
  }
}

// The width of a button's text as drawn (the mnemonic's "&" takes no room)
// plus its icon.
int ButtonTextWidth(const QAbstractButton* B)
{
  int need = QFontMetrics(B->font()).size(Qt::TextShowMnemonic, B->text()).width();
  if (!B->icon().isNull())
    need += B->iconSize().width() + 4;
  return need;
}

void CheckButton(QAbstractButton* B, QStringList& Out)
{
  if (B->text().trimmed().isEmpty())
    return;
  const QString text = Shown(B->text());
  int need = 0;
  int given = 0;
  if (auto* p = qobject_cast<QPushButton*>(B)) {
    // The style draws the text into the button's contents and cuts it there.
    QStyleOptionButton opt;
    opt.initFrom(p);
    opt.text = p->text();
    if (p->autoDefault())
      opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (p->isDefault())
      opt.features |= QStyleOptionButton::DefaultButton;
    if (p->isFlat())
      opt.features |= QStyleOptionButton::Flat;
    given = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p).width();
    need = ButtonTextWidth(p);
  } else if (qobject_cast<QCheckBox*>(B) || qobject_cast<QRadioButton*>(B)) {
    // Beside the indicator, in the contents rectangle.
    QStyleOptionButton opt;
    opt.initFrom(B);
    opt.text = B->text();
    opt.iconSize = B->iconSize();
    opt.icon = B->icon();
    const bool check = qobject_cast<QCheckBox*>(B);
    given = B->style()
              ->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, B)
              .width();
    need = ButtonTextWidth(B);
  } else if (auto* t = qobject_cast<QToolButton*>(B)) {
    if (t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull())
      return;
    need = t->sizeHint().width();
    given = t->width();
  } else {
    return;
  }
  if (need > given)
    Report(Out, B, text, need, given);
}

void CheckGroupBox(QGroupBox* G, QStringList& Out)
{
  if (G->title().trimmed().isEmpty())
    return;
  QStyleOptionGroupBox opt;
  opt.initFrom(G);
  opt.text = G->title();
  opt.lineWidth = 1;
  opt.midLineWidth = 0;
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
  // The label's rectangle is laid out for the whole text: it must lie
  // inside the frame.
  const int need = label.right() + 1 + label.left();
  if (label.left() < 0 || label.right() >= G->width())
    Report(Out, G, Shown(G->title()), need, G->width());
}

void CheckTabBar(QTabBar* T, QStringList& Out)
{
  if (T->count() == 0)
    return;
  const bool vertical = T->shape() == QTabBar::RoundedWest || T->shape() == QTabBar::RoundedEast ||
                        T->shape() == QTabBar::TriangularWest || T->shape() == QTabBar::TriangularEast;
  const int need = vertical ? T->sizeHint().height() : T->sizeHint().width();
  const int given = vertical ? T->height() : T->width();
  if (need > given) {
    QStringList tabs;
    for (int i = 0; i < T->count(); ++i)
      tabs << Shown(T->tabText(i));
    Report(Out, T, tabs.join(QStringLiteral(" | ")), need, given);
  }
}

// Paints a header section as the header itself does (its protected
// painter, reached through a class of ours).
struct TextFitHeaderPainter : QHeaderView
{
  using QHeaderView::paintSection;
};

// Columns of Image (from Left, Width wide) that hold ink of the pure red
// text colour: first and last, or -1 and -2 without any.
std::pair<int, int> TextFitRedInk(const QImage& Image, int Left, int Width)
{
  int first = -1;
  int last = -2;
  for (int x = std::max(0, Left); x < std::min(Image.width(), Left + Width); ++x)
    for (int y = 0; y < Image.height(); ++y) {
      const QColor c = Image.pixelColor(x, y);
      if (c.red() - std::max(c.green(), c.blue()) > 60) {
        if (first < 0)
          first = x;
        last = x;
        break;
      }
    }
  return {first, last};
}

// Air a header's text keeps from the section's dividers.
constexpr int TextFitHeaderAir = 2;

// Each column header as it is drawn: the section painted into an image in a
// text colour of its own, its ink against the ink of the whole text drawn
// plainly in the header's font. A cut (elided) text shows less ink; a text
// that runs up to a divider leaves it no air.
void CheckHeader(QHeaderView* H, QStringList& Out)
{
  if (H->orientation() != Qt::Horizontal || !H->model())
    return;
  const QPalette kept = H->palette();
  QPalette red = kept;
  red.setColor(QPalette::ButtonText, Qt::red);
  red.setColor(QPalette::Text, Qt::red);
  red.setColor(QPalette::WindowText, Qt::red);
  H->setPalette(red);
  const int height = std::max(H->height(), H->sizeHint().height());
  for (int i = 0; i < H->count(); ++i) {
    if (H->isSectionHidden(i) || H->sectionSize(i) == 0)
      continue;
    const QString text = H->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    if (text.trimmed().isEmpty())
      continue;
    const int size = H->sectionSize(i);
    // The section with room on both sides, so that nothing beside it counts.
    QImage drawn(size + 2 * 8, height, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
      QPainter p(&drawn);
      p.setFont(H->font());
      void (QHeaderView::*paint)(QPainter*, const QRect&, int) const = &TextFitHeaderPainter::paintSection;
      (H->*paint)(&p, QRect(8, 0, size, height), i);
    }
    const auto [left, right] = TextFitRedInk(drawn, 8, size);
    // The whole text, plainly.
    const QFontMetrics fm(H->font());
    QImage whole(fm.horizontalAdvance(text) + 2 * fm.height(), fm.height() + 4, QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
      QPainter p(&whole);
      p.setFont(H->font());
      p.setPen(Qt::red);
      p.drawText(QPoint(fm.height(), 2 + fm.ascent()), text);
    }
    const auto [wholeLeft, wholeRight] = TextFitRedInk(whole, 0, whole.width());
    const int ink = wholeRight - wholeLeft + 1;
    const int shown = right - left + 1;
    const bool cut = shown < ink - 1;
    const bool touching = left < 8 + TextFitHeaderAir || right > 8 + size - 1 - TextFitHeaderAir;
    if (cut || touching) {
      const int airLeft = left - 8;
      const int airRight = 8 + size - 1 - right;
      const int need = size + std::max(0, ink - shown) + std::max(0, TextFitHeaderAir - airLeft) +
                       std::max(0, TextFitHeaderAir - airRight);
      Report(Out, H, text, need, size);
    }
  }
  H->setPalette(kept);
}

// Rows wider than the list push a horizontal scroll bar over the last row.
void CheckListRows(QListWidget* L, QStringList& Out)
{
  if (L->viewMode() != QListView::ListMode || L->isWrapping())
    return;
  const int given = L->viewport()->width();
  for (int i = 0; i < L->count(); ++i) {
    QListWidgetItem* item = L->item(i);
    if (item->isHidden() || item->text().trimmed().isEmpty())
      continue;
    const int need = L->sizeHintForIndex(L->model()->index(i, 0)).width() + 2 * L->spacing();
    if (need > given)
      Report(Out, L, item->text(), need, given);
  }
}

// Cells of tables, trees and lists: each text with the style's margins (the
// delegate's size) within its cell.
void CheckItemView(QAbstractItemView* V, QStringList& Out)
{
  if (qobject_cast<QListWidget*>(V) || !V->model() || qobject_cast<QHeaderView*>(V))
    return;
  // A file dialog's folder lists the user's files in columns the user sizes.
  const QAbstractItemModel* source = V->model();
  while (auto* p = qobject_cast<const QAbstractProxyModel*>(source))
    source = p->sourceModel();
  if (qobject_cast<const QFileSystemModel*>(source))
    return;
  if (auto* l = qobject_cast<QListView*>(V); l && (l->viewMode() != QListView::ListMode || l->isWrapping()))
    return;
  QAbstractItemModel* m = V->model();
  const QModelIndex root = V->rootIndex();
  const int rows = std::min(m->rowCount(root), 200);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < m->columnCount(root); ++c) {
      const QModelIndex i = m->index(r, c, root);
      const QString text = i.data(Qt::DisplayRole).toString();
      const QRect cell = V->visualRect(i);
      if (text.trimmed().isEmpty() || cell.width() <= 0)
        continue;
      QStyleOptionViewItem opt;
      opt.initFrom(V);
      opt.font = V->font();
      opt.fontMetrics = V->fontMetrics();
      opt.rect = cell;
      opt.widget = V;
      const int px = V->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, V);
      opt.decorationSize = V->iconSize().isValid() ? V->iconSize() : QSize(px, px);
      opt.features |= QStyleOptionViewItem::HasDisplay;
      const int need = V->itemDelegateForIndex(i)->sizeHint(opt, i).width();
      // The list of a one-column view may scroll sideways: the viewport.
      const int given = qobject_cast<QListView*>(V) ? V->viewport()->width() : cell.width();
      if (need > given)
        Report(Out, V, text, need, given);
    }
}

// A control that grew with its text but not its container is cut by it.
void CheckInsideParent(QWidget* W, QStringList& Out)
{
  const QWidget* p = W->parentWidget();
  if (!p || W->isWindow() || qobject_cast<const QAbstractScrollArea*>(p->parentWidget()))
    return;
  const QRect g = W->geometry();
  if (g.right() >= p->width())
    Report(Out, W, QStringLiteral("right edge in ") + Where(p), g.x() + g.width(), p->width());
  if (g.bottom() >= p->height())
    Report(Out, W, QStringLiteral("bottom edge in ") + Where(p), g.y() + g.height(), p->height());
}

void MeasureVisible(QWidget* Window, QWidget* Scope, QStringList& Out)
{
  QList<QWidget*> widgets = Scope->findChildren<QWidget*>();
  if (Scope != Window)
    widgets.prepend(Scope);
  for (QWidget* w : widgets) {
    if (!w->isVisibleTo(Window))
      continue;
    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w) ||
        qobject_cast<QListWidget*>(w))
      CheckInsideParent(w, Out);
    if (auto* l = qobject_cast<QLabel*>(w)) {
      CheckLabel(l, Out);
      CheckLabelNeighbours(l, Out);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w))
      CheckButton(b, Out);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
      CheckGroupBox(g, Out);
    else if (auto* t = qobject_cast<QTabBar*>(w))
      CheckTabBar(t, Out);
    else if (auto* h = qobject_cast<QHeaderView*>(w))
      CheckHeader(h, Out);
    else if (auto* lw = qobject_cast<QListWidget*>(w))
      CheckListRows(lw, Out);
    if (auto* v = qobject_cast<QAbstractItemView*>(w))
      CheckItemView(v, Out);
  }
}

// The stacks of Scope that lie in no other stack of Scope.
QList<QStackedWidget*> OuterStacks(QWidget* Scope)
{
  QList<QStackedWidget*> out;
  for (QStackedWidget* s : Scope->findChildren<QStackedWidget*>()) {
    bool nested = false;
    for (QWidget* p = s->parentWidget(); p && p != Scope; p = p->parentWidget())
      if (qobject_cast<QStackedWidget*>(p))
        nested = true;
    if (!nested)
      out << s;
  }
  return out;
}

void Settle(QWidget* W)
{
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  if (W->layout())
    W->layout()->activate();
}

// Parts of Scope that the window shows only at times, placed by hand: a
// wizard's pages, a button shown once a data source is open. Only the
// outermost of them, none on a page of a stack (the stack's turn), none of
// Qt's own insides (scroll bars, the arrows of a tab row).
QList<QWidget*> HiddenParts(QWidget* Scope)
{
  QList<QWidget*> out;
  for (QWidget* w : Scope->findChildren<QWidget*>()) {
    if (!w->isHidden() || w->isWindow())
      continue;
    bool part = true;
    for (QWidget* a = w; a && a != Scope && part; a = a->parentWidget()) {
      QWidget* p = a->parentWidget();
      if ((a != w && a->isHidden()) || qobject_cast<QStackedWidget*>(p) ||
          qobject_cast<QAbstractScrollArea*>(p) || qobject_cast<QComboBox*>(p) || qobject_cast<QTabBar*>(p) ||
          qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QLineEdit*>(p) || qobject_cast<QHeaderView*>(p))
        part = false;
    }
    QWidget* p = w->parentWidget();
    // A part lying outside its parent is put in its place when the window
    // shows it (or never shown): where it will be is the window's business.
    if (!part || !p->rect().contains(w->geometry()) || (p->layout() && p->layout()->indexOf(w) >= 0) ||
        (p->parentWidget() && qobject_cast<QAbstractScrollArea*>(p->parentWidget())))
      continue;
    out << w;
  }
  return out;
}

void Walk(QWidget* Window, QWidget* Scope, bool Measure, QStringList& Out)
{
  if (Measure)
    MeasureVisible(Window, Scope, Out);
  for (QStackedWidget* s : OuterStacks(Scope)) {
    if (!s->isVisibleTo(Window))
      continue;
    const int current = s->currentIndex();
    const QSignalBlocker block(s);
    for (int i = 0; i < s->count(); ++i) {
      if (i != current) {
        s->setCurrentIndex(i);
        Settle(s->widget(i));
      }
      Walk(Window, s->widget(i), i != current, Out);
    }
    s->setCurrentIndex(current);
  }
  // Each hidden part shown in turn, at the place and size the window gives
  // it.
  for (QWidget* part : HiddenParts(Scope)) {
    part->show();
    Settle(part);
    Walk(Window, part, true, Out);
    part->hide();
  }
}

} // namespace

QStringList CutTexts(QWidget* Window)
{
  QStringList out;
  Settle(Window);
  Walk(Window, Window, true, out);
  return out;
}

QStringList RowsAtRightEdge(QWidget* Window)
{
  if (Window->layout())
    return {};
  QList<QWidget*> own;
  for (QObject* o : Window->children())
    if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
      own << w;
  // Controls of one row 12 px apart at most (or overlapping), chained.
  auto rowAfter = [](const QRect& A, const QRect& B) {
    return std::min(A.bottom(), B.bottom()) >= std::max(A.top(), B.top()) &&
           B.left() - (A.right() + 1) <= 12 && B.left() >= A.left();
  };
  QStringList rows;
  for (QWidget* last : own) {
    const int margin = Window->width() - (last->geometry().right() + 1);
    if (margin < 0 || margin > 24)
      continue;
    const bool more = std::any_of(own.begin(), own.end(), [&](const QWidget* s) {
      return s != last && rowAfter(last->geometry(), s->geometry()) &&
             s->geometry().right() > last->geometry().right();
    });
    if (more)
      continue;
    // Leftwards from the last control, nearest first.
    QList<QWidget*> row{last};
    for (;;) {
      QWidget* next = nullptr;
      for (QWidget* s : own)
        if (!row.contains(s) && rowAfter(s->geometry(), row.last()->geometry()) &&
            s->geometry().right() < row.last()->geometry().right() &&
            (!next || s->geometry().right() > next->geometry().right()))
          next = s;
      if (!next)
        break;
      row << next;
    }
    QString text;
    for (int i = row.size() - 1; i >= 0; --i) {
      text += Where(row[i]);
      // A button without a text (a tool's picture) has no reason to grow.
      if (auto* b = qobject_cast<const QAbstractButton*>(row[i]); b && b->text().isEmpty())
        text += QStringLiteral("[%1]").arg(b->width());
      if (i > 0)
        text += QStringLiteral(" %1 ").arg(row[i - 1]->geometry().left() - (row[i]->geometry().right() + 1));
    }
    rows << text + QStringLiteral(" | %1").arg(margin);
  }
  rows.sort();
  return rows;
}
