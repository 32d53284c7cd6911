/*
 * Provides a frameless combo box that paints its own field, frame and drop-down button, a
 * font-name variant that lists installed scalable families, and a floating preview window used by
 * that variant. FState bits are set on mouse enter (1), focus (4) and left press (2); they drive
 * the frame and button drawing and change through SetStateBit, which repaints only on a real
 * change. When owner-drawn, list rows go through TComboItemDelegate to DrawItem, which the font
 * box overrides to draw a sign and the name, and to feed the preview. While the list is open,
 * eventFilter hands window shortcuts to RunAfterPopup.
 */
#include "core/ui/ZRTTBComboBox.h"

#include "core/ui/CommandWrapper.h"
#include "core/ui/Frame3D.h"
#include "core/ui/OwnedPopup.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace {

// Rows of the open list drawn by the box.
class TComboItemDelegate : public QStyledItemDelegate
{
public:
  explicit TComboItemDelegate(TZRTTBComboBox* Combo) : QStyledItemDelegate(Combo), FCombo(Combo) {}

  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    RunCommand([&] {
      // Saving and restoring keeps DrawItem's pen and font changes out of the view's later
      // painting.
      P->save();
      FCombo->DrawItem(*P, Option.rect, Index.row(), Option.state & QStyle::State_Selected,
                       Option.state & QStyle::State_HasFocus);
      P->restore();
    });
  }
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    // The width comes from the base delegate; every row takes the box's ItemHeight.
    return {QStyledItemDelegate::sizeHint(Option, Index).width(), FCombo->ItemHeight()};
  }

private:
  TZRTTBComboBox* FCombo;
};

// The font sign: a "T" with serifs, 8 x 9 pixels.
void DrawFontSign(QPainter& P, int X, int Y, const QColor& C)
{
  static const char* const T[] = {"########", "#..##..#", "...##...", "...##...", "...##...",
                                  "...##...", "...##...", "...##...", "..####.."};
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 8; ++x)
      if (T[y][x] == '#')
        P.fillRect(X + x, Y + y, 1, 1, C);
}

bool LessNoCase(const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; }

int IndexOfNoCase(const QStringList& L, const QString& S)
{
  for (int i = 0; i < L.size(); ++i)
    if (L[i].compare(S, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

} // namespace

TZRTTBComboBox::TZRTTBComboBox(QWidget* Parent) : QComboBox(Parent)
{
  setFrame(false);
  setMaxVisibleItems(8);
  // FitHeight then fixes the height to the font's line height plus 6.
  resize(width(), 25);
  FitHeight();
  // Any change of the current item or edit text clears the pressed bit 2.
  connect(this, &QComboBox::currentIndexChanged, this, [this] { SetStateBit(2, false); });
  connect(this, &QComboBox::editTextChanged, this, [this] { SetStateBit(2, false); });
}

void TZRTTBComboBox::SetItemHeight(int Value)
{
  FItemHeight = Value;
  // Laying out a closed list measures every item (the font box lists all
  // fonts): that waits until the list opens.
  if (view()->isVisible())
    view()->doItemsLayout();
  else
    FLayoutPending = true;
}

void TZRTTBComboBox::SetOwnerDraw(bool Value)
{
  FOwnerDraw = Value;
  if (Value)
    setItemDelegate(new TComboItemDelegate(this));
  update();
}

void TZRTTBComboBox::FitHeight() { setFixedHeight(QFontMetrics(font()).height() + 6); }

void TZRTTBComboBox::SetStateBit(int Bit, bool On)
{
  const int old = FState;
  if (On)
    FState |= Bit;
  else
    FState &= ~Bit;
  if (FState != old)
    update();
}

QRect TZRTTBComboBox::ButtonRect() const
{
  // The button is as wide as the style's scroll-bar extent and inset from the edges; example:
  // extent 16 in a 100 x 25 box gives x 82 to 97 and y 2 to 22.
  const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  return QRect(QPoint(width() - w - 2, 2), QPoint(width() - 3, height() - 3));
}

void TZRTTBComboBox::showPopup()
{
  if (OnDropDown)
    RunCommand([&] { OnDropDown(this); });
  // The open list has the keys; the window's own keys pass it (below).
  view()->removeEventFilter(this);
  view()->installEventFilter(this);
  // A height change made while the list was closed is laid out once here, and the flag is cleared
  // in the same step.
  if (std::exchange(FLayoutPending, false))
    view()->doItemsLayout();
  QComboBox::showPopup();
}

bool TZRTTBComboBox::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched != view())
    return QComboBox::eventFilter(Watched, Event);
  // A key is offered as a shortcut before it is typed. A menu key of the
  // window closes the list (as Escape does) and runs its command; the list
  // keeps the keys it uses itself (F4 and Alt+Up/Down close it).
  if (Event->type() == QEvent::ShortcutOverride && view()->isVisible()) {
    const auto* key = static_cast<QKeyEvent*>(Event);
    // Returning false leaves the event to normal processing, as for keys with no window action
    // below.
    if (key->key() == Qt::Key_F4 || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
      return false;
    QAction* a = WindowShortcutAction(window(), *key);
    if (!a)
      return false;
    // The combination is remembered so that the matching KeyPress, which follows the
    // ShortcutOverride, can be swallowed.
    FPassedKey = key->keyCombination();
    hidePopup();
    RunAfterPopup(a);
    Event->accept(); // taken here: the window's shortcut must not run it too
    return true;
  }
  // The key press that follows is not the list's.
  if (Event->type() == QEvent::KeyPress && FPassedKey != QKeyCombination() &&
      static_cast<QKeyEvent*>(Event)->keyCombination() == FPassedKey) {
    FPassedKey = QKeyCombination();
    return true;
  }
  return false;
}

void TZRTTBComboBox::hidePopup()
{
  QComboBox::hidePopup();
  SetStateBit(2, false);
  if (OnCloseUp)
    RunCommand([&] { OnCloseUp(this); });
}

void TZRTTBComboBox::DrawItem(QPainter& P, const QRect& R, int Index, bool Selected, bool Focused)
{
  const bool enabled = isEnabled();
  // Disabled boxes use the face background and shadow text; a selected row keeps the highlight
  // colours either way.
  P.fillRect(R, Selected ? SysColor::Highlight() : enabled ? SysColor::Window() : SysColor::BtnFace());
  // An index of -1 (no current item) gets only the background and, if focused, the focus
  // rectangle.
  if (Index >= 0 && Index < count()) {
    P.setPen(Selected ? SysColor::HighlightText() : enabled ? SysColor::WindowText() : SysColor::BtnShadow());
    P.setFont(font());
    P.drawText(R.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               itemText(Index));
  }
  if (Focused)
    DrawFocusRectIn(P, R);
}

void TZRTTBComboBox::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    const bool enabled = isEnabled();
    QRect f = rect();
    p.fillRect(f, enabled ? SysColor::Window() : SysColor::BtnFace());
    // Three rings are drawn one after another; the first uses shadow and highlight colours when
    // bit 1 or 4 is set, and face colours otherwise.
    if (FState & (1 | 4))
      Frame3D(p, f, SysColor::BtnShadow(), SysColor::BtnHighlight());
    else
      Frame3D(p, f, SysColor::BtnFace(), SysColor::BtnFace());
    Frame3D(p, f, SysColor::BtnFace(), SysColor::BtnFace());
    Frame3D(p, f, SysColor::Window(), SysColor::Window());

    const QRect button = ButtonRect();
    if (!isEditable()) {
      const QRect edit(f.left(), f.top(), button.left() - f.left(), f.height());
      const bool selected = hasFocus() && !view()->isVisible();
      if (FOwnerDraw) {
        DrawItem(p, edit, currentIndex(), selected, false);
      } else {
        p.fillRect(edit, selected  ? SysColor::Highlight()
                         : enabled ? SysColor::Window()
                                   : SysColor::BtnFace());
        p.setPen(selected  ? SysColor::HighlightText()
                 : enabled ? SysColor::WindowText()
                           : SysColor::BtnShadow());
        p.drawText(edit.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   currentText());
      }
    }

    if (button.width() <= 0)
      return;
    p.fillRect(button, SysColor::BtnFace());
    // When FState is 0, the button has a window-coloured outline and no 3D edge. Any set bit gives
    // a face outline and a raised edge, which is sunken while bit 2 is set; the arrow then shifts
    // one pixel down and to the right.
    FrameRectIn(p, button, FState == 0 ? SysColor::Window() : SysColor::BtnFace());
    const bool pressed = FState & 2;
    if (FState != 0) {
      if (pressed)
        DrawSunken(p, button);
      else
        DrawRaised(p, button);
    }
    DrawDownArrow(p, button.translated(pressed ? 1 : 0, pressed ? 1 : 0),
                  enabled ? SysColor::WindowText() : SysColor::BtnShadow());
  });
}

void TZRTTBComboBox::enterEvent(QEnterEvent* Event)
{
  SetStateBit(1, true);
  QComboBox::enterEvent(Event);
}

void TZRTTBComboBox::leaveEvent(QEvent* Event)
{
  // With focus, the hover bit stays set after the mouse leaves; focusOutEvent clears it later
  // unless the mouse is over the box then.
  if (!hasFocus())
    SetStateBit(1, false);
  QComboBox::leaveEvent(Event);
}

void TZRTTBComboBox::focusInEvent(QFocusEvent* Event)
{
  SetStateBit(4, true);
  QComboBox::focusInEvent(Event);
}

void TZRTTBComboBox::focusOutEvent(QFocusEvent* Event)
{
  SetStateBit(4, false);
  if (!underMouse())
    SetStateBit(1, false);
  QComboBox::focusOutEvent(Event);
}

void TZRTTBComboBox::mousePressEvent(QMouseEvent* Event)
{
  if (Event->button() == Qt::LeftButton)
    SetStateBit(2, true);
  QComboBox::mousePressEvent(Event);
}

void TZRTTBComboBox::mouseReleaseEvent(QMouseEvent* Event)
{
  if (Event->button() == Qt::LeftButton)
    SetStateBit(2, false);
  QComboBox::mouseReleaseEvent(Event);
}

void TZRTTBComboBox::changeEvent(QEvent* Event)
{
  if (Event->type() == QEvent::FontChange)
    FitHeight();
  if (Event->type() == QEvent::EnabledChange)
    update();
  QComboBox::changeEvent(Event);
}

void TZRTTBComboBox::resizeEvent(QResizeEvent* Event)
{
  QComboBox::resizeEvent(Event);
  // An editable box's line edit fills the area left of the button, inset 3 pixels: with the button
  // at x 82 in a 25-high box, it is 79 x 19.
  if (QLineEdit* e = lineEdit())
    e->setGeometry(3, 3, ButtonRect().left() - 3, height() - 6);
}

// ---------------------------------------------------------------------------

TZRTTBFontWindow::TZRTTBFontWindow(QWidget* Parent)
  : QWidget(Parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                      Qt::WindowDoesNotAcceptFocus)
{
  setObjectName(QStringLiteral("ZRTTBFontWindow"));
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  // The height fits one 20-point line plus 20 pixels; SetText keeps that height and sets only the
  // width, which is the text's advance plus 25.
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(20);
  setFont(f);
  resize(100, QFontMetrics(f).height() + 20);
}

void TZRTTBFontWindow::SetText(const QString& Text, const QString& FontName)
{
  FText = Text;
  QFont f(FontName);
  f.setPointSize(20);
  setFont(f);
  resize(QFontMetrics(f).horizontalAdvance(Text) + 25, height());
  update();
}

void TZRTTBFontWindow::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    p.fillRect(rect(), SysColor::Window());
    FrameRectIn(p, rect(), SysColor::WindowFrame());
    p.setPen(SysColor::WindowText());
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, FText);
  });
}

// ---------------------------------------------------------------------------

void EnumScreenFonts(QStringList& List)
{
  QString last;
  // add skips a name equal, ignoring case, to the one added just before it, so only adjacent
  // repeats such as several foundries of one family collapse.
  auto add = [&](const QString& Name) {
    if (!last.isNull() && Name.compare(last, Qt::CaseInsensitive) == 0)
      return;
    List.append(Name);
    last = Name;
  };
  const QStringList families = QFontDatabase::families();
  for (const QString& f : families)
    if (QFontDatabase::isScalable(f) && !QFontDatabase::isPrivateFamily(f)) {
      // A family made by several foundries is listed by Qt once per
      // foundry ("C059 [urw]"); the user picks the family.
      const qsizetype foundry = f.indexOf(QLatin1String(" ["));
      // Example: "C059 [urw]" is added as "C059"; a name with " [" at position 0, or without the
      // closing bracket, is added whole.
      add(foundry > 0 && f.endsWith(QLatin1Char(']')) ? f.left(foundry) : f);
    }
  // Documents name the standard fonts of other desktops; the drawing code
  // shows them with their metric twins, so the list offers them where those
  // are installed.
  static const char* const Twins[][2] = {{"Arial", "Liberation Sans"},
                                         {"Arial Narrow", "Liberation Sans Narrow"},
                                         {"Courier New", "Liberation Mono"},
                                         {"Times New Roman", "Liberation Serif"}};
  // A name is added only when its twin family is present and the name is not yet in List; it goes
  // at the end, so callers sort afterward.
  for (const auto& t : Twins)
    if (IndexOfNoCase(families, QLatin1String(t[1])) >= 0 && IndexOfNoCase(List, QLatin1String(t[0])) < 0)
      add(QLatin1String(t[0]));
}

TZRTTBFontComboBox::TZRTTBFontComboBox(QWidget* Parent) : TZRTTBComboBox(Parent)
{
  SetOwnerDraw(true);
  EnumScreenFonts(FFontList);
  // Sorting puts case variants next to each other, which the loop below relies on.
  std::sort(FFontList.begin(), FFontList.end(), LessNoCase);
  // Names equal but for case appear once.
  QString previous = QStringLiteral("-.-");
  // Walking backward keeps removeAt from shifting indices that are still to be visited; of each
  // case-equal run, the last entry in sorted order stays.
  for (int i = int(FFontList.size()) - 1; i >= 0; --i) {
    if (FFontList[i].compare(previous, Qt::CaseInsensitive) == 0)
      FFontList.removeAt(i);
    else
      previous = FFontList[i];
  }
  SetItemsFromList(QString());
  connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this,
          [this] { RunCommand([&] { FontsChanged(); }); });
}

TZRTTBFontComboBox::~TZRTTBFontComboBox() = default;

TZRTTBFontWindow* TZRTTBFontComboBox::PreviewWindow() const
{
  if (!FPreview)
    FPreview = new TZRTTBFontWindow(const_cast<TZRTTBFontComboBox*>(this));
  return FPreview;
}

void TZRTTBFontComboBox::SetItemsFromList(const QString& Previous)
{
  clear();
  addItems(FFontList);
  if (FFontList.isEmpty())
    return;
  // Matching ignores case; a previous name that is no longer installed falls back to index 0.
  const int i = IndexOfNoCase(FFontList, Previous);
  setCurrentIndex(i >= 0 ? i : 0);
}

void TZRTTBFontComboBox::FontsChanged()
{
  // Both are read before the rebuild, because SetItemsFromList clears the items and with them the
  // current one.
  const QString previous = GetFontName();
  const QString missing = placeholderText();
  FFontList.clear();
  EnumScreenFonts(FFontList);
  std::sort(FFontList.begin(), FFontList.end(), LessNoCase);
  // If no item was current but a missing font was shown, SetFontName below looks it up again: an
  // installed font becomes current, otherwise it stays as the placeholder.
  SetItemsFromList(previous);
  // The font the text asks for, installed now or still missing.
  if (previous.isEmpty() && !missing.isEmpty())
    SetFontName(missing);
}

void TZRTTBFontComboBox::GetFontName(QString& Name) const { Name = GetFontName(); }

QString TZRTTBFontComboBox::GetFontName() const
{
  const int i = currentIndex();
  return i >= 0 ? itemText(i) : QString();
}

void TZRTTBFontComboBox::SetFontName(const QString& Name)
{
  QStringList items;
  for (int i = 0; i < count(); ++i)
    items << itemText(i);
  const int i = IndexOfNoCase(items, Name);
  // A font the system lacks is no choice of the list, but the box still
  // says which font the text asks for.
  setPlaceholderText(i < 0 ? Name : QString());
  // An unknown name gives -1, which leaves no item current, so the placeholder is shown; DrawItem
  // draws it for index -1.
  setCurrentIndex(i);
}

void TZRTTBFontComboBox::showPopup()
{
  TZRTTBComboBox::showPopup();
  // The preview is placed after the list opens, just right of and below the box's bottom-right
  // corner.
  PreviewWindow()->move(mapToGlobal(QPoint(width() - 1, height())));
  PreviewWindow()->show();
}

void TZRTTBFontComboBox::hidePopup()
{
  if (FPreview)
    FPreview->hide();
  TZRTTBComboBox::hidePopup();
}

void TZRTTBFontComboBox::DrawItem(QPainter& P, const QRect& R, int Index, bool Selected, bool Focused)
{
  const bool enabled = isEnabled();
  P.fillRect(R, Selected ? SysColor::Highlight() : enabled ? SysColor::Window() : SysColor::BtnFace());
  // Only the background is drawn for an index past the items, or for -1 without a placeholder.
  if (Index >= count() || (Index < 0 && placeholderText().isEmpty()))
    return;
  const QString name = Index < 0 ? placeholderText() : itemText(Index);
  // Painting the selected row of the open list is what updates the preview: it shows the name, a
  // dash and PreviewText, set in that font.
  if (Index >= 0 && Selected && view()->isVisible())
    PreviewWindow()->SetText(name + QStringLiteral(" - ") + PreviewText, name);
  P.setFont(font());
  P.setPen(Selected ? SysColor::HighlightText() : enabled ? SysColor::WindowText() : SysColor::BtnShadow());
  // The name starts 20 pixels in to leave room for the sign, which is drawn twice, 4 pixels right
  // and 3 down apart, first in the face colour and then in black.
  P.drawText(R.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
  DrawFontSign(P, R.left() + 3, R.top() + 1, enabled ? SysColor::BtnFace() : SysColor::BtnShadow());
  DrawFontSign(P, R.left() + 7, R.top() + 4, enabled ? QColor(Qt::black) : SysColor::BtnShadow());
  if (Focused)
    DrawFocusRectIn(P, R);
}
