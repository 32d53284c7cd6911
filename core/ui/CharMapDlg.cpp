/*
 * Shows the codes 32 to 255 of a chosen font in a 32 by 7 grid, magnifies the selected character
 * in a window of its own over its cell, and passes the font family and the code of a chosen cell
 * to the owner. The grid reports selection, focus and double click through its callbacks. The
 * dialog answers by enabling "Einfügen", moving or hiding the magnifier, or calling OnInsertChar.
 * The auto-close choice, the font and the position are read from the "CharMap" section in the
 * constructor and written back in the destructor. Most handlers run through RunCommand, so an
 * exception ends in an error box.
 */
#include "core/ui/CharMapDlg.h"

#include "core/RegIniFile.h"
#include "core/ui/CharGrid.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/Frame3D.h"
#include "platform/FontService.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

// Both the dialog's choices and its position are kept under this section of the settings store.
const QString Section = QStringLiteral("CharMap");
// The default read back when no position is stored; LoadPosition compares against it, so a stored
// Left or Top of exactly -5000 counts as absent.
constexpr int NoPosition = -5000;

} // namespace

// A tool-tip window that never takes focus or input, so showing it over the grid leaves the focus
// in the grid; losing the focus would hide the magnifier again.
TCharMapHintWindow::TCharMapHintWindow()
  : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                       Qt::WindowTransparentForInput)
{
  setObjectName(QStringLiteral("CharMapHintWindow"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  // Starts hidden; only ShowAt shows it.
  hide();
}

void TCharMapHintWindow::ShowAt(int X, int Y, const QString& Text)
{
  FText = Text;
  const QFontMetrics fm(font());
  // For example, a glyph 20 pixels wide gives 32, about two cells of 17 pixels.
  const int w = std::clamp(fm.horizontalAdvance(Text), 32, 64);
  const int h = std::clamp(fm.height(), 36, 72);
  // Centred on (X, Y): a 32 by 36 window at (100, 50) spans 84 to 116 across and 32 to 68 down.
  setGeometry(X - w / 2, Y - h / 2, w, h);
  show();
  // Raised each time so it stays above the dialog, which itself stays on top.
  raise();
  // Repaints even when the new text leaves the geometry unchanged.
  update();
}

// Mouse events that reach the window despite its transparency are rebuilt for Beneath at the same
// screen point. A click on the magnifier therefore selects the cell under it. Returning true keeps
// the magnifier from handling them itself; once the grid is gone, the QPointer is null and the
// event is dropped.
bool TCharMapHintWindow::event(QEvent* Event)
{
  switch (Event->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
    if (Beneath) {
      const auto* M = static_cast<QMouseEvent*>(Event);
      QMouseEvent Passed(M->type(), Beneath->mapFromGlobal(M->globalPosition()), M->globalPosition(),
                         M->button(), M->buttons(), M->modifiers());
      QCoreApplication::sendEvent(Beneath, &Passed);
    }
    return true;
  default: return QWidget::event(Event);
  }
}

void TCharMapHintWindow::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    // The frame is drawn on a rect one pixel smaller because a one-pixel pen outline reaches one
    // pixel past right() and bottom(); the text is inset by one so it stays inside the frame.
    p.fillRect(rect(), SysColor::Window());
    p.setPen(SysColor::WindowFrame());
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(SysColor::WindowText());
    p.setFont(font());
    p.drawText(rect().adjusted(1, 1, -1, -1), Qt::AlignCenter, FText);
  });
}

// ---------------------------------------------------------------------------

TCharMapGrid::TCharMapGrid(QWidget* Parent) : TCharGrid(Parent, ColCount)
{
  // Each cell plus its one-pixel line, plus the closing line: 32 × 17 + 1 = 545 by 7 × 19 + 1 =
  // 134.
  setFixedSize(ColCount * (CellWidth + 1) + 1, RowCount * (CellHeight + 1) + 1);
  // Strong focus lets Tab and clicks give the grid the keys that TCharGrid turns into moves.
  setFocusPolicy(Qt::StrongFocus);
}

QRect TCharMapGrid::CellRect(int Col, int Row) const
{
  // Column 2 starts at x = 1 + 2 × 17 = 35 and is 16 wide, leaving the line at 34 and 51
  // uncovered.
  return {1 + Col * (CellWidth + 1), 1 + Row * (CellHeight + 1), CellWidth, CellHeight};
}

void TCharMapGrid::SelectCell(int Col, int Row)
{
  // Clamping turns a Left on column 0 (asked as -1) into column 0. OnSelectCell fires even when
  // nothing changed.
  FCol = std::clamp(Col, 0, ColCount - 1);
  FRow = std::clamp(Row, 0, RowCount - 1);
  update();
  if (OnSelectCell)
    OnSelectCell();
}

void TCharMapGrid::paintEvent(QPaintEvent*)
{
  RunCommand([&] {
    QPainter p(this);
    p.fillRect(rect(), SysColor::Window());
    p.setPen(SysColor::BtnFace());
    // Lines at every multiple of the pitch from 0 to ColCount inclusive, so the last one falls on
    // 544, the last pixel of the width.
    for (int c = 0; c <= ColCount; ++c)
      p.drawLine(c * (CellWidth + 1), 0, c * (CellWidth + 1), height() - 1);
    for (int r = 0; r <= RowCount; ++r)
      p.drawLine(0, r * (CellHeight + 1), width() - 1, r * (CellHeight + 1));
    p.setFont(font());
    for (int r = 0; r < RowCount; ++r)
      for (int c = 0; c < ColCount; ++c) {
        const QRect cell = CellRect(c, r);
        const bool selected = c == FCol && r == FRow;
        if (selected)
          p.fillRect(cell, SysColor::Highlight());
        p.setPen(selected ? SysColor::HighlightText() : SysColor::WindowText());
        p.save();
        // Clipping keeps a wide glyph out of its neighbours; restore drops the clip before the
        // focus rect is drawn.
        p.setClipRect(cell);
        if (CharOf)
          p.drawText(cell, Qt::AlignCenter, CharOf(r * ColCount + c + 32));
        p.restore();
        if (selected && hasFocus())
          DrawFocusRectIn(p, cell);
      }
  });
}

void TCharMapGrid::mousePressEvent(QMouseEvent* Event)
{
  RunCommand([&] {
    setFocus(Qt::MouseFocusReason);
    const QPoint pos = Event->position().toPoint();
    // Integer division maps a pixel to a cell: x = 17, the line after column 0, gives 16 / 17 = 0.
    // x = 0 also gives 0 because the division truncates -1 / 17, hence the explicit x ≥ 1 test
    // below.
    const int c = (pos.x() - 1) / (CellWidth + 1);
    const int r = (pos.y() - 1) / (CellHeight + 1);
    // A press on the outer left or top line selects nothing but still takes the focus.
    if (pos.x() >= 1 && pos.y() >= 1 && c < ColCount && r < RowCount)
      SelectCell(c, r);
  });
}

// No hit test: the press that opens the double click has already selected the cell.
void TCharMapGrid::mouseDoubleClickEvent(QMouseEvent*)
{
  RunCommand([&] {
    if (OnDblClick)
      OnDblClick();
  });
}

void TCharMapGrid::focusInEvent(QFocusEvent* Event)
{
  // The repaint shows or removes the focus rect on the selected cell.
  QWidget::focusInEvent(Event);
  update();
  RunCommand([&] {
    if (OnFocus)
      OnFocus(true);
  });
}

void TCharMapGrid::focusOutEvent(QFocusEvent* Event)
{
  QWidget::focusOutEvent(Event);
  update();
  RunCommand([&] {
    if (OnFocus)
      OnFocus(false);
  });
}

// ---------------------------------------------------------------------------

TCharMapDlg::TCharMapDlg(QWidget* Owner) : TLocalizerForm(Owner)
{
  setObjectName(QStringLiteral("CharMapDlg"));
  setWindowTitle(QStringLiteral("Zeichentabelle"));
  // A tool window that stays on top, left non-modal so the owner can be worked in while it is
  // open.
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::CustomizeWindowHint);
  setModal(false);
  QFont f = font();
  // The status-bar font serves the dialog's controls; the grid gets its own font in cbFontsChange.
  AssignStatusFont(f);
  setFont(f);

  grZeichen = new TCharMapGrid(this);
  grZeichen->setObjectName(QStringLiteral("grZeichen"));
  grZeichen->move(8, 8);
  // The grid asks the dialog for each character, so its cells follow FSymbol of the current font.
  grZeichen->CharOf = [this](int Code) { return CharOf(Code); };
  grZeichen->OnSelectCell = [this] { CellChanged(); };
  grZeichen->OnDblClick = [this] { InsertChar(); };
  // Focus in shows the magnifier at the selection; because the magnifier takes no focus, showing
  // it does not trigger the focus-out that hides it.
  grZeichen->OnFocus = [this](bool In) {
    if (In)
      ShowMagnifier(grZeichen->Col(), grZeichen->Row());
    else
      HideMagnifier();
  };
  // The layout hangs on the grid: gw = 545 and y = 8 + 134 + 8 = 150.
  const int gw = grZeichen->width();
  const int y = 8 + grZeichen->height() + 8;

  cbFonts = new QComboBox(this);
  cbFonts->setObjectName(QStringLiteral("cbFonts"));
  cbFonts->setGeometry(8, y, 200, 22);
  cbFonts->addItems(CharGridFamilies());
  // Connected only after the list is filled, so filling it runs no cbFontsChange before the
  // buttons exist.
  connect(cbFonts, &QComboBox::currentIndexChanged, this,
          [this] { RunCommand([this] { cbFontsChange(); }); });

  cbFensterSchliessen = new QCheckBox(QStringLiteral("Fenster nach jedem Einfügen schließen"), this);
  cbFensterSchliessen->setObjectName(QStringLiteral("cbFensterSchliessen"));
  cbFensterSchliessen->setChecked(true);
  // 545 − 8 − 176 = 361 pixels, leaving room for the two buttons beside the check box.
  cbFensterSchliessen->setGeometry(8, y + 30, gw - 8 - 2 * 88, 20);

  BtnEinfuegen = new QPushButton(QStringLiteral("Einfügen"), this);
  BtnEinfuegen->setObjectName(QStringLiteral("BtnEinfuegen"));
  BtnEinfuegen->setDefault(true);
  // The buttons are right-aligned: "Einfügen" at 387 and "Schließen" at 473, with a gap of 6.
  BtnEinfuegen->setGeometry(8 + gw - 2 * 80 - 6, y, 80, 25);
  BtnSchliessen = new QPushButton(QStringLiteral("Schließen"), this);
  BtnSchliessen->setObjectName(QStringLiteral("BtnSchliessen"));
  BtnSchliessen->setGeometry(8 + gw - 80, y, 80, 25);
  connect(BtnEinfuegen, &QPushButton::clicked, this, [this] { RunCommand([this] { InsertChar(); }); });
  connect(BtnSchliessen, &QPushButton::clicked, this, [this] { RunCommand([this] { close(); }); });
  // 561 by 208 for the grid above.
  setFixedSize(gw + 16, y + 30 + 20 + 8);

  // Without a parent, so it floats as its own window over the cells; the destructor deletes it.
  FMagnifier = new TCharMapHintWindow;
  FMagnifier->Beneath = grZeichen;
  // A separate top-level window does not vanish with the application's activation. It is therefore
  // hidden when the application goes inactive, and shown again on return only while the grid has
  // the focus.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
    RunCommand([&] {
      if (State == Qt::ApplicationActive && isVisible() && grZeichen->hasFocus())
        ShowMagnifier(grZeichen->Col(), grZeichen->Row());
      else if (State != Qt::ApplicationActive)
        HideMagnifier();
    });
  });

  Loaded();

  TVXRegIniFile& ini = GetRegIniFile();
  cbFensterSchliessen->setChecked(ini.ReadBool(Section, QStringLiteral("AutoClose"), true));
  // "Wingdings" when nothing is stored. MatchFixedString compares without case; an unknown name
  // falls back to the first family, or to -1 for an empty list.
  const QString font = ini.ReadString(Section, QStringLiteral("Font"), QStringLiteral("Wingdings"));
  int index = cbFonts->findText(font, Qt::MatchFixedString);
  if (index < 0)
    index = cbFonts->count() > 0 ? 0 : -1;
  cbFonts->setCurrentIndex(index);
  // Called directly because setCurrentIndex emits nothing when the index found is already the
  // current one.
  cbFontsChange();
  LoadPosition();
}

TCharMapDlg::~TCharMapDlg()
{
  try {
    SavePosition();
    TVXRegIniFile& ini = GetRegIniFile();
    ini.WriteBool(Section, QStringLiteral("AutoClose"), cbFensterSchliessen->isChecked());
    ini.WriteString(Section, QStringLiteral("Font"), cbFonts->currentText());
  } catch (...) {
    // Settings that cannot be written are not worth an error while closing.
  }
  // The grid loses the focus while the dialog goes; the magnifier goes first.
  grZeichen->OnFocus = nullptr;
  // Deleted by hand since it has no parent; OnFocus has been cleared first so the grid's focus-out
  // cannot reach it.
  delete FMagnifier;
  FMagnifier = nullptr;
}

bool TCharMapDlg::IsSymbolFont(const QString& Family)
{
  return platform::FontService::IsSymbolFamily(Family);
}

// FSymbol is set in cbFontsChange, so the text follows the last font chosen.
QString TCharMapDlg::CharOf(int Code) const { return CharGridText(Code, FSymbol); }

void TCharMapDlg::cbFontsChange()
{
  // Only the family comes from the list; size 10 and the plain style are fixed.
  FGridFont = QFont(cbFonts->currentText());
  FGridFont.setPointSize(10);
  FGridFont.setBold(false);
  FGridFont.setItalic(false);
  FSymbol = IsSymbolFont(FGridFont.family());
  grZeichen->setFont(FGridFont);
  grZeichen->update();
  // The same cell may hold a character in one font and none in another.
  BtnEinfuegen->setEnabled(CurrentHasChar());
  // Only a magnifier already on the screen is redrawn in the new font, so changing the font while
  // the grid lacks the focus does not bring it up.
  if (FMagnifier && FMagnifier->isVisible())
    ShowMagnifier(grZeichen->Col(), grZeichen->Row());
}

bool TCharMapDlg::CurrentHasChar() const
{
  return !CharOf(CodeOf(grZeichen->Col(), grZeichen->Row())).isEmpty();
}

void TCharMapDlg::CellChanged()
{
  BtnEinfuegen->setEnabled(CurrentHasChar());
  // Called on every selection, including one that leaves the cell unchanged.
  ShowMagnifier(grZeichen->Col(), grZeichen->Row());
}

void TCharMapDlg::ShowMagnifier(int Col, int Row)
{
  // An empty cell has nothing to magnify.
  if (CharOf(CodeOf(Col, Row)).isEmpty()) {
    HideMagnifier();
    return;
  }
  // The magnified character is the grid font at 18 points.
  QFont big = FGridFont;
  big.setPointSize(18);
  FMagnifier->setFont(big);
  // The cell's centre in screen coordinates, since the magnifier is a top-level window.
  const QPoint centre = grZeichen->mapToGlobal(grZeichen->CellRect(Col, Row).center());
  FMagnifier->ShowAt(centre.x(), centre.y(), CharOf(TCharMapDlg::CodeOf(Col, Row)));
}

void TCharMapDlg::HideMagnifier() { FMagnifier->hide(); }

void TCharMapDlg::InsertChar()
{
  // This guard makes a double click or "Einfügen" on an empty cell do nothing.
  if (!CurrentHasChar())
    return;
  if (OnInsertChar)
    OnInsertChar(this, FGridFont.family(), CodeOf(grZeichen->Col(), grZeichen->Row()));
  // Hiding, not closing, keeps the dialog and its settings alive for the next use.
  if (cbFensterSchliessen->isChecked())
    hide();
}

void TCharMapDlg::changeEvent(QEvent* Event)
{
  TLocalizerForm::changeEvent(Event);
  // Without this, the magnifier would stay on top of other windows once the dialog loses
  // activation.
  if (Event->type() == QEvent::ActivationChange && !isActiveWindow())
    RunCommand([this] { HideMagnifier(); });
}

void TCharMapDlg::moveEvent(QMoveEvent* Event)
{
  TLocalizerForm::moveEvent(Event);
  // Keeps the magnifier over its cell while the dialog moves.
  if (FMagnifier->isVisible())
    RunCommand([this] { ShowMagnifier(grZeichen->Col(), grZeichen->Row()); });
}

void TCharMapDlg::hideEvent(QHideEvent* Event)
{
  TLocalizerForm::hideEvent(Event);
  HideMagnifier();
}

void TCharMapDlg::LoadPosition()
{
  TVXRegIniFile& ini = GetRegIniFile();
  // Left and Top are applied separately. With no Left, the dialog is centred on the primary
  // screen, and a stored Top then still replaces that y.
  const int left = ini.ReadInteger(Section, QStringLiteral("Left"), NoPosition);
  const int top = ini.ReadInteger(Section, QStringLiteral("Top"), NoPosition);
  if (left == NoPosition) {
    if (QScreen* s = QGuiApplication::primaryScreen())
      move(s->geometry().center() - QPoint(width() / 2, height() / 2));
  } else {
    // Only x changes here; y stays until a stored Top is applied.
    move(left, y());
  }
  if (top != NoPosition)
    move(x(), top);
}

void TCharMapDlg::SavePosition()
{
  TVXRegIniFile& ini = GetRegIniFile();
  ini.WriteInteger(Section, QStringLiteral("Left"), x());
  ini.WriteInteger(Section, QStringLiteral("Top"), y());
}
