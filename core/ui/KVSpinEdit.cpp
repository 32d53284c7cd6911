/*
 * A spin edit in three layers. TKVTimerSpeedButton is a painted button that calls OnClick on a
 * press and then again from a timer while held. TKVSpinButton stacks an up and a down button over
 * a drag strip and turns clicks, arrow keys and vertical drags into OnUpClick and OnDownClick.
 * TKVSpinEdit is a line edit that takes only signs and digits, carries a TKVSpinButton at its
 * right edge and steps its integer value by Increment, kept within MinValue..MaxValue. Handlers
 * that run callbacks go through RunCommand.
 */
#include "core/ui/KVSpinEdit.h"

#include "core/NumberEntry.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/KeyChar.h"
#include "core/ui/LocalizerForm.h"
#include "core/ui/ZRTValidateEdit.h"
#include "platform/Services.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

// The first repeat comes after 400 ms of holding, each later one 100 ms after the last.
constexpr int InitRepeatPause = 400;
constexpr int RepeatPause = 100;

// A glyph drawn grey for a disabled button.
QImage Greyed(const QImage& Glyph)
{
  // SourceIn keeps each pixel's alpha and replaces its colour with grey, so the glyph keeps its
  // shape.
  QImage G = Glyph.convertToFormat(QImage::Format_ARGB32);
  QPainter P(&G);
  P.setCompositionMode(QPainter::CompositionMode_SourceIn);
  P.fillRect(G.rect(), QColor(128, 128, 128));
  return G;
}

} // namespace

QImage KVSpinGlyph(bool Up)
{
  // A solid triangle 7 pixels wide and 4 high.
  QImage G(7, 4, QImage::Format_ARGB32);
  G.fill(Qt::transparent);
  // Row r covers X 3 - r..3 + r, giving rows of 1, 3, 5 and 7 pixels; the up glyph has its tip at
  // row 0, the down glyph at row 3.
  for (int Row = 0; Row < 4; ++Row) {
    const int Y = Up ? Row : 3 - Row;
    for (int X = 3 - Row; X <= 3 + Row; ++X)
      G.setPixel(X, Y, qRgb(0, 0, 0));
  }
  return G;
}

QCursor KVSpinCursor()
{
  // A double arrow up and down with a bar across: "drag up or down".
  static const QCursor Cursor = [] {
    QImage Img(32, 32, QImage::Format_ARGB32);
    Img.fill(Qt::transparent);
    const QRgb Black = qRgb(0, 0, 0);
    const QRgb White = qRgb(255, 255, 255);
    // Each point is painted as a square of 2 * Grow + 1 pixels: the white pass paints 3x3, the
    // black pass then 1x1 over it, leaving a white halo.
    auto Paint = [&](int Grow, QRgb Colour) {
      auto Put = [&](int X, int Y) {
        for (int DY = -Grow; DY <= Grow; ++DY)
          for (int DX = -Grow; DX <= Grow; ++DX)
            Img.setPixel(X + DX, Y + DY, Colour);
      };
      // The shaft runs at x 15 from y 4 to 26, each head has two diagonals of 4 pixels from its
      // tip, and the bar crosses at y 15 from x 10 to 20.
      for (int Y = 4; Y <= 26; ++Y) // shaft
        Put(15, Y);
      for (int I = 1; I <= 4; ++I) { // heads
        Put(15 - I, 4 + I);
        Put(15 + I, 4 + I);
        Put(15 - I, 26 - I);
        Put(15 + I, 26 - I);
      }
      for (int X = 10; X <= 20; ++X) // bar
        Put(X, 15);
    };
    Paint(1, White);
    Paint(0, Black);
    // The hot spot is the middle of the bar.
    return QCursor(QPixmap::fromImage(Img), 15, 15);
  }();
  return Cursor;
}

// --- TKVTimerSpeedButton

TKVTimerSpeedButton::TKVTimerSpeedButton(QWidget* Parent) : QWidget(Parent) { setFocusPolicy(Qt::NoFocus); }

void TKVTimerSpeedButton::Click()
{
  if (OnClick)
    OnClick();
}

void TKVTimerSpeedButton::TimerExpired()
{
  // The timer first runs at InitRepeatPause and switches to RepeatPause here, after its first
  // shot.
  if (!FRepeatTimer)
    return;
  FRepeatTimer->setInterval(RepeatPause);
  // Clicks only while the button shows pressed (pointer inside); a false result from RunCommand
  // stops repeating.
  if (FDown && !RunCommand([&] { Click(); }))
    FRepeatTimer->stop();
}

void TKVTimerSpeedButton::mousePressEvent(QMouseEvent* Event)
{
  if (Event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(Event);
    return;
  }
  // FPressed records the held button, FDown whether it is drawn down (pointer inside).
  FPressed = FDown = true;
  update();
  // OnMouseDown runs before the first Click, so TKVSpinButton moves focus before the value steps.
  RunCommand([&] {
    if (OnMouseDown)
      OnMouseDown(Event);
    Click();
  });
  // FPressed is read again after the handlers ran, so a release handled meanwhile starts no timer.
  if (RepeatEnabled && FPressed) {
    if (!FRepeatTimer) {
      FRepeatTimer = new QTimer(this);
      connect(FRepeatTimer, &QTimer::timeout, this, &TKVTimerSpeedButton::TimerExpired);
    }
    FRepeatTimer->setInterval(InitRepeatPause);
    FRepeatTimer->start();
  }
}

void TKVTimerSpeedButton::mouseMoveEvent(QMouseEvent* Event)
{
  if (!FPressed)
    return;
  // Dragging off the button pops it up; the timer keeps running but TimerExpired clicks only while
  // FDown, so moving back in resumes repeating.
  const bool Inside = rect().contains(Event->position().toPoint());
  if (Inside != FDown) {
    FDown = Inside;
    update();
  }
}

void TKVTimerSpeedButton::mouseReleaseEvent(QMouseEvent* Event)
{
  if (Event->button() != Qt::LeftButton)
    return;
  FPressed = FDown = false;
  if (FRepeatTimer)
    FRepeatTimer->stop();
  update();
}

void TKVTimerSpeedButton::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter P(this);
    const QPalette& Pal = palette();
    const QRect R = rect();
    P.fillRect(R, Pal.color(QPalette::Button));
    // A raised (or, while down, sunken) bevel of one pixel each side.
    const QColor Light = FDown ? Pal.color(QPalette::Dark) : Pal.color(QPalette::Light);
    const QColor Dark = FDown ? Pal.color(QPalette::Light) : Pal.color(QPalette::Dark);
    P.setPen(Light);
    P.drawLine(R.left(), R.top(), R.right() - 1, R.top());
    P.drawLine(R.left(), R.top(), R.left(), R.bottom() - 1);
    P.setPen(Dark);
    P.drawLine(R.left(), R.bottom(), R.right(), R.bottom());
    P.drawLine(R.right(), R.top(), R.right(), R.bottom());
    // Glyph is a strip of NumGlyphs equal cells: cell 0 for enabled and cell 1 for disabled; a
    // 14-pixel glyph with 2 cells gives cells 7 wide. With one cell, Greyed makes the disabled
    // look.
    const int Cells = qMax(1, NumGlyphs);
    const int CellW = Glyph.width() / Cells;
    if (CellW > 0) {
      QImage Cell = Glyph.copy(0, 0, CellW, Glyph.height());
      if (!isEnabled())
        Cell = Cells > 1 ? Glyph.copy(CellW, 0, CellW, Glyph.height()) : Greyed(Cell);
      // Centred, and moved one pixel right and down while pressed.
      const int Shift = FDown ? 1 : 0;
      P.drawImage((R.width() - CellW) / 2 + Shift, (R.height() - Cell.height()) / 2 + Shift, Cell);
    }
    if (FocusRect) {
      // The focus rectangle lies 3 pixels inside the edge and moves with the glyph.
      QRect F = R.adjusted(3, 3, -3, -3);
      if (FDown)
        F.translate(1, 1);
      P.setPen(QPen(Pal.color(QPalette::WindowText), 1, Qt::DotLine));
      P.drawRect(F.adjusted(0, 0, -1, -1));
    }
  });
}

// --- TKVSpinButton

TKVSpinButton::TKVSpinButton(QWidget* Parent) : QWidget(Parent)
{
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);
  QPalette Pal = palette();
  // With autofill on, the gaps between the children show in the Dark colour.
  Pal.setColor(QPalette::Window, Pal.color(QPalette::Dark));
  setPalette(Pal);

  FDragStrip = new QWidget(this);
  FDragStrip->setObjectName(QStringLiteral("DragStrip"));
  FDragStrip->setAutoFillBackground(true);
  FDragStrip->setCursor(KVSpinCursor());
  // The strip's paint and mouse events are handled in eventFilter.
  FDragStrip->installEventFilter(this);

  auto MakeButton = [this](bool Up) {
    auto* B = new TKVTimerSpeedButton(this);
    B->setObjectName(Up ? QStringLiteral("UpButton") : QStringLiteral("DownButton"));
    B->RepeatEnabled = true;
    B->Glyph = KVSpinGlyph(Up);
    // Presses are reported so focus can follow; clicks go to OnUpClick or OnDownClick, read when
    // the click happens.
    B->OnMouseDown = [this, B](QMouseEvent* E) { BtnMouseDown(B, E); };
    B->OnClick = [this, Up] {
      const std::function<void()>& H = Up ? OnUpClick : OnDownClick;
      if (H)
        H();
    };
    return B;
  };
  FUpButton = MakeButton(true);
  FDownButton = MakeButton(false);
  // The up button holds the focus rectangle until another is chosen.
  FFocusedButton = FUpButton;
  resize(20, 15);
}

void TKVSpinButton::SetUpGlyph(const QImage& Glyph)
{
  // A null glyph brings back the default triangle with one cell, and UpGlyph then returns null, so
  // only a caller's own glyph is handed back.
  FUserGlyph[0] = !Glyph.isNull();
  FUpButton->Glyph = FUserGlyph[0] ? Glyph : KVSpinGlyph(true);
  if (!FUserGlyph[0])
    FUpButton->NumGlyphs = 1;
  FUpButton->update();
}

void TKVSpinButton::SetDownGlyph(const QImage& Glyph)
{
  FUserGlyph[1] = !Glyph.isNull();
  FDownButton->Glyph = FUserGlyph[1] ? Glyph : KVSpinGlyph(false);
  if (!FUserGlyph[1])
    FDownButton->NumGlyphs = 1;
  FDownButton->update();
}

void TKVSpinButton::SetUpNumGlyphs(int N)
{
  FUpButton->NumGlyphs = qMax(1, N);
  FUpButton->update();
}

void TKVSpinButton::SetDownNumGlyphs(int N)
{
  FDownButton->NumGlyphs = qMax(1, N);
  FDownButton->update();
}

QImage TKVSpinButton::UpGlyph() const { return FUserGlyph[0] ? FUpButton->Glyph : QImage(); }
QImage TKVSpinButton::DownGlyph() const { return FUserGlyph[1] ? FDownButton->Glyph : QImage(); }

void TKVSpinButton::AdjustSize(int& W, int& H)
{
  // Width is raised to at least 16.
  if (W < 16)
    W = 16;
  const int Half = H / 2;
  // The buttons lie over the strip, which shows as a band between them.
  FUpButton->setGeometry(0, 1, W, Half - 1);
  FDragStrip->setGeometry(0, Half, W + 1, H - Half + 1);
  FDownButton->setGeometry(0, H - Half + 1, W, Half - 1);
  FUpButton->raise();
  FDownButton->raise();
}

void TKVSpinButton::resizeEvent(QResizeEvent* Event)
{
  QWidget::resizeEvent(Event);
  int W = width();
  int H = height();
  AdjustSize(W, H);
  // Only a raised width is applied; the height stays. The nested resizeEvent then finds W at least
  // 16 and resizes no further.
  if (W != width())
    resize(W, H);
}

void TKVSpinButton::BtnMouseDown(TKVTimerSpeedButton* Sender, QMouseEvent* Event)
{
  if (Event->button() != Qt::LeftButton)
    return;
  SetFocusBtn(Sender);
  QWidget* F = FFocusControl;
  // A focus control that takes tab focus, is enabled, visible and not yet focused receives focus;
  // otherwise the spin button takes it if it can.
  if (F && F->focusPolicy() & Qt::TabFocus && F->isEnabled() && F->isVisible() && !F->hasFocus())
    F->setFocus(Qt::MouseFocusReason);
  else if (focusPolicy() & Qt::TabFocus && !hasFocus() && isEnabled() && isVisible())
    setFocus(Qt::MouseFocusReason);
}

void TKVSpinButton::SetFocusBtn(TKVTimerSpeedButton* Btn)
{
  // Without tab focus no focus rectangle is ever shown, so the choice is left alone. The old
  // button loses its rectangle; the new one gets it only while the spin button has focus.
  if (!(focusPolicy() & Qt::TabFocus) || Btn == FFocusedButton)
    return;
  FFocusedButton->FocusRect = false;
  FFocusedButton->update();
  FFocusedButton = Btn;
  if (hasFocus()) {
    FFocusedButton->FocusRect = true;
    FFocusedButton->update();
  }
}

void TKVSpinButton::keyPressEvent(QKeyEvent* Event)
{
  switch (Event->key()) {
  // Space clicks the button that has focus; Up and Down first move focus to their button, then
  // click it.
  case Qt::Key_Space: RunCommand([&] { FFocusedButton->Click(); }); break;
  case Qt::Key_Up:
    SetFocusBtn(FUpButton);
    RunCommand([&] { FUpButton->Click(); });
    break;
  case Qt::Key_Down:
    SetFocusBtn(FDownButton);
    RunCommand([&] { FDownButton->Click(); });
    break;
  default: QWidget::keyPressEvent(Event); return;
  }
  // Handled keys are accepted so they do not reach the parent.
  Event->accept();
}

void TKVSpinButton::focusInEvent(QFocusEvent* Event)
{
  QWidget::focusInEvent(Event);
  FFocusedButton->FocusRect = true;
  FFocusedButton->update();
}

void TKVSpinButton::focusOutEvent(QFocusEvent* Event)
{
  QWidget::focusOutEvent(Event);
  FFocusedButton->FocusRect = false;
  FFocusedButton->update();
}

bool TKVSpinButton::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == FDragStrip) {
    switch (Event->type()) {
    case QEvent::Paint: {
      QPainter P(FDragStrip);
      // The strip is filled with the spin button's Dark colour and nothing else.
      P.fillRect(FDragStrip->rect(), palette().color(QPalette::Dark));
      return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    // All three mouse events are taken here and go no further.
    case QEvent::MouseButtonRelease: RunCommand([&] { StripMouse(Event); }); return true;
    default: break;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

void TKVSpinButton::StripMouse(QEvent* Event)
{
  auto* M = static_cast<QMouseEvent*>(Event);
  const int Y = M->position().toPoint().y();
  switch (Event->type()) {
  case QEvent::MouseButtonPress:
    // The press fixes the starting row; pressing at y 5 and moving to y 2 later gives three up
    // steps.
    if (M->button() == Qt::LeftButton)
      FLastY = Y;
    break;
  case QEvent::MouseMove:
    if (M->buttons() & Qt::LeftButton) {
      // One step per pixel moved; FLastY follows each step, so a step that
      // throws leaves the rest for the next move.
      while (FLastY > Y) {
        --FLastY;
        if (OnUpClick)
          OnUpClick();
      }
      while (FLastY < Y) {
        ++FLastY;
        if (OnDownClick)
          OnDownClick();
      }
    }
    break;
  case QEvent::MouseButtonRelease:
    if (M->button() == Qt::LeftButton)
      FLastY = 0;
    break;
  default: break;
  }
}

// --- TKVSpinEdit

namespace {

// Signs and digits only; where they stand in the text is not checked here.
bool SpinEditTakes(QChar C) { return C == u'+' || C == u'-' || (C >= u'0' && C <= u'9'); }

} // namespace

TKVSpinEdit::TKVSpinEdit(QWidget* Parent) : QLineEdit(Parent)
{
  // A pasted text meets the check of a typed one.
  setValidator(new TCharRefusingValidator(this, [](QChar C) { return SpinEditTakes(C); }));
  FButton = new TKVSpinButton(this);
  FButton->setObjectName(QStringLiteral("Button"));
  FButton->resize(15, 18);
  // Pressing a button focuses the edit rather than the spin button.
  FButton->SetFocusControl(this);
  FButton->OnUpClick = [this] { UpClick(); };
  FButton->OnDownClick = [this] { DownClick(); };
  FButton->setCursor(Qt::ArrowCursor);
  setText(QStringLiteral("0"));
  // Fires for every text change, including those made by SetValue and the focus-out rewrite.
  connect(this, &QLineEdit::textChanged, this, [this] {
    RunCommand([&] {
      if (OnChange)
        OnChange(this);
    });
  });
  setMinimumHeight(MinHeight());
}

int TKVSpinEdit::GetValue() const
{
  int V = 0;
  int Pos = 0;
  // Text that TextToInt refuses reads as MinValue.
  return TextToInt(text(), V, Pos) ? V : MinValue;
}

void TKVSpinEdit::SetValue(int Value) { setText(QString::number(CheckValue(Value))); }

int TKVSpinEdit::CheckValue(int Value) const
{
  // Equal MinValue and MaxValue switch the range off: every value passes.
  if (MinValue == MaxValue)
    return Value;
  if (Value < MinValue)
    return MinValue;
  if (Value > MaxValue)
    return MaxValue;
  return Value;
}

void TKVSpinEdit::Step(int Delta)
{
  if (isReadOnly()) {
    platform::MessageBeep();
    return;
  }
  // Stays inside int at both ends even without a range.
  const long long V = (long long)GetValue() + Delta;
  // INT_MAX + 1 is worked out as a long long and clamped back to INT_MAX.
  SetValue(int(std::clamp<long long>(V, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void TKVSpinEdit::UpClick() { Step(Increment); }
void TKVSpinEdit::DownClick() { Step(-Increment); }

int TKVSpinEdit::MinHeight() const
{
  // Four border lines, the text, a quarter of it and two more pixels.
  const int TextHeight = fontMetrics().height();
  // A text height of 13 gives 4 + 13 + 3 + 2 = 22.
  return 4 + TextHeight + TextHeight / 4 + 2;
}

void TKVSpinEdit::resizeEvent(QResizeEvent* Event)
{
  QLineEdit::resizeEvent(Event);
  setMinimumHeight(MinHeight());
  // Inside the frame at the right edge; the text keeps clear of it.
  const int BW = FButton->width();
  // The button sits one pixel in from the top, bottom and right; the right text margin of BW + 1
  // keeps the text from running under it.
  FButton->setGeometry(width() - BW - 1, 1, BW, height() - 2);
  setTextMargins(0, 0, BW + 1, 0);
}

void TKVSpinEdit::keyPressEvent(QKeyEvent* Event)
{
  if (Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down) {
    RunCommand([&] {
      // Arrow keys step the value instead of moving the caret; Step refuses only a read-only edit,
      // with a beep.
      if (Event->key() == Qt::Key_Up)
        UpClick();
      else
        DownClick();
    });
    Event->accept();
    return;
  }
  // Paste and cut go through only when CanEditClipboard allows; otherwise the key is swallowed
  // without a sound. Pasted text still meets the validator.
  if (Event->matches(QKeySequence::Paste) || Event->matches(QKeySequence::Cut)) {
    if (!CanEditClipboard()) {
      Event->accept();
      return;
    }
    QLineEdit::keyPressEvent(Event);
    return;
  }
  const QChar Key = TypedChar(Event);
  if (!Key.isNull()) {
    const char16_t C = Key.unicode();
    // With EditorEnabled off, backspace (8) and every printable character beep; other control
    // characters pass on.
    if (!EditorEnabled && (C == 8 || C >= 32)) {
      platform::MessageBeep();
      Event->accept();
      return;
    }
    // A character that is no part of a whole number is refused with a word:
    // dropped silently, "30.5" copies would be 305.
    if (!((C < 32 && C != 13) || SpinEditTakes(Key))) {
      ShowCommandError(InvalidCharMessage(Key));
      Event->accept();
      return;
    }
  }
  QLineEdit::keyPressEvent(Event);
}

void TKVSpinEdit::focusInEvent(QFocusEvent* Event)
{
  QLineEdit::focusInEvent(Event);
  // Focus from the keyboard selects the whole text; a mouse click leaves the caret where it was
  // clicked.
  if (AutoSelect && Event->reason() != Qt::MouseFocusReason)
    selectAll();
}

void TKVSpinEdit::focusOutEvent(QFocusEvent* Event)
{
  QLineEdit::focusOutEvent(Event);
  // Also an empty or pasted text is written back in its number form.
  RunCommand([&] {
    // With a range of 0..100, "250" is written back as "100", and an empty text as MinValue.
    const QString Checked = QString::number(CheckValue(GetValue()));
    if (text() != Checked)
      setText(Checked);
  });
}

void TKVSpinEdit::contextMenuEvent(QContextMenuEvent* Event)
{
  QMenu* Menu = createStandardContextMenu();
  // The standard Paste and Cut actions, found by their object names, are disabled under the same
  // rule keyPressEvent applies.
  if (!CanEditClipboard())
    for (QAction* A : Menu->actions())
      if (A->objectName() == QLatin1String("edit-paste") || A->objectName() == QLatin1String("edit-cut"))
        A->setEnabled(false);
  // The menu opens without blocking and deletes itself when it closes.
  Menu->setAttribute(Qt::WA_DeleteOnClose);
  Menu->popup(Event->globalPos());
}
