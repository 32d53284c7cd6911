/*
 * A dialog for picking a horizontal alignment (left, centre, right, justified) and a vertical
 * alignment (top, centre, bottom) for text, using flat speed buttons with drawn glyphs. A click on
 * any button runs UpdatePreview, which turns the pressed buttons into wrap flags and repaints the
 * preview box. The preview box then draws a sample text with those flags through DrawWrappedText.
 * ExecuteTextAlignDlg seeds the buttons from the caller's values, runs the dialog modally and
 * reads the choice back only on OK.
 */
#include "editor/ui/DlgAusrichtung.h"

#include "core/TextLayout.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/SpeedButton.h"
#include "platform/CanvasPainter.h"
#include "platform/Services.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A picture of four text lines: H 0 left, 1 centre, 2 right, 3 full;
// V >= 0 draws two lines at the top, middle or bottom of the box.
QImage AlignGlyph(int H, int V)
{
  QImage img(20, 20, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setPen(QColor(0x20, 0x20, 0x20));
  if (V >= 0) {
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(2, 2, 15, 15);
    p.setPen(QColor(0x20, 0x20, 0x20));
    // V 0, 1 and 2 put the pair of lines at y 5, 8 and 11. Any larger V also lands at the bottom.
    const int top = V == 0 ? 5 : V == 1 ? 8 : 11;
    p.drawLine(5, top, 14, top);
    p.drawLine(5, top + 3, 14, top + 3);
    return img;
  }
  const int lens[4] = {14, 9, 12, 7};
  for (int i = 0; i < 4; ++i) {
    const int y = 4 + i * 4;
    // Justified makes the first three lines full length and keeps the short last line, as
    // justified text looks.
    const int len = H == 3 && i < 3 ? 14 : lens[i];
    // Centred lines sit inside the 3..16 span, so a line of 9 starts at 3+(14-9)/2 = 5.
    // Right-aligned lines end at x 16.
    const int x = H == 1 ? 3 + (14 - len) / 2 : H == 2 ? 17 - len : 3;
    p.drawLine(x, y, x + len - 1, y);
  }
  return img;
}

// The preview: the sample wrapped into the whole box.
class TPreviewBox : public QFrame
{
public:
  explicit TPreviewBox(TDlgAusrichtung* Dlg) : QFrame(Dlg), FDlg(Dlg)
  {
    setFrameShape(QFrame::Box);
    // The content rect is filled white in full on every paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent* Event) override
  {
    QFrame::paintEvent(Event);
    // The frame is painted first, so the fill below covers only the contents inside it.
    RunCommand([&] {
      QPainter p(this);
      const QRect r = contentsRect();
      p.fillRect(r, Qt::white);
      platform::PainterCanvas c(&p, platform::DT_RASDISPLAY, platform::Screen().PixelsPerInchX(),
                                platform::Screen().PixelsPerInchY());
      platform::Font f;
      f.SetName(QStringLiteral("Arial"));
      // The font's pixels per inch is set to the screen's vertical value, so the size of 8 is
      // measured against the screen.
      f.SetPixelsPerInch(platform::Screen().PixelsPerInchY());
      f.SetSize(8);
      c.SetFont(f);
      c.SetBkMode(platform::TRANSPARENT);
      TWrapTextBox box;
      DrawWrappedText(c, TDlgAusrichtung::SampleText(),
                      TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), 0, FDlg->PreviewFlags(), box);
    });
  }

private:
  TDlgAusrichtung* FDlg;
};

} // namespace

TDlgAusrichtung::TDlgAusrichtung(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgAusrichtung"));
  setWindowTitle(QStringLiteral("Textausrichtung einstellen"));
  auto* v = new QVBoxLayout(this);
  auto* bar = new QWidget(this);
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(1);
  auto make = [&](const char* Name, const char* Hint, int Group, const QImage& Glyph) {
    auto* b = new TSpeedButton(bar);
    b->setObjectName(QLatin1String(Name));
    b->setToolTip(QString::fromUtf8(Hint));
    b->SetShowHint(true);
    b->SetFlat(true);
    // The horizontal buttons share group 1 and the vertical ones share group 2.
    b->SetGroupIndex(Group);
    b->SetGlyph(Glyph);
    b->setFixedSize(25, 25);
    h->addWidget(b);
    // Every button refreshes the preview when clicked.
    connect(b, &QAbstractButton::clicked, this, [this] { RunCommand([&] { UpdatePreview(); }); });
    return b;
  };
  cmdHLeft = make("cmdHLeft", "Linksbündig", 1, AlignGlyph(0, -1));
  cmdHCenter = make("cmdHCenter", "Zentriert", 1, AlignGlyph(1, -1));
  cmdHRight = make("cmdHRight", "Rechtsbündig", 1, AlignGlyph(2, -1));
  cmdHFull = make("cmdHFull", "Blocksatz", 1, AlignGlyph(3, -1));
  h->addSpacing(10);
  cmdVTop = make("cmdVTop", "Oben ausgerichtet", 2, AlignGlyph(0, 0));
  cmdVCenter = make("cmdVCenter", "Vertikal zentriert", 2, AlignGlyph(0, 1));
  cmdVBottom = make("cmdVBottom", "Unten ausgerichtet", 2, AlignGlyph(0, 2));
  h->addStretch(1);
  // Left and top are the starting choice until SetAlignment changes it.
  cmdHLeft->SetDown(true);
  cmdVTop->SetDown(true);
  pb = new TPreviewBox(this);
  pb->setObjectName(QStringLiteral("pb"));
  pb->setFixedSize(260, 120);
  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdAbbrechen);
  v->addWidget(bar);
  v->addWidget(pb);
  v->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  Loaded();
  // This is run once so the flags are set before the first paint.
  UpdatePreview();
}

QString TDlgAusrichtung::SampleText()
{
  return QStringLiteral("abcdef ghi jklmno pqr st uvwx yz abcdef ghi jklmno pqr stuvwxyz "
                        "abcdef ghi jklmno pqr st uvwx yz abcdef ghi jklmno pqr stuvwxyz");
}

void TDlgAusrichtung::SetAlignment(uint8_t H, uint8_t V)
{
  TSpeedButton* hb[] = {cmdHLeft, cmdHCenter, cmdHRight, cmdHFull};
  TSpeedButton* vb[] = {cmdVTop, cmdVCenter, cmdVBottom};
  // Values out of range are ignored, so H 5 leaves the current horizontal button pressed.
  if (H <= 3)
    hb[H]->SetDown(true);
  if (V <= 2)
    vb[V]->SetDown(true);
  UpdatePreview();
}

uint8_t TDlgAusrichtung::HAlign() const
{
  // Buttons are checked in this order, and when none is down the result falls back to 0, which is
  // left.
  if (cmdHCenter->Down())
    return 1;
  if (cmdHRight->Down())
    return 2;
  if (cmdHFull->Down())
    return 3;
  return 0;
}

uint8_t TDlgAusrichtung::VAlign() const
{
  if (cmdVCenter->Down())
    return 1;
  if (cmdVBottom->Down())
    return 2;
  return 0;
}

void TDlgAusrichtung::UpdatePreview()
{
  // Every pressed button adds its flag.
  int f = 0;
  if (cmdHLeft->Down())
    f |= wtLeft;
  if (cmdHCenter->Down())
    f |= wtCenter;
  if (cmdHRight->Down())
    f |= wtRight;
  if (cmdHFull->Down())
    f |= wtJustify;
  if (cmdVTop->Down())
    f |= wtTop;
  if (cmdVCenter->Down())
    f |= wtVCenter;
  if (cmdVBottom->Down())
    f |= wtBottom;
  // The preview box reads the flags through PreviewFlags. Calling update only schedules a repaint.
  FFlags = f;
  pb->update();
}

void TDlgAusrichtung::showEvent(QShowEvent* Event)
{
  TLocalizerForm::showEvent(Event);
  // The preview is recomputed each time the dialog is shown.
  RunCommand([&] { UpdatePreview(); });
}

bool ExecuteTextAlignDlg(uint8_t& HAlign, uint8_t& VAlign)
{
  TDlgAusrichtung d;
  d.SetAlignment(HAlign, VAlign);
  // On cancel, both values are left as the caller passed them.
  if (d.exec() != QDialog::Accepted)
    return false;
  HAlign = d.HAlign();
  VAlign = d.VAlign();
  return true;
}
