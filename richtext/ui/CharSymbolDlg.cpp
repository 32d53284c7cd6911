/*
 * Lets the user pick one character of a font and returns it as a vector outline. A combo box lists
 * font families, only those of a symbol writing system while the check box is set. The chosen
 * family goes to a TCharSymbolGrid, which draws the codes 32 to 255 through the dialog's CharOf.
 * While the dialog exists, the TrueType files of the program's Symbol folder are added to the
 * application's fonts. The check box and font are read from the settings file at start and written
 * back on destruction. On OK the selected glyph is converted at size 288, its width-to-height
 * ratio is kept, and the outline is normalised; SelectCharSymbol runs the dialog modally and
 * copies both out.
 */
#include "richtext/ui/CharSymbolDlg.h"

#include "core/RegIniFile.h"
#include "core/ui/CharGrid.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/Frame3D.h"
#include "platform/FontService.h"
#include "platform/RegularFile.h"
#include "richtext/TTFConverter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// The settings section for the OnlySymbols and Fontname keys, read in the constructor and written
// in the destructor.
const QString CharSymbolSection = QStringLiteral("CharSymbolDlg");

} // namespace

TCharSymbolGrid::TCharSymbolGrid(QWidget* Parent) : TCharGrid(Parent, ColCount)
{
  setFocusPolicy(Qt::StrongFocus);
  // 8 by 32 cells of 60 pixels give a fixed 480 by 1920 widget; the scroll area shows only part of
  // it.
  setFixedSize(ColCount * CellSize, RowCount * CellSize);
}

QRect TCharSymbolGrid::CellRect(int Col, int Row) const
{
  return QRect(Col * CellSize, Row * CellSize, CellSize, CellSize);
}

bool TCharSymbolGrid::SelectCell(int Col, int Row)
{
  // Cell index plus 32 is the code: row 28, column 0 gives 0 + 224 + 32 = 256, so rows 28 to 31
  // stay blank and unselectable.
  if (Col < 0 || Col >= ColCount || Row < 0 || Row >= RowCount)
    return false;
  // Cells past the last character cannot be chosen.
  if (Col + Row * ColCount + 32 >= 256)
    return false;
  // The old cell and the new one are both repainted so the highlight moves without redrawing the
  // grid.
  update(CellRect(FCol, FRow));
  FCol = Col;
  FRow = Row;
  update(CellRect(FCol, FRow));
  // Once setWidget has run, the grid's parent is the scroll area's viewport, whose parent is the
  // QScrollArea; the cell centre is then scrolled into view with half a cell of margin.
  if (auto* area = qobject_cast<QScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr))
    area->ensureVisible(CellRect(Col, Row).center().x(), CellRect(Col, Row).center().y(), CellSize / 2,
                        CellSize / 2);
  return true;
}

void TCharSymbolGrid::DrawCell(QPainter& P, int Col, int Row)
{
  const QRect cell = CellRect(Col, Row);
  const bool selected = Col == FCol && Row == FRow;
  P.fillRect(cell, selected ? SysColor::Highlight() : SysColor::Window());
  P.setPen(selected ? SysColor::HighlightText() : SysColor::WindowText());
  const int code = Col + Row * ColCount + 32;
  // Codes of 256 and above are drawn as code 32, so blank cells hold a space; without CharOf the
  // text is empty.
  const QString text = CharOf ? CharOf(code >= 256 ? 32 : code) : QString();
  // The largest size up to the cell less 10 pixels at which the character
  // is narrower than the cell less 10; nothing below 2 pixels.
  QFont f = font();
  // Starts at 50 pixels and shrinks one pixel per step; if even 2 pixels are too wide, the return
  // leaves the cell with its background only, with no text and no focus frame.
  int height = CellSize - 10;
  for (;;) {
    if (height < 2)
      return;
    f.setPixelSize(height);
    if (QFontMetrics(f).horizontalAdvance(text) < CellSize - 10)
      break;
    --height;
  }
  P.setFont(f);
  const QFontMetrics m(f);
  const int w = m.horizontalAdvance(text);
  // The clip keeps glyph overhang out of neighbouring cells; save and restore stop the clip from
  // applying to the cells drawn later.
  P.save();
  P.setClipRect(cell);
  // Centred by advance and line height: with advance 30, height 48 and ascent 40, the text starts
  // 15 pixels in and the baseline sits 6 + 40 = 46 pixels down.
  P.drawText(cell.left() + (CellSize - w) / 2, cell.top() + (CellSize - m.height()) / 2 + m.ascent(), text);
  P.restore();
  if (selected && hasFocus())
    DrawFocusRectIn(P, cell);
}

void TCharSymbolGrid::paintEvent(QPaintEvent* Event)
{
  RunCommand([&] {
    QPainter p(this);
    const QRect dirty = Event->rect();
    // Only cells meeting the dirty rectangle are drawn, so a selection change repaints two cells
    // rather than all 256.
    for (int r = 0; r < RowCount; ++r)
      for (int c = 0; c < ColCount; ++c)
        if (CellRect(c, r).intersects(dirty))
          DrawCell(p, c, r);
  });
}

void TCharSymbolGrid::mousePressEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = Event->position().toPoint();
    // Negative positions are skipped because integer division truncates toward zero: x = -30 would
    // give column 0.
    if (pos.x() >= 0 && pos.y() >= 0)
      SelectCell(pos.x() / CellSize, pos.y() / CellSize);
  });
}

void TCharSymbolGrid::mouseDoubleClickEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    const QPoint pos = Event->position().toPoint();
    // OnDblClick runs only when the double-clicked cell could be selected, so a blank cell does
    // not confirm the dialog.
    if (pos.x() >= 0 && pos.y() >= 0 && SelectCell(pos.x() / CellSize, pos.y() / CellSize) && OnDblClick)
      OnDblClick();
  });
}

void TCharSymbolGrid::focusInEvent(QFocusEvent* Event)
{
  QWidget::focusInEvent(Event);
  // Repaints the selected cell so its focus frame, drawn only while the grid has focus, appears or
  // disappears.
  update(CellRect(FCol, FRow));
}

void TCharSymbolGrid::focusOutEvent(QFocusEvent* Event)
{
  QWidget::focusOutEvent(Event);
  update(CellRect(FCol, FRow));
}

// ---------------------------------------------------------------------------

TDlgCharSymbol::TDlgCharSymbol(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgCharSymbol"));
  setWindowTitle(QStringLiteral("Symbol"));
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);

  cbFonts = new QComboBox(this);
  cbFonts->setObjectName(QStringLiteral("cbFonts"));
  cbFonts->setGeometry(8, 8, 250, 22);
  chOnlySymbols = new QCheckBox(QStringLiteral("nur Symbol Fonts anzeigen"), this);
  chOnlySymbols->setObjectName(QStringLiteral("chOnlySymbols"));
  chOnlySymbols->setChecked(true);
  chOnlySymbols->setGeometry(270, 9, 262, 20);

  dgScroll = new QScrollArea(this);
  dgScroll->setObjectName(QStringLiteral("dgScroll"));
  dgScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  dgScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Created without a parent; setWidget below reparents it into the viewport, which the parent
  // chain in SelectCell relies on.
  dg = new TCharSymbolGrid(nullptr);
  dg->setObjectName(QStringLiteral("dg"));
  // The grid asks the dialog for each character, so it always draws with the encoding flags set by
  // SetGridFamily.
  dg->CharOf = [this](int Code) { return CharOf(Code); };
  dg->OnDblClick = [this] { BtnOKClick(); };
  dgScroll->setWidget(dg);
  // The 480 pixels of cells plus the vertical bar and both frames keep all 8 columns visible with
  // the horizontal bar off; the dialog widens past 540 only when this exceeds 524.
  const int gridWidth = TCharSymbolGrid::ColCount * TCharSymbolGrid::CellSize +
                        dgScroll->verticalScrollBar()->sizeHint().width() + 2 * dgScroll->frameWidth();
  dgScroll->setGeometry(8, 38, gridWidth, 320);

  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  // OK starts at 540 - 8 - 160 - 6 = 366 and Abbrechen at 452.
  BtnOK->setGeometry(540 - 8 - 2 * 80 - 6, 368, 80, 25);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setGeometry(540 - 8 - 80, 368, 80, 25);
  setFixedSize(std::max(540, gridWidth + 16), 401);

  connect(cbFonts, &QComboBox::currentIndexChanged, this,
          [this] { RunCommand([this] { cbFontsChange(); }); });
  connect(chOnlySymbols, &QCheckBox::clicked, this, [this] { RunCommand([this] { chOnlySymbolsClick(); }); });
  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnOKClick(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);

  Loaded();

  // Private fonts are added before the list is filled so they appear in it, and the check box is
  // read first because it chooses the list's filter.
  LoadPrivateFonts();
  TVXRegIniFile& ini = GetRegIniFile();
  chOnlySymbols->setChecked(ini.ReadBool(CharSymbolSection, QStringLiteral("OnlySymbols"), true));
  FillFontList();
  // Without a stored name, Wingdings is tried; the case-insensitive match falls back to the first
  // entry when the name is not listed.
  const QString name =
    ini.ReadString(CharSymbolSection, QStringLiteral("Fontname"), QStringLiteral("Wingdings"));
  if (cbFonts->count() > 0) {
    const int i = cbFonts->findText(name, Qt::MatchFixedString);
    cbFonts->setCurrentIndex(i >= 0 ? i : 0);
  }
  // FillFontList blocks the combo's signals, and setCurrentIndex emits only when the index
  // changes, so this direct call makes sure the grid is set up even when the stored font is the
  // first entry.
  cbFontsChange();
  Aspect = 1.0f;

  if (QScreen* s = QGuiApplication::primaryScreen())
    move(s->availableGeometry().center() - rect().center());
}

TDlgCharSymbol::~TDlgCharSymbol()
{
  try {
    TVXRegIniFile& ini = GetRegIniFile();
    ini.WriteBool(CharSymbolSection, QStringLiteral("OnlySymbols"), chOnlySymbols->isChecked());
    // The stored name is the grid's family, the one cbFontsChange last applied.
    ini.WriteString(CharSymbolSection, QStringLiteral("Fontname"), FGridFont.family());
  } catch (...) {
    // Settings that cannot be written are not worth an error while closing.
  }
  // The private fonts are removed only after the settings are written.
  UnloadPrivateFonts();
}

int TDlgCharSymbol::CharCode(int Col, int Row)
{
  // Column 3, row 2 gives 3 + 16 + 32 = 51.
  const int code = Col + Row * TCharSymbolGrid::ColCount + 32;
  return code >= 256 ? 32 : code;
}

QString TDlgCharSymbol::CharOf(int Code) const
{
  // A symbol font of its own encoding maps the codes themselves.
  if (FGridOwnEncoding)
    return QString(QChar(char16_t(Code & 0xFF)));
  // Code & 0xFF keeps the code within 0 to 255 for either path.
  return CharGridText(Code & 0xFF, FGridSymbol);
}

void TDlgCharSymbol::SetGridFamily(const QString& Family)
{
  FGridFont = QFont(Family);
  FGridSymbol = platform::FontService::IsSymbolFamily(Family);
  // The own-encoding flag is set only for families that are not symbol families but do have a
  // symbol writing system; CharOf checks it first.
  FGridOwnEncoding = !FGridSymbol && platform::FontService::IsSymbolWritingSystem(Family);
  dg->setFont(FGridFont);
}

void TDlgCharSymbol::LoadPrivateFonts()
{
  // Only the program's own read-only folder: fonts from anywhere a user or
  // a document can write would be code from outside fed to the font engine.
  const QDir dir(ProgramFolder() + QStringLiteral("Symbol"));
  if (!dir.exists())
    return;
  // Files are taken in case-insensitive name order; hidden files and anything that is not a
  // regular file are skipped before loading.
  const QFileInfoList files =
    dir.entryInfoList({QStringLiteral("*.ttf")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& file : files) {
    // The font engine reads the file itself: a pipe would stop it for good.
    if (file.fileName().startsWith(QLatin1Char('.')) ||
        platform::CheckFile(file.absoluteFilePath()) != platform::FileState::Regular)
      continue;
    PrivateFonts << file.absoluteFilePath();
  }
  for (const QString& path : PrivateFonts) {
    const int id = QFontDatabase::addApplicationFont(path);
    // A failed load returns -1 and leaves no id, so only loaded fonts are removed again.
    if (id >= 0)
      FFontIds << id;
  }
  if (!FFontIds.isEmpty())
    platform::FontService::RefreshFamilies();
}

void TDlgCharSymbol::UnloadPrivateFonts()
{
  // With nothing added, the family list is not refreshed.
  if (FFontIds.isEmpty())
    return;
  for (int id : FFontIds)
    QFontDatabase::removeApplicationFont(id);
  FFontIds.clear();
  platform::FontService::RefreshFamilies();
}

void TDlgCharSymbol::FillFontList()
{
  QStringList names;
  if (chOnlySymbols->isChecked())
    names = CharGridFamilies(platform::FontService::IsSymbolWritingSystem);
  else
    names = CharGridFamilies();
  // Without the blocker, clear and addItems would emit currentIndexChanged and run cbFontsChange
  // in the middle of the fill.
  const QSignalBlocker hold(cbFonts);
  cbFonts->clear();
  cbFonts->addItems(names);
  // With an empty list the grid keeps its previous font.
  if (cbFonts->count() > 0) {
    cbFonts->setCurrentIndex(0);
    SetGridFamily(cbFonts->itemText(0));
  }
}

void TDlgCharSymbol::cbFontsChange()
{
  SetGridFamily(cbFonts->currentText());
  // A new font sends the selection back to the first cell (code 32) and the scroll position to the
  // top.
  dg->SelectCell(0, 0);
  dgScroll->verticalScrollBar()->setValue(0);
  dg->update();
}

void TDlgCharSymbol::chOnlySymbolsClick()
{
  // The refill blocks the combo's signals, so the grid switches to the first listed family but
  // keeps its selected cell and scroll position.
  FillFontList();
  dg->update();
}

void TDlgCharSymbol::BtnOKClick()
{
  setResult(QDialog::Accepted);
  Contours.Clear();
  {
    // The converter lives only in this block, so it is destroyed before the bounds are read.
    TTTFConverter converter;
    platform::Font font;
    font.SetName(FGridFont.family());
    font.SetSize(288);
    converter.SetFont(font);
    const QString ch = CharOf(CharCode(dg->Col(), dg->Row()));
    // Only the first UTF-16 unit is converted; an empty character falls back to a space.
    converter.ConvertChar(Contours, ch.isEmpty() ? U' ' : char32_t(ch.at(0).unicode()));
  }
  TFloatRect r;
  Contours.GetBounds(r);
  // Taken before normalising: bounds 200 wide and 100 high give 2.0, and a flat outline with equal
  // top and bottom gives 1.
  Aspect = r.Top != r.Bottom ? (r.Right - r.Left) / (r.Bottom - r.Top) : 1.0f;
  Contours.Normalize();
  if (Contours.GetCount() == 0) {
    // A blank or missing glyph: a crossed square stands in.
    TKontur& box = Contours.Add();
    box.MoveTo(0, 0);
    box.LineTo(1, 0);
    box.LineTo(1, 1);
    box.LineTo(0, 1);
    box.LineTo(0, 0);
    TKontur& d1 = Contours.Add();
    d1.MoveTo(0, 0);
    d1.LineTo(1, 1);
    TKontur& d2 = Contours.Add();
    d2.MoveTo(1, 0);
    d2.LineTo(0, 1);
  }
  accept();
}

bool SelectCharSymbol(TKonturList& Contours, float& Aspect)
{
  TDlgCharSymbol d;
  if (d.exec() != QDialog::Accepted)
    return false;
  // The results are copied before the dialog is destroyed on return, which writes the settings and
  // removes the private fonts.
  Contours.Assign(d.Contours);
  Aspect = d.Aspect;
  return true;
}
