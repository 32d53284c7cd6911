#include "pictures/ui/FilterSlider.h"

#include "core/Numerics.h"
#include "core/ui/CommandWrapper.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <cmath>

namespace {

void SunkenEdge(QPainter& P, const QRect& R, const QPalette& Pal)
{
  P.setPen(Pal.color(QPalette::Mid));
  P.drawLine(R.left(), R.top(), R.right(), R.top());
  P.drawLine(R.left(), R.top(), R.left(), R.bottom());
  P.setPen(Pal.color(QPalette::Light));
  P.drawLine(R.left(), R.bottom(), R.right(), R.bottom());
  P.drawLine(R.right(), R.top(), R.right(), R.bottom());
}

void RaisedEdge(QPainter& P, const QRect& R, const QPalette& Pal)
{
  P.setPen(Pal.color(QPalette::Light));
  P.drawLine(R.left(), R.top(), R.right(), R.top());
  P.drawLine(R.left(), R.top(), R.left(), R.bottom());
  P.setPen(Pal.color(QPalette::Dark));
  P.drawLine(R.left(), R.bottom(), R.right(), R.bottom());
  P.drawLine(R.right(), R.top(), R.right(), R.bottom());
}

} // namespace

TFilterSlider::TFilterSlider(QWidget* Parent) : QWidget(Parent), FEdit(new QLineEdit(this))
{
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  FEdit->installEventFilter(this);
  FTimer.setSingleShot(false);
  FTimer.setInterval(0);
  connect(&FTimer, &QTimer::timeout, this, [this] { RunCommand([this] { TimerFired(); }); });
  connect(FEdit, &QLineEdit::textChanged, this, [this] { RunCommand([this] { EditTextChanged(); }); });
  resize(200, 20);
  Relayout();
  WriteEditText();
}

float TFilterSlider::MinValue() const { return FMode == TSliderMode::smLinear ? -100.0f : 0.1f; }
float TFilterSlider::MaxValue() const { return FMode == TSliderMode::smLinear ? 100.0f : 10.0f; }
float TFilterSlider::NeutralValue() const { return FMode == TSliderMode::smLinear ? 0.0f : 1.0f; }

float TFilterSlider::Clamp(float V) const
{
  if (!(V >= MinValue()))
    return MinValue();
  return V > MaxValue() ? MaxValue() : V;
}

QRect TFilterSlider::TrackRect() const
{
  return QRect(QPoint(6, 4), QPoint(EditLeft() - 12 - 1, height() - 3 - 1));
}

int TFilterSlider::ThumbLeft() const
{
  const QRect t = TrackRect();
  const int lt = t.left(), wt = t.width();
  if (FMode == TSliderMode::smLinear)
    return Round((FPosition + 100.0L) / 200.0L * wt) + lt - 3;
  return lt - 3 + Round(wt * (std::log10(static_cast<long double>(FPosition)) + 1) / 2);
}

float TFilterSlider::PositionFromX(int X) const
{
  const QRect t = TrackRect();
  int wt = t.width();
  if (wt % 2)
    ++wt;
  if (wt <= 0)
    return FPosition;
  const int lt = t.left();
  float v;
  if (FMode == TSliderMode::smLinear)
    v = float(double(X - lt) / wt * 200 - 100);
  else
    v = float(std::pow(10.0, double(X - lt) * 2 / wt - 1));
  return Clamp(v);
}

void TFilterSlider::StorePosition(float V)
{
  V = Clamp(V);
  if (V != FPosition) {
    FPosition = V;
    update(QRect(0, 0, EditLeft(), height()));
  }
}

QString TFilterSlider::EditText() const
{
  if (FMode == TSliderMode::smLinear)
    return QString::number(Round(FPosition));
  return QLocale().toString(double(FPosition), 'f', 2);
}

void TFilterSlider::WriteEditText()
{
  FUpdating = true;
  const QString t = EditText();
  if (FEdit->text() != t)
    FEdit->setText(t);
  FUpdating = false;
}

void TFilterSlider::SetPosition(float Value)
{
  StorePosition(Value);
  WriteEditText();
  Changed();
}

void TFilterSlider::SetSliderMode(TSliderMode Mode)
{
  FMode = Mode;
  FPosition = Clamp(FPosition);
  update();
}

void TFilterSlider::SetChangeDelay(int Milliseconds) { FTimer.setInterval(std::max(0, Milliseconds)); }

void TFilterSlider::Changed()
{
  if (FTimer.interval() > 0) {
    FTimer.start();
    return;
  }
  if (OnChange)
    OnChange(this);
}

bool TFilterSlider::FlushChange()
{
  if (!FTimer.isActive())
    return false;
  TimerFired();
  return true;
}

void TFilterSlider::TimerFired()
{
  FTimer.stop();
  repaint(QRect(0, 0, EditLeft(), height()));
  if (OnChange)
    OnChange(this);
}

void TFilterSlider::EditTextChanged()
{
  if (FUpdating)
    return;
  bool ok = false;
  const double typed = QLocale().toDouble(FEdit->text(), &ok);
  if (!ok)
    return;
  const float v = Clamp(float(typed));
  StorePosition(v);
  if (std::fabs(v - typed) >= 1e-6)
    WriteEditText();
  Changed();
}

bool TFilterSlider::eventFilter(QObject* Watched, QEvent* E)
{
  if (Watched == FEdit) {
    if (E->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(E);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        setFocus(Qt::OtherFocusReason);
        return true;
      }
      const QString t = k->text();
      if (!t.isEmpty() && k->key() != Qt::Key_Backspace && k->key() != Qt::Key_Tab &&
          k->key() != Qt::Key_Backtab && k->key() != Qt::Key_Escape) {
        const QChar dec = QLocale().decimalPoint().at(0);
        for (QChar c : t)
          if (!(c.isDigit() || c == u'-' || c == dec))
            return true; // refused
      }
    } else if (E->type() == QEvent::FocusOut) {
      RunCommand([this] { WriteEditText(); });
    }
  }
  return QWidget::eventFilter(Watched, E);
}

int TFilterSlider::EditLeft() const
{
  return width() - QFontMetrics(font()).horizontalAdvance(QStringLiteral("10,00")) - 12;
}

void TFilterSlider::Relayout()
{
  const QFontMetrics fm(font());
  setFixedHeight(fm.height() + 10);
  FEdit->setGeometry(EditLeft(), 2, fm.horizontalAdvance(QStringLiteral("10,00")) + 10, height() - 4);
}

void TFilterSlider::resizeEvent(QResizeEvent* E)
{
  QWidget::resizeEvent(E);
  Relayout();
}

void TFilterSlider::changeEvent(QEvent* E)
{
  QWidget::changeEvent(E);
  if (E->type() == QEvent::FontChange)
    Relayout();
}

void TFilterSlider::keyPressEvent(QKeyEvent* E)
{
  RunCommand([&] {
    const float small = FMode == TSliderMode::smLinear ? 1.0f : 0.1f;
    const float big = FMode == TSliderMode::smLinear ? 10.0f : 1.0f;
    switch (E->key()) {
    case Qt::Key_Home: SetPosition(MinValue()); break;
    case Qt::Key_End: SetPosition(MaxValue()); break;
    case Qt::Key_Left:
    case Qt::Key_Up: SetPosition(FPosition - small); break;
    case Qt::Key_Right:
    case Qt::Key_Down: SetPosition(FPosition + small); break;
    case Qt::Key_PageUp: SetPosition(FPosition - big); break;
    case Qt::Key_PageDown: SetPosition(FPosition + big); break;
    case Qt::Key_R: SetPosition(NeutralValue()); break;
    default: E->ignore(); return;
    }
    E->accept();
  });
}

void TFilterSlider::mousePressEvent(QMouseEvent* E)
{
  RunCommand([&] {
    setFocus(Qt::MouseFocusReason);
    if (E->button() != Qt::LeftButton)
      return;
    const int x = int(E->position().x());
    const QRect t = TrackRect();
    const int tl = ThumbLeft();
    if (x >= tl && x < tl + 6) {
      FDragging = true;
    } else if (t.contains(E->position().toPoint())) {
      StorePosition(PositionFromX(x));
      WriteEditText();
      Changed();
      FDragging = true;
    }
  });
}

void TFilterSlider::mouseMoveEvent(QMouseEvent* E)
{
  RunCommand([&] {
    if (!FDragging)
      return;
    StorePosition(PositionFromX(int(E->position().x())));
    WriteEditText();
    Changed();
  });
}

void TFilterSlider::mouseReleaseEvent(QMouseEvent*) { FDragging = false; }

void TFilterSlider::focusInEvent(QFocusEvent* E)
{
  FFocused = true;
  update();
  QWidget::focusInEvent(E);
}

void TFilterSlider::focusOutEvent(QFocusEvent* E)
{
  FFocused = false;
  update();
  QWidget::focusOutEvent(E);
}

void TFilterSlider::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    const QRect t = TrackRect();
    const int lt = t.left();
    // Groove: the track's top four pixels.
    const QRect groove(t.left(), t.top(), t.width(), 4);
    SunkenEdge(p, groove, pal);
    const int tl = ThumbLeft();
    const int centre =
      FMode == TSliderMode::smLinear ? lt + t.width() / 2 : lt - 3 + Round(t.width() / 2.0L) + 3;
    const int from = std::min(centre, tl + 3), to = std::max(centre, tl + 3);
    if (to > from)
      p.fillRect(QRect(from, groove.top() + 1, to - from, 2), pal.color(QPalette::Highlight));
    // Scale.
    p.setPen(pal.color(QPalette::Dark));
    const int n = t.width() - 1;
    const int top = t.top() + 6, bottom = t.bottom();
    if (FMode == TSliderMode::smLinear) {
      for (int i = 0; i <= 20; ++i) {
        const int x = lt + MulDiv(i, n, 20);
        const int y0 = i % 5 == 0 ? top : top + (bottom - top) / 2;
        p.drawLine(x, y0, x, bottom);
      }
    } else {
      for (double v : {0.1, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0}) {
        const int x = Round(lt + n / 2.0L + std::log10(static_cast<long double>(v)) * n / 2.0L);
        p.drawLine(x, top, x, bottom);
      }
    }
    // Thumb.
    const QRect thumb(tl, t.top(), 6, t.height());
    p.fillRect(thumb, pal.color(QPalette::Button));
    RaisedEdge(p, thumb, pal);
    p.fillRect(thumb.adjusted(2, 2, -2, -2), pal.color(QPalette::Highlight));
    if (FFocused) {
      QStyleOptionFocusRect o;
      o.initFrom(this);
      o.rect = rect();
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
    }
  });
}
