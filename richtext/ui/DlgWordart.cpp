/*
 * Edits the text, font, bold and italic style, alignment, line spacing, direction and envelope
 * effect of a WordArt. EditWordart copies the object's six properties into the dialog's preview
 * TPixelWordart, and LoadControls sets every control from it. Each control change then runs
 * UpdatePreview, which writes all controls back into the preview, sizes it to the paint box and
 * repaints. On accept, EditWordart copies the preview's properties back to the object. The effects
 * are chosen in a TEffectGrid whose tiles come from an image resource; RenderEffectTiles can draw
 * such tiles from the transforms themselves.
 */
#include "richtext/ui/DlgWordart.h"

#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/KVSpinEdit.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/ZRTTBComboBox.h"
#include "platform/CanvasPainter.h"
#include "platform/Services.h"
#include "richtext/RenderMan.h"
#include "richtext/ui/TextbausteinDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// The effects in the order of the grid, row by row.
const char* const GridOrder[] = {
  "TWAScherung",
  "TWAAchteck",
  "TWADachOben",
  "TWADachUnten",
  "TWASchwalbenschwanzOben",
  "TWASchwalbenschwanzUnten",
  "TWARingRechts",
  "TWARingLinks",
  "TWAVergroessern",
  "TWAVerkleinern",
  "TWAVergroessernUnten",
  "TWAVerkleinernUnten",
  "TWAVergroessernOben",
  "TWAVerkleinernOben",
  "TWAKreisRingOben",
  "TWAKreisRingUnten",
  "TWAKrummNachOben",
  "TWAKrummNachUnten",
  "TWAZylinderVonUnten",
  "TWAZylinderVonOben",
  "TWASinusOben",
  "TWASinusUnten",
  "TWASinusDoppeltOben",
  "TWASinusDoppeltUnten",
  "TWAAbnehmendRechts",
  "TWAAbnehmendLinks",
  "TWAAbnehmendOben",
  "TWAAbnehmendUnten",
  "TWASchraegOben",
  "TWASchraegUnten",
  "TWAUeberlappendOben",
  "TWAUeberlappendUnten",
};

// The preview's paint box.
class TPaintBox : public QWidget
{
public:
  using QWidget::QWidget;
  // Set by the dialog once the preview and its fill exist; paintEvent skips it while unset.
  std::function<void(platform::Canvas&)> OnPaint;
  std::function<void()> OnResize;

protected:
  // The canvas wraps a painter on this widget and carries the screen's resolution, so the preview
  // is laid out in screen pixels.
  void paintEvent(QPaintEvent*) override
  {
    RunCommand([&] {
      QPainter p(this);
      platform::PainterCanvas c(&p, platform::DT_RASDISPLAY, platform::Screen().PixelsPerInchX(),
                                platform::Screen().PixelsPerInchY());
      if (OnPaint)
        OnPaint(c);
    });
  }
  void resizeEvent(QResizeEvent*) override
  {
    // Resizing rebuilds the preview, because UpdatePreview derives its centre and size from the
    // box.
    if (OnResize)
      RunCommand([&] { OnResize(); });
  }
};

// Four lines of text, aligned as the button says (0 left, 1 centre, 2 right).
QImage AlignmentGlyph(int Align)
{
  // Four bars of widths 12, 8, 12 and 8 at y = 3, 6, 9 and 12; an 8-wide bar starts at x = 2 when
  // left-aligned, 4 when centred and 6 when right-aligned, ending at 13.
  QImage img(16, 16, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  const int widths[] = {12, 8, 12, 8};
  for (int i = 0; i < 4; ++i) {
    const int w = widths[i];
    const int x = Align == 0 ? 2 : Align == 1 ? 2 + (12 - w) / 2 : 14 - w;
    p.fillRect(x, 3 + 3 * i, w, 1, Qt::black);
  }
  return img;
}

// The three alignment buttons share group 1, while bold, italic and underline each get a group of
// their own.
TSpeedButton* SpeedButton(QWidget* Parent, const char* Name, const char* Hint, int Group)
{
  auto* b = new TSpeedButton(Parent);
  b->setObjectName(QString::fromLatin1(Name));
  b->setToolTip(QString::fromUtf8(Hint));
  b->SetGroupIndex(Group);
  b->setFixedSize(23, 22);
  return b;
}

} // namespace

// TEffectGrid

TEffectGrid::TEffectGrid(QWidget* Parent) : QWidget(Parent)
{
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(sizeHint());
}

QSize TEffectGrid::sizeHint() const
{
  // Cells with a line between them and a frame round them.
  return {ColCount * (CellSize + 1) + 3, RowCount * (CellSize + 1) + 3};
}

QRect TEffectGrid::CellRect(int Col, int Row) const
{
  return {2 + Col * (CellSize + 1), 2 + Row * (CellSize + 1), CellSize, CellSize};
}

// Clamps into the grid and repaints without calling OnClick; SelectEffect uses it so that loading
// an effect triggers no update.
void TEffectGrid::SetCell(int Col, int Row)
{
  FCol = std::clamp(Col, 0, ColCount - 1);
  FRow = std::clamp(Row, 0, RowCount - 1);
  update();
}

// The path of user input: OnClick runs after the cell is set, so it reads the new position.
void TEffectGrid::MoveTo(int Col, int Row)
{
  SetCell(Col, Row);
  if (OnClick)
    RunCommand(OnClick);
}

void TEffectGrid::DrawCell(QPainter& P, int Col, int Row)
{
  const QRect r = CellRect(Col, Row);
  const bool current = Col == FCol && Row == FRow;
  P.fillRect(r, current ? QColor(0xE3, 0xE9, 0xEE) : QColor(Qt::white));
  if (!Tiles.isNull())
    P.drawImage(r.left() + 3, r.top() + 3, Tiles, Col * TileSize, Row * TileSize, TileSize, TileSize);
  // The current cell gets its tinted background and focus frame whether or not the grid has focus.
  if (current) {
    QStyleOptionFocusRect o;
    o.initFrom(this);
    o.rect = r.adjusted(1, 1, -1, -1);
    o.backgroundColor = QColor(0xE3, 0xE9, 0xEE);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &P, this);
  }
}

void TEffectGrid::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    // The Mid fill shows through the one-pixel gaps between cells as grid lines; the Dark
    // rectangle frames the whole widget.
    p.fillRect(rect(), palette().color(QPalette::Mid));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int r = 0; r < RowCount; ++r)
      for (int c = 0; c < ColCount; ++c)
        DrawCell(p, c, r);
  });
}

void TEffectGrid::mousePressEvent(QMouseEvent* Event)
{
  setFocus(Qt::MouseFocusReason);
  const QPoint p = Event->position().toPoint();
  for (int r = 0; r < RowCount; ++r)
    for (int c = 0; c < ColCount; ++c)
      if (CellRect(c, r).adjusted(0, 0, 1, 1).contains(p)) {
        MoveTo(c, r);
        return;
      }
}

void TEffectGrid::keyPressEvent(QKeyEvent* Event)
{
  int c = FCol, r = FRow;
  switch (Event->key()) {
  case Qt::Key_Left: --c; break;
  case Qt::Key_Right: ++c; break;
  case Qt::Key_Up: --r; break;
  case Qt::Key_Down: ++r; break;
  // Home and End move only within the row.
  case Qt::Key_Home: c = 0; break;
  case Qt::Key_End: c = ColCount - 1; break;
  default: QWidget::keyPressEvent(Event); return;
  }
  c = std::clamp(c, 0, ColCount - 1);
  r = std::clamp(r, 0, RowCount - 1);
  // Pressing against an edge changes nothing and so fires no OnClick.
  if (c != FCol || r != FRow)
    MoveTo(c, r);
}

void TEffectGrid::focusInEvent(QFocusEvent* Event)
{
  QWidget::focusInEvent(Event);
  // The whole grid is repainted when focus changes.
  update();
}

void TEffectGrid::focusOutEvent(QFocusEvent* Event)
{
  QWidget::focusOutEvent(Event);
  update();
}

// The tiles

QImage RenderEffectTiles(const QStringList& Names)
{
  // Drawn four times as large and reduced, so the thin lines come out
  // smooth.
  constexpr int S = 4;
  constexpr int T = TEffectGrid::TileSize;
  QImage big(TEffectGrid::ColCount * T * S, TEffectGrid::RowCount * T * S, QImage::Format_ARGB32);
  big.fill(Qt::transparent);
  QPainter p(&big);
  p.setRenderHint(QPainter::Antialiasing);
  // Tile i goes to column i % ColCount and row i / ColCount; names beyond the number of cells are
  // ignored.
  for (int i = 0; i < Names.size() && i < TEffectGrid::ColCount * TEffectGrid::RowCount; ++i) {
    std::unique_ptr<TWordartTransform> t = WATransformFactory().CreateTransform(Names[i]);
    const QPointF origin((i % TEffectGrid::ColCount) * T * S, (i / TEffectGrid::ColCount) * T * S);
    // The unit square maps into the tile with 2.5 pixels of margin on each side after reduction.
    const double margin = 2.5 * S, size = (T - 5) * S;
    auto map = [&](float U, float V) {
      t->Transform(U, V);
      return origin + QPointF(margin + U * size, margin + V * size);
    };
    // Each edge is sampled in 48 steps, because the envelopes bend straight edges into curves.
    constexpr int N = 48;
    // The envelope: its top from left to right, its bottom back.
    QPolygonF outline;
    for (int k = 0; k <= N; ++k)
      outline << map(float(k) / N, 0);
    for (int k = 0; k <= N; ++k)
      outline << map(1, float(k) / N);
    for (int k = N; k >= 0; --k)
      outline << map(float(k) / N, 1);
    for (int k = N; k >= 0; --k)
      outline << map(0, float(k) / N);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xCF, 0xE0, 0xFA));
    p.drawPolygon(outline);
    // Three lines of "text" running through it.
    p.setPen(QPen(QColor(0x3A, 0x6E, 0xC8), 0.9 * S, Qt::SolidLine, Qt::RoundCap));
    for (float v : {0.3f, 0.5f, 0.7f}) {
      QPolygonF line;
      for (int k = 0; k <= N; ++k)
        line << map(0.12f + 0.76f * float(k) / N, v);
      p.drawPolyline(line);
    }
    p.setPen(QPen(QColor(0x1B, 0x3F, 0x8B), 0.8 * S));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(outline);
    // Where the text starts, so that mirrored effects (the two rings) tell
    // apart.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0x32, 0x28));
    // The dot sits at u = 0.12 on the middle line with a radius of 1.6 pixels after reduction.
    p.drawEllipse(map(0.12f, 0.5f), 1.6 * S, 1.6 * S);
  }
  // The painter must end before the image it draws on is scaled.
  p.end();
  return big.scaled(big.width() / S, big.height() / S, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// TDlgWordart

TDlgWordart::TDlgWordart(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgWordart"));
  setWindowTitle(QStringLiteral("Texteffekt anpassen"));
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);

  GroupBox1 = new QGroupBox(QStringLiteral("Texteigenschaften"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  cbFont = new TZRTTBFontComboBox(GroupBox1);
  cbFont->setObjectName(QStringLiteral("cbFont"));
  cbFont->PreviewText = QStringLiteral("Franz jagt im komplett ...");
  BtnFett = SpeedButton(GroupBox1, "BtnFett", "Fett", 2);
  BtnKursiv = SpeedButton(GroupBox1, "BtnKursiv", "Kursiv", 3);
  BtnUnderline = SpeedButton(GroupBox1, "BtnUnderline", "Unterstrichen", 4);
  for (TSpeedButton* b : {BtnFett, BtnKursiv, BtnUnderline})
    b->SetAllowAllUp(true);
  // The hidden underline button is neither read by UpdatePreview nor set by LoadControls.
  BtnUnderline->hide();
  cmdHLeft = SpeedButton(GroupBox1, "cmdHLeft", "linksbündig", 1);
  cmdHCenter = SpeedButton(GroupBox1, "cmdHCenter", "zentriert", 1);
  cmdHRight = SpeedButton(GroupBox1, "cmdHRight", "rechtsbündig", 1);
  cmdHLeft->SetGlyph(AlignmentGlyph(0));
  cmdHCenter->SetGlyph(AlignmentGlyph(1));
  cmdHRight->SetGlyph(AlignmentGlyph(2));
  cmdHLeft->SetDown(true);
  Label1 = new QLabel(QStringLiteral("Zeilenabstand in %:"), GroupBox1);
  Label1->setObjectName(QStringLiteral("Label1"));
  seZeilenabstand = new TKVSpinEdit(GroupBox1);
  seZeilenabstand->setObjectName(QStringLiteral("seZeilenabstand"));
  seZeilenabstand->MinValue = 0;
  seZeilenabstand->MaxValue = 200;
  // Line spacing in percent, 0 to 200; UpdatePreview divides it by 100.
  seZeilenabstand->SetValue(100);
  seZeilenabstand->setFixedWidth(60);
  Label1->setBuddy(seZeilenabstand);
  chTextVertikal = new QCheckBox(QStringLiteral("Text vertikal:"), GroupBox1);
  chTextVertikal->setObjectName(QStringLiteral("chTextVertikal"));
  // Right-to-left direction puts the check box after its caption.
  chTextVertikal->setLayoutDirection(Qt::RightToLeft);

  auto* styleRow = new QHBoxLayout;
  styleRow->setSpacing(0);
  for (TSpeedButton* b : {BtnFett, BtnKursiv, BtnUnderline})
    styleRow->addWidget(b);
  styleRow->addSpacing(8);
  for (TSpeedButton* b : {cmdHLeft, cmdHCenter, cmdHRight})
    styleRow->addWidget(b);
  styleRow->addStretch();
  auto* g1 = new QGridLayout(GroupBox1);
  g1->addWidget(cbFont, 0, 0, 1, 2);
  g1->addLayout(styleRow, 1, 0, 1, 2);
  g1->addWidget(Label1, 2, 0);
  g1->addWidget(seZeilenabstand, 2, 1, Qt::AlignLeft);
  g1->addWidget(chTextVertikal, 3, 0, Qt::AlignLeft);
  g1->setColumnStretch(1, 1);

  meText = new QPlainTextEdit(this);
  meText->setObjectName(QStringLiteral("meText"));
  meText->setLineWrapMode(QPlainTextEdit::NoWrap);
  meText->setPlainText(QStringLiteral("Text"));

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAutoFillBackground(true);
  QPalette pp = Panel1->palette();
  pp.setColor(QPalette::Window, Qt::white);
  Panel1->setPalette(pp);
  auto* box = new TPaintBox(Panel1);
  pbWordart = box;
  pbWordart->setObjectName(QStringLiteral("pbWordart"));
  auto* lp = new QVBoxLayout(Panel1);
  lp->setContentsMargins(2, 2, 2, 2);
  lp->addWidget(pbWordart);
  Panel1->setMinimumSize(300, 150);

  dgEffekte = new TEffectGrid(this);
  dgEffekte->setObjectName(QStringLiteral("dgEffekte"));
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->hide();

  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setAutoDefault(false);
  BtnTextbaustein = new QPushButton(QStringLiteral("Textbausteine"), this);
  BtnTextbaustein->setObjectName(QStringLiteral("BtnTextbaustein"));
  BtnTextbaustein->setAutoDefault(false);
  // Not offered in any edition.
  BtnTextbaustein->hide();

  auto* left = new QVBoxLayout;
  left->addWidget(GroupBox1);
  left->addWidget(meText, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(Panel1, 1);
  right->addWidget(dgEffekte, 0, Qt::AlignHCenter);
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addLayout(right);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnTextbaustein);
  buttons->addStretch();
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnAbbrechen);
  auto* main = new QVBoxLayout(this);
  main->addLayout(top, 1);
  main->addLayout(buttons);
  resize(620, 400);

  // Create.
  FillEffectNames();
  // The pixmap feeds both the hidden label and the grid's tile image.
  const QPixmap tiles = QPixmap(QStringLiteral(":/wordart/effekte.png"));
  Image1->setPixmap(tiles);
  dgEffekte->Tiles = tiles.toImage();
  FPreview = std::make_unique<TPixelWordart>();
  // Needs FPreview; without it UpdatePreview returns at once.
  UpdatePreview();
  cbFont->SetFontName(QStringLiteral("Arial"));
  FPreviewFill = std::make_unique<TFillData>();
  FPreviewFill->SetFillKind(fkSolid);
  FPreviewFill->SetColor(WordartPreviewColor);
  // The paint handler is set only after FPreviewFill exists, because pbWordartPaint dereferences
  // it.
  box->OnPaint = [this](platform::Canvas& C) { pbWordartPaint(C); };
  box->OnResize = [this] { UpdatePreview(); };

  // Wraps a callable so each signal runs it through RunCommand.
  auto cmd = [](auto F) { return [F] { RunCommand(F); }; };
  auto update = cmd([this] { UpdatePreview(); });
  connect(meText, &QPlainTextEdit::textChanged, this, update);
  seZeilenabstand->OnChange = [this](QObject*) { UpdatePreview(); };
  connect(chTextVertikal, &QCheckBox::clicked, this, update);
  // activated fires only on a choice made in the combo, not when SetFontName sets the font from
  // code.
  connect(cbFont, &QComboBox::activated, this, update);
  for (TSpeedButton* b : {BtnFett, BtnKursiv, BtnUnderline, cmdHLeft, cmdHCenter, cmdHRight})
    connect(b, &TSpeedButton::clicked, this, update);
  // MoveTo already runs OnClick through RunCommand.
  dgEffekte->OnClick = [this] { UpdatePreview(); };
  connect(BtnTextbaustein, &QPushButton::clicked, this, cmd([this] { BtnTextbausteinClick(); }));
  connect(BtnOK, &QPushButton::clicked, this, cmd([this] { BtnOKClick(); }));
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  Loaded();
  // The text is marked for typing over: the memo has the keys.
  meText->setFocus();
}

TDlgWordart::~TDlgWordart() = default;

// The snippet button reads the chooser's caption, also before a chooser
// was ever opened.
void TDlgWordart::BeforeLocalize()
{
  // Stores the default caption under the chooser's section, so the ReadText in AfterLocalize finds
  // it.
  Localizer().StoreDefault(QStringLiteral("TTextbausteinDlg"), QStringLiteral("Textbausteine"),
                           QStringLiteral("Textbausteine"));
}

void TDlgWordart::AfterLocalize()
{
  // The style glyphs come from the localizer, so they follow the language.
  BtnFett->SetGlyph(Localizer().GetBoldGlyph());
  BtnKursiv->SetGlyph(Localizer().GetItalicGlyph());
  BtnUnderline->SetGlyph(Localizer().GetUnderlineGlyph());
  BtnTextbaustein->setText(
    Localizer().ReadText(QStringLiteral("TTextbausteinDlg"), QStringLiteral("Textbausteine")));
}

void TDlgWordart::FillEffectNames()
{
  FEffectNames.clear();
  for (const char* n : GridOrder)
    FEffectNames.append(QString::fromLatin1(n));
}

QString TDlgWordart::GetEffectName(int Col, int Row) const
{
  const int i = Col + TEffectGrid::ColCount * Row;
  // Index = Col + ColCount · Row; any cell past the listed effects gives an empty name.
  return i >= 0 && i < FEffectNames.size() ? FEffectNames[i] : QString();
}

void TDlgWordart::SelectEffect(const QString& Name)
{
  // The match ignores case; an unknown or empty name selects the first cell.
  int i = -1;
  for (int k = 0; k < FEffectNames.size(); ++k)
    if (FEffectNames[k].compare(Name, Qt::CaseInsensitive) == 0) {
      i = k;
      break;
    }
  if (i < 0)
    i = 0;
  dgEffekte->SetCell(i % TEffectGrid::ColCount, i / TEffectGrid::ColCount);
}

void TDlgWordart::UpdatePreview()
{
  // Loading keeps each control change in LoadControls from rebuilding the preview; until FPreview
  // exists there is nothing to update.
  if (Loading || !FPreview)
    return;
  TPixelWordart& w = *FPreview;
  const int pw = pbWordart->width(), ph = pbWordart->height();
  // Centred in the box at three quarters of its size: a 400 by 200 box gives centre (200, 100) and
  // size 300 by 150.
  w.SetCenterX(pw / 2);
  w.SetCenterY(ph / 2);
  w.SetWidth(MulDiv(pw, 3, 4));
  w.SetHeight(MulDiv(ph, 3, 4));

  QStringList lines = MemoLines();
  // A text beyond what a WordArt holds is not converted for the preview (OK
  // refuses it): the preview shows the envelope alone.
  if (!WordartRefusal(lines).isEmpty())
    lines.clear();
  w.SetLines(lines);
  // 150 percent becomes 1.5.
  w.SetLineSpacing(float(seZeilenabstand->GetValue()) / 100);
  w.SetVertical(chTextVertikal->isChecked());
  platform::Font f = w.Font();
  // A font that is not installed here keeps its name.
  const QString name = cbFont->GetFontName();
  if (!name.isEmpty())
    f.SetName(name);
  f.SetStyle((BtnFett->Down() ? platform::fsBold : 0) | (BtnKursiv->Down() ? platform::fsItalic : 0));
  w.SetFont(f);
  // Centre maps to 2, right to 1 and left to 0, matching the switch in LoadControls.
  w.SetAlignment(cmdHCenter->Down() ? 2 : cmdHRight->Down() ? 1 : 0);
  w.SetEffect(GetEffectName(dgEffekte->Col(), dgEffekte->Row()));

  pbWordart->update();
  // A text of blanks would give a WordArt with nothing to see or click.
  QString text = meText->toPlainText();
  text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  // A text of only spaces and line breaks, such as "  \n ", disables OK.
  BtnOK->setEnabled(!text.trimmed().isEmpty());
}

QStringList TDlgWordart::MemoLines() const
{
  QStringList lines;
  // One entry per text block; since a document always has a block, an empty memo gives one empty
  // line.
  for (QTextBlock b = meText->document()->begin(); b.isValid(); b = b.next())
    lines.append(b.text());
  return lines;
}

void TDlgWordart::BtnOKClick()
{
  // A text beyond what a WordArt holds is refused: the dialog stays open.
  if (const QString Why = WordartRefusal(MemoLines()); !Why.isEmpty()) {
    // The reason from WordartRefusal is shown as the message text.
    platform::Messages().MessageBox(Why, QString(), platform::MsgType::Warning, platform::mbOK);
    meText->setFocus();
    return;
  }
  accept();
}

void TDlgWordart::LoadControls()
{
  Loading = true;
  // If setting a control throws, Loading is reset before the exception is passed on, so later
  // changes still update the preview.
  try {
    TPixelWordart& w = *FPreview;
    meText->setPlainText(w.Lines().join(QLatin1Char('\n')));
    // Spacing 1.25 becomes 125 in the spin edit.
    seZeilenabstand->SetValue(Round((long double)w.LineSpacing() * 100));
    chTextVertikal->setChecked(w.Vertical());
    cbFont->SetFontName(w.Font().Name());
    BtnFett->SetDown(w.Font().Style() & platform::fsBold);
    BtnKursiv->SetDown(w.Font().Style() & platform::fsItalic);
    switch (w.Alignment()) {
    case 1: cmdHRight->SetDown(true); break;
    case 2: cmdHCenter->SetDown(true); break;
    default: cmdHLeft->SetDown(true); break;
    }
    SelectEffect(w.Effect());
    // Selecting all lets typing replace the loaded text.
    meText->selectAll();
  } catch (...) {
    Loading = false;
    throw;
  }
  Loading = false;
  // The preview follows the controls (an effect the grid does not offer
  // becomes the first cell's).
  UpdatePreview();
}

void TDlgWordart::pbWordartPaint(platform::Canvas& Canvas)
{
  // The envelope is drawn in light grey under the text, which is painted with a black pen and the
  // solid preview fill.
  Canvas.GetPen().Color = 0xE0E0E0;
  FPreview->DrawEnvelope(Canvas);
  Canvas.GetPen().Color = clBlack;
  FPreview->Paint(Canvas, *FPreviewFill);
}

void TDlgWordart::BtnTextbausteinClick()
{
  QString text;
  // The snippet chooser is parented to the dialog's own parent window; on cancel nothing changes.
  if (!ChooseTextbaustein(window()->parentWidget(), text))
    return;
  // The snippet goes in at the cursor, replacing any selection.
  meText->insertPlainText(text);
  meText->setFocus();
}

bool EditWordart(TPixelWordart& Wordart, QWidget* Parent)
{
  TDlgWordart dlg(Parent);
  TPixelWordart& p = dlg.Preview();
  p.SetLines(Wordart.Lines());
  p.SetLineSpacing(Wordart.LineSpacing());
  p.SetVertical(Wordart.Vertical());
  p.SetFont(Wordart.Font());
  p.SetAlignment(Wordart.Alignment());
  p.SetEffect(Wordart.Effect());
  // The preview is filled before LoadControls, because the controls are set from it.
  dlg.LoadControls();
  if (dlg.exec() != QDialog::Accepted)
    return false;
  // The preview holds the controls' values because each change ran UpdatePreview; its size and
  // centre come from the paint box and are not copied back. On cancel, the WordArt is left
  // untouched.
  Wordart.SetLines(p.Lines());
  Wordart.SetLineSpacing(p.LineSpacing());
  Wordart.SetVertical(p.Vertical());
  Wordart.SetFont(p.Font());
  Wordart.SetAlignment(p.Alignment());
  Wordart.SetEffect(p.Effect());
  return true;
}
