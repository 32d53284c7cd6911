/*
 * Edits a TRTFTabelleData table in a dialog: FTable holds the cells' rich text and stored sizes,
 * and FGrid shows them with one header row and column, so grid cell (C, R) is table cell (C - 1, R
 * - 1). Toolbar buttons, combo boxes and popup menus call the dialog's handlers, mostly through
 * RunCommand, and every change to the table first saves a serialised snapshot with PushUndo;
 * FUndoSuppressed makes a compound change produce only one snapshot. While the in-place editor is
 * open, formatting goes to the editor and the editor's format reports set the toolbar, with
 * FUpdating keeping those settings from being applied back. InstallRTFTableDlg registers the hook
 * that copies a table into the dialog and copies it back only on OK.
 */
#include "richtext/ui/RTFTableDlg.h"

#include "core/Numerics.h"
#include "core/RegIniFile.h"
#include "core/StreamHelp.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/VXColorPopupButton.h"
#include "core/ui/VXMenuSpacer.h"
#include "core/ui/ZRTTBComboBox.h"
#include "platform/Services.h"
#include "richtext/RTFTabelleData.h"
#include "richtext/RichTextBound.h"
#include "richtext/ui/RTFCellRenderer.h"
#include "richtext/ui/RTFDrawGrid.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QColorDialog>
#include <QCursor>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>

#include <algorithm>

using platform::RichEdit;

namespace {

// Background of both tool panels and fill of unselected header cells.
constexpr QRgb Face = 0xFFF0F0F0;
const QColor SelectedCell(244, 223, 193);

// The toolbar's small pictures, drawn in code: a 3 x 3 table with the
// column or row in question marked, and the usual clipboard and text marks.
enum TGlyph {
  gCut,
  gCopy,
  gPaste,
  gUndo,
  gColLeft,
  gColRight,
  gColDelete,
  gColEqual,
  gRowAbove,
  gRowBelow,
  gRowDelete,
  gRowEqual,
  gLeft,
  gCenter,
  gRight,
  gJustify
};

QImage Glyph(TGlyph G)
{
  // Transparent 16 x 16 image; only the strokes drawn below are visible on the button.
  QImage I(16, 16, QImage::Format_ARGB32);
  I.fill(Qt::transparent);
  QPainter P(&I);
  P.setPen(Qt::black);
  // Draws a 3 x 3 table whose outer box starts at (2, 3) with 4-pixel cells, after filling the
  // marked column or row (-1 marks none). For example MarkCol 2 fills (10, 3, 4, 12), the
  // rightmost column. The fill comes before the outline so the grid lines stay on top of it.
  auto Table = [&](int MarkCol, int MarkRow, QColor Mark) {
    for (int k = 0; k < 3; ++k) {
      if (MarkCol == k)
        P.fillRect(2 + 4 * k, 3, 4, 12, Mark);
      if (MarkRow == k)
        P.fillRect(2, 3 + 4 * k, 12, 4, Mark);
    }
    P.drawRect(2, 3, 12, 12);
    for (int k = 1; k < 3; ++k) {
      P.drawLine(2 + 4 * k, 3, 2 + 4 * k, 15);
      P.drawLine(2, 3 + 4 * k, 14, 3 + 4 * k);
    }
  };
  const QColor Add(80, 160, 80), Del(200, 60, 60), Eq(80, 120, 200);
  switch (G) {
  case gCut:
    P.drawEllipse(2, 10, 4, 4);
    P.drawEllipse(10, 10, 4, 4);
    P.drawLine(5, 10, 11, 1);
    P.drawLine(11, 10, 5, 1);
    break;
  case gCopy:
    P.fillRect(2, 2, 8, 9, Qt::white);
    P.drawRect(2, 2, 8, 9);
    P.fillRect(6, 5, 8, 9, Qt::white);
    P.drawRect(6, 5, 8, 9);
    break;
  case gPaste:
    P.fillRect(2, 3, 10, 12, QColor(200, 160, 90));
    P.drawRect(2, 3, 10, 12);
    P.fillRect(7, 7, 7, 8, Qt::white);
    P.drawRect(7, 7, 7, 8);
    break;
  case gUndo:
    P.drawArc(3, 4, 10, 9, 0, 200 * 16);
    P.drawLine(3, 8, 1, 5);
    P.drawLine(3, 8, 6, 6);
    break;
  case gColLeft: Table(0, -1, Add); break;
  case gColRight: Table(2, -1, Add); break;
  case gColDelete: Table(1, -1, Del); break;
  case gColEqual:
    Table(-1, -1, Eq);
    // The equaliser glyphs differ only by this extra line: above the table for columns, at its
    // left edge for rows.
    P.drawLine(3, 1, 13, 1);
    break;
  case gRowAbove: Table(-1, 0, Add); break;
  case gRowBelow: Table(-1, 2, Add); break;
  case gRowDelete: Table(-1, 1, Del); break;
  case gRowEqual:
    Table(-1, -1, Eq);
    P.drawLine(0, 4, 0, 14);
    break;
  case gLeft:
  case gCenter:
  case gRight:
  case gJustify:
    for (int k = 0; k < 5; ++k) {
      const int W = (G == gJustify || k % 2 == 0) ? 12 : 7;
      const int X = G == gLeft || G == gJustify ? 2 : G == gRight ? 14 - W : 8 - W / 2;
      P.drawLine(X, 3 + 2 * k, X + W - 1, 3 + 2 * k);
    }
    break;
  }
  return I;
}

TSpeedButton* MakeButton(QWidget* Parent, const char* Name, const QString& Hint, QImage Image)
{
  auto* B = new TSpeedButton(Parent);
  B->setObjectName(QString::fromLatin1(Name));
  B->SetFlat(true);
  B->SetGlyph(Image);
  SetHint(B, Hint);
  B->setFixedSize(23, 22);
  // The buttons never take the keyboard focus, so clicking one leaves the focus where it was, for
  // example in the cell editor it acts on.
  B->setFocusPolicy(Qt::NoFocus);
  return B;
}

TSpeedButton* MakeLetterButton(QWidget* Parent, const char* Name, const QString& Hint, const QString& Letter,
                               QFont F)
{
  QImage I(16, 16, QImage::Format_ARGB32);
  I.fill(Qt::transparent);
  {
    QPainter P(&I);
    F.setPixelSize(13);
    P.setFont(F);
    P.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, Letter);
  }
  return MakeButton(Parent, Name, Hint, I);
}

} // namespace

TRTFTableDlg::TRTFTableDlg(QWidget* Parent)
  : TLocalizerForm(Parent), FTable(std::make_unique<TRTFTabelleData>()),
    FCellRenderer(std::make_unique<TRTFCellRenderer>())
{
  setObjectName(QStringLiteral("RTFTableDlg"));
  setWindowTitle(QStringLiteral("Tabelle"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  resize(574, 407);
  // The starting table is 3 x 3; BuildControls sizes the grid from these counts, so they must be
  // set first.
  FTable->SetColCount(3);
  FTable->SetRowCount(3);
  BuildControls();
  BuildMenus();
  // The stored placement is applied after the controls exist, so the resulting resize also lays
  // out the bottom panel.
  LoadPlacement();
  Loaded();
}

TRTFTableDlg::~TRTFTableDlg()
{
  // Saves the window's position and size for the next dialog, wrapped in RunCommand like the other
  // handlers.
  RunCommand([&] { SavePlacement(); });
}

void TRTFTableDlg::BuildControls()
{
  auto* Main = new QVBoxLayout(this);
  Main->setContentsMargins(0, 0, 0, 0);
  Main->setSpacing(0);

  panTop = new QWidget(this);
  panTop->setObjectName(QStringLiteral("panTop"));
  // The top panel has two rows of tools separated by a sunken line: editing and structure commands
  // above, character and paragraph formatting below.
  panTop->setFixedHeight(64);
  panTop->setAutoFillBackground(true);
  QPalette Pal = panTop->palette();
  Pal.setColor(QPalette::Window, QColor::fromRgb(Face));
  panTop->setPalette(Pal);
  auto* TopRows = new QVBoxLayout(panTop);
  TopRows->setContentsMargins(4, 3, 4, 3);
  TopRows->setSpacing(2);
  auto* Row1 = new QHBoxLayout;
  Row1->setSpacing(1);
  auto* Row2 = new QHBoxLayout;
  Row2->setSpacing(1);
  TopRows->addLayout(Row1);
  auto* Bevel1 = new QFrame(panTop);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFrameShape(QFrame::HLine);
  Bevel1->setFrameShadow(QFrame::Sunken);
  TopRows->addWidget(Bevel1);
  TopRows->addLayout(Row2);

  auto Spacer = [&](QHBoxLayout* L, const char* Name) {
    auto* S = new TVXMenuSpacer(panTop);
    S->setObjectName(QString::fromLatin1(Name));
    L->addWidget(S);
  };
  BtnAusschneiden = MakeButton(panTop, "BtnAusschneiden",
                               QStringLiteral("Ausschneiden|Ausschneiden in Zwischenablage"), Glyph(gCut));
  BtnKopieren =
    MakeButton(panTop, "BtnKopieren", QStringLiteral("Kopieren|Kopieren in Zwischenablage"), Glyph(gCopy));
  BtnEinfuegen =
    MakeButton(panTop, "BtnEinfuegen", QStringLiteral("Einfügen|Einfügen aus Zwischenablage"), Glyph(gPaste));
  BtnUndo = MakeButton(panTop, "BtnUndo", QStringLiteral("Undo"), Glyph(gUndo));
  BtnUndo->setEnabled(false);
  for (auto* B : {BtnAusschneiden, BtnKopieren, BtnEinfuegen})
    Row1->addWidget(B);
  Spacer(Row1, "VXMenuSpacer1");
  Row1->addWidget(BtnUndo);
  Spacer(Row1, "VXMenuSpacer2");
  // Each structure button is described by a name, a hint, a glyph and a member function to call,
  // so both groups are built by one loop.
  struct Cmd
  {
    const char* Name;
    const char* Hint;
    TGlyph G;
    void (TRTFTableDlg::*Handler)();
  };
  const Cmd Cols[] = {
    {"BtnSpalteLinks", "Spalte links einfügen", gColLeft, &TRTFTableDlg::BtnSpalteLinksClick},
    {"BtnspalteRechts", "Spalte rechts einfügen", gColRight, &TRTFTableDlg::BtnspalteRechtsClick},
    {"BtnSpalteLoeschen", "Spalte löschen", gColDelete, &TRTFTableDlg::BtnSpalteLoeschenClick},
    {"BtnGleicheSpaltenbreite", "Spaltenbreiten angleichen", gColEqual,
     &TRTFTableDlg::BtnGleicheSpaltenbreiteClick}};
  const Cmd Rows[] = {
    {"BtnZeileOben", "Zeile oberhalb einfügen", gRowAbove, &TRTFTableDlg::BtnZeileObenClick},
    {"BtnZeileUnten", "Zeile unterhalb einfügen", gRowBelow, &TRTFTableDlg::BtnZeileUntenClick},
    {"BtnZeileLoeschen", "Zeile löschen", gRowDelete, &TRTFTableDlg::BtnZeileLoeschenClick},
    {"BtnGleicheZeilenhoehe", "Zeilenhöhen angleichen", gRowEqual,
     &TRTFTableDlg::BtnGleicheZeilenhoeheClick}};
  auto AddCmds = [&](const Cmd(&List)[4]) {
    for (const Cmd& C : List) {
      TSpeedButton* B = MakeButton(panTop, C.Name, QString::fromUtf8(C.Hint), Glyph(C.G));
      // The handler is copied into the connection, because C is a reference into the local table
      // that is gone once BuildControls returns.
      auto H = C.Handler;
      connect(B, &QAbstractButton::clicked, this, [this, H] { RunCommand([&] { (this->*H)(); }); });
      Row1->addWidget(B);
    }
  };
  AddCmds(Cols);
  Spacer(Row1, "VXMenuSpacer3");
  AddCmds(Rows);
  Row1->addStretch(1);

  cbFont = new TZRTTBFontComboBox(panTop);
  cbFont->setObjectName(QStringLiteral("cbFont"));
  cbFont->setFixedWidth(160);
  cbSize = new TZRTTBComboBox(panTop);
  cbSize->setObjectName(QStringLiteral("cbSize"));
  cbSize->setEditable(true);
  cbSize->setFixedWidth(48);
  for (const char* S :
       {"5",  "6",  "7",  "8",  "9",  "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28",
        "30", "32", "34", "36", "40", "44", "48", "52", "56", "60", "64", "72", "80", "88", "96"})
    cbSize->addItem(QString::fromLatin1(S));
  // No size is shown until the editor reports the format at the caret.
  cbSize->setCurrentIndex(-1);
  colpopFont = new TVXColorPopupButton(panTop);
  colpopFont->setObjectName(QStringLiteral("colpopFont"));
  colpopFont->SetColorButtonStyle(cbsFont);
  colpopFont->setToolTip(QStringLiteral("Textfarbe"));
  QFont Bold = font(), Italic = font(), Under = font();
  Bold.setBold(true);
  Italic.setItalic(true);
  Under.setUnderline(true);
  BtnFett = MakeLetterButton(panTop, "BtnFett", QStringLiteral("Fett"), QStringLiteral("F"), Bold);
  BtnKursiv = MakeLetterButton(panTop, "BtnKursiv", QStringLiteral("Kursiv"), QStringLiteral("K"), Italic);
  BtnUnderline =
    MakeLetterButton(panTop, "BtnUnderline", QStringLiteral("Unterstrichen"), QStringLiteral("U"), Under);
  // Bold, italic and underline each get their own group index (1, 2, 3), while the four alignment
  // buttons below share index 10.
  int Group = 1;
  for (auto* B : {BtnFett, BtnKursiv, BtnUnderline}) {
    B->SetGroupIndex(Group++);
    B->SetAllowAllUp(true);
  }
  const char* AlignNames[] = {"BtnHLeft", "BtnHCenter", "BtnHRight", "BtnHFull"};
  const char* AlignHints[] = {"linksbündig", "zentriert", "rechtsbündig", "Blocksatz"};
  const TGlyph AlignGlyphs[] = {gLeft, gCenter, gRight, gJustify};
  for (int k = 0; k < 4; ++k) {
    BtnHAlign[k] = MakeButton(panTop, AlignNames[k], QString::fromUtf8(AlignHints[k]), Glyph(AlignGlyphs[k]));
    BtnHAlign[k]->SetGroupIndex(10);
    BtnHAlign[k]->SetAllowAllUp(true);
  }
  Row2->addWidget(cbFont);
  Row2->addWidget(cbSize);
  Spacer(Row2, "VXMenuSpacer4");
  Row2->addWidget(colpopFont);
  for (auto* B : {BtnFett, BtnKursiv, BtnUnderline})
    Row2->addWidget(B);
  Spacer(Row2, "VXMenuSpacer8");
  for (auto* B : BtnHAlign)
    Row2->addWidget(B);
  Row2->addStretch(1);
  Main->addWidget(panTop);

  FGrid = new TRTFDrawGrid(this);
  FGrid->SetDefaultColWidth(100);
  FGrid->SetDefaultRowHeight(45);
  // One extra column and row for the headers; the headers themselves are 16 pixels wide and high.
  FGrid->SetColCount(FTable->GetColCount() + 1);
  FGrid->SetRowCount(FTable->GetRowCount() + 1);
  FGrid->SetColWidths(0, 16);
  FGrid->SetRowHeights(0, 16);
  // The dialog filters the grid's events so that Undo and Delete keys reach eventFilter.
  FGrid->installEventFilter(this);
  Main->addWidget(FGrid, 1);

  panBottom = new QWidget(this);
  panBottom->setObjectName(QStringLiteral("panBottom"));
  panBottom->setFixedHeight(40);
  panBottom->setAutoFillBackground(true);
  panBottom->setPalette(Pal);
  Label1 = new QLabel(
    QStringLiteral(
      "Klicken Sie mit der rechten Maustaste auf die einzelnen Zellen um weitere Optionen zu erhalten"),
    panBottom);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  BtnOK = new QPushButton(QStringLiteral("OK"), panBottom);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  // Neither bottom button is a default button, so Enter, which the in-place editor keeps for
  // itself, does not press OK.
  BtnOK->setDefault(false);
  BtnOK->setAutoDefault(false);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), panBottom);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setAutoDefault(false);
  // Watched for its Resize events, which place the buttons and the label again.
  panBottom->installEventFilter(this);
  Main->addWidget(panBottom);

  // Events.
  FGrid->OnDrawCell = [this](QPainter& P, int C, int R, const QRect& Rect, bool Sel) {
    GridDrawCell(P, C, R, Rect, Sel);
  };
  // Header offsets removed: grid cell (1, 1) is table cell (0, 0).
  FGrid->OnGetEditText = [this](int C, int R) { return FTable->GetCellText(C - 1, R - 1); };
  FGrid->OnSetEditText = [this](int C, int R, const QByteArray& Rtf) {
    // The text is compared first, so leaving a cell without changes adds no undo snapshot.
    if (Rtf != FTable->GetCellText(C - 1, R - 1)) {
      PushUndo();
      FTable->SetCellText(C - 1, R - 1, Rtf);
    }
  };
  FGrid->OnEditorCreated = [this] { GridEditorCreated(); };
  FGrid->OnMouseDown = [this](Qt::MouseButton B, Qt::KeyboardModifiers, int X, int Y) {
    GridMouseDown(B, X, Y);
  };
  FGrid->OnEditorMouseDown = [this](Qt::MouseButton B, Qt::KeyboardModifiers, int, int) {
    // A right click inside the open editor opens the cell menu at the mouse position.
    if (B == Qt::RightButton)
      Popup(pmZelle, QCursor::pos());
  };
  // Asked when Tab runs past the last cell. Refused with a warning if the table has no room,
  // otherwise one snapshot is saved and an empty row is appended to the table.
  FGrid->OnWantAddRow = [this](bool& Accept) {
    Accept = RoomFor(false);
    if (!Accept)
      return;
    PushUndo();
    FTable->InsertRow(FTable->GetRowCount());
  };
  FGrid->OnSelectionChanged = [this] { GridSelectionChanged(); };

  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnOKClick(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { reject(); });
  connect(BtnUndo, &QAbstractButton::clicked, this, [this] { RunCommand([&] { BtnUndoClick(); }); });
  // Makes a handler that calls the given QTextEdit member on the cell editor; it does nothing
  // while the editor is closed, and GridSelectionChanged also keeps these three buttons disabled
  // then.
  auto Clip = [this](void (QTextEdit::*F)()) {
    return [this, F] {
      RunCommand([&] {
        if (EditorShown())
          (FCellEditor->*F)();
      });
    };
  };
  connect(BtnAusschneiden, &QAbstractButton::clicked, this, Clip(&QTextEdit::cut));
  connect(BtnKopieren, &QAbstractButton::clicked, this, Clip(&QTextEdit::copy));
  connect(BtnEinfuegen, &QAbstractButton::clicked, this, Clip(&QTextEdit::paste));
  // The button's Down state, read after the click has toggled it, says whether the style is
  // switched on or off.
  connect(BtnFett, &QAbstractButton::clicked, this,
          [this] { RunCommand([&] { ApplyStyleFlag(RichEdit::Bold, BtnFett->Down()); }); });
  connect(BtnKursiv, &QAbstractButton::clicked, this,
          [this] { RunCommand([&] { ApplyStyleFlag(RichEdit::Italic, BtnKursiv->Down()); }); });
  connect(BtnUnderline, &QAbstractButton::clicked, this,
          [this] { RunCommand([&] { ApplyStyleFlag(RichEdit::Underline, BtnUnderline->Down()); }); });
  for (int k = 0; k < 4; ++k)
    connect(BtnHAlign[k], &QAbstractButton::clicked, this,
            [this, k] { RunCommand([&] { ApplyAlignment(k); }); });
  connect(cbFont, &QComboBox::activated, this, [this] {
    RunCommand([&] {
      // Ignored while the toolbar is only showing the editor's format.
      if (FUpdating)
        return;
      const QString Name = cbFont->GetFontName();
      // An empty font name changes nothing.
      if (Name.isEmpty())
        return;
      ApplyToCells([&](RichEdit& E) { E.SetFontName(Name); });
      // The focus goes back to the editor so that typing continues in the cell.
      if (FCellEditor)
        FCellEditor->setFocus();
    });
  });
  // Shared by picking an entry from the list and pressing Return in the size box. Text that is not
  // a positive whole number, such as "abc" or "0", is ignored.
  auto SizeChange = [this] {
    RunCommand([&] {
      if (FUpdating)
        return;
      bool Ok = false;
      const int Size = cbSize->currentText().toInt(&Ok);
      if (!Ok || Size <= 0)
        return;
      ApplyToCells([&](RichEdit& E) { E.SetFontSize(Size); });
      if (FCellEditor)
        FCellEditor->setFocus();
    });
  };
  connect(cbSize, &QComboBox::activated, this, SizeChange);
  connect(cbSize->lineEdit(), &QLineEdit::returnPressed, this, SizeChange);
  colpopFont->OnColorChange = [this](QObject*, TColor C) {
    if (!FUpdating)
      ApplyToCells([&](RichEdit& E) { E.SetFontColor(C); });
  };
  colpopFont->OnMenuButtonClick = [this](QObject*, int) {
    // The menu part of the colour button opens the standard colour dialog; Cancel gives an invalid
    // colour and changes nothing.
    const QColor C = QColorDialog::getColor(ToQColor(colpopFont->Color()), this);
    if (!C.isValid())
      return;
    colpopFont->SetColor(FromQColor(C));
    if (!FUpdating)
      ApplyToCells([&](RichEdit& E) { E.SetFontColor(FromQColor(C)); });
  };
  // Sets the starting state: the editor is not open yet, so the clipboard buttons are disabled and
  // no style button is down.
  GridSelectionChanged();
}

void TRTFTableDlg::BuildMenus()
{
  // Every menu item runs its action through RunCommand.
  auto Item = [this](QMenu* M, const char* Name, const char* Caption, std::function<void()> F) {
    QAction* A = M->addAction(QString::fromUtf8(Caption));
    A->setObjectName(QString::fromLatin1(Name));
    connect(A, &QAction::triggered, this, [F] { RunCommand(F); });
  };
  // Reads the current cell when the item is chosen, not when the menu is built.
  auto Cur = [this] { return std::pair{FGrid->Col(), FGrid->Row()}; };
  auto AlignCell = [this, Cur](int A) {
    return [this, Cur, A] {
      // One snapshot, then the cell's stored text is realigned; SetCellAlignment saves none of its
      // own.
      PushUndo();
      SetCellAlignment(Cur().first, Cur().second, A);
    };
  };
  auto AlignColumn = [this](int A) {
    return [this, A] {
      PushUndo();
      // Suppressed while the column is walked: closing the editor inside SetCellAlignment stores
      // its text through OnSetEditText, which would otherwise push a further snapshot for that
      // cell.
      const bool Was = FUndoSuppressed;
      FUndoSuppressed = true;
      const int C = FGrid->Col();
      // Starts at row 1 so the header row is left alone.
      for (int R = 1; R < FGrid->RowCount(); ++R)
        SetCellAlignment(C, R, A);
      FUndoSuppressed = Was;
    };
  };
  // The insert and delete commands save their own snapshots inside InsertColumnAt, InsertRowAt and
  // DeleteColumnAt.
  auto InsLeft = [this] { InsertColumnAt(FGrid->Col()); };
  auto InsRight = [this] { InsertColumnAt(FGrid->Col() + 1); };
  auto DelCol = [this] { DeleteColumnAt(FGrid->Col()); };
  auto InsAbove = [this] { InsertRowAt(FGrid->Row()); };
  auto InsBelow = [this] { InsertRowAt(FGrid->Row() + 1); };
  auto DelRow = [this] {
    PushUndo();
    DeleteRowAt(FGrid->Row());
  };

  // Body cells get pmZelle, the column headers pmSpalte and the row headers pmZeile (see
  // GridMouseDown).
  pmZelle = new QMenu(this);
  pmZelle->setObjectName(QStringLiteral("pmZelle"));
  Item(pmZelle, "mnuZelleLinksAusrichten", "Zelle linksbündig ausrichten", AlignCell(0));
  Item(pmZelle, "mnuZelleZentriertAusrichten", "Zelle zentriert ausrichten", AlignCell(1));
  Item(pmZelle, "mnuZelleRechtsAusrichten", "Zelle rechtsbündig ausrichten", AlignCell(2));
  Item(pmZelle, "mnuZelleBlocksatzAusrichten", "Zelle im Blocksatz ausrichten", AlignCell(3));
  pmZelle->addSeparator();
  Item(pmZelle, "mnuSpalteLinksEinfuegen", "Spalte links einfügen", InsLeft);
  Item(pmZelle, "mnuSpalteREchtsEinfuegen", "Spalte rechts einfügen", InsRight);
  Item(pmZelle, "mnuSpalteLoeschen", "Aktuelle Spalte löschen", DelCol);
  pmZelle->addSeparator();
  Item(pmZelle, "mnuZeileOberhalbEinfuegen", "Zeile oberhalb einfügen", InsAbove);
  Item(pmZelle, "mnuZeileUnterhalbEinfuegen", "Zeile unterhalb einfügen", InsBelow);
  Item(pmZelle, "mnuZeileLoeschen", "Aktuelle Zeile löschen", DelRow);

  pmSpalte = new QMenu(this);
  pmSpalte->setObjectName(QStringLiteral("pmSpalte"));
  Item(pmSpalte, "mnuSpalteLinksbuendig", "Spalte linksbündig ausrichten", AlignColumn(0));
  Item(pmSpalte, "mnuSpalteZentriert", "Spalte zentriert ausrichten", AlignColumn(1));
  Item(pmSpalte, "mnuSpalteRechtsBuendig", "Spalte rechtsbündig ausrichten", AlignColumn(2));
  Item(pmSpalte, "mnuSpalteBlocksatz", "Spalte im Blocksatz ausrichten", AlignColumn(3));
  pmSpalte->addSeparator();
  Item(pmSpalte, "MenuItem6", "Spalte links einfügen", InsLeft);
  Item(pmSpalte, "MenuItem7", "Spalte rechts einfügen", InsRight);
  Item(pmSpalte, "MenuItem8", "Aktuelle Spalte löschen", DelCol);

  pmZeile = new QMenu(this);
  pmZeile->setObjectName(QStringLiteral("pmZeile"));
  Item(pmZeile, "MenuItem14", "Zeile oberhalb einfügen", InsAbove);
  Item(pmZeile, "MenuItem15", "Zeile unterhalb einfügen", InsBelow);
  Item(pmZeile, "MenuItem16", "Aktuelle Zeile löschen", DelRow);
}

// --- placement

void TRTFTableDlg::LoadPlacement()
{
  // The whole screen is the fallback work area when no primary screen is known.
  QRect Work(QPoint(0, 0), platform::Screen().ScreenSize());
  if (QScreen* S = QApplication::primaryScreen())
    Work = S->availableGeometry();
  const QSize Scr = platform::Screen().ScreenSize();
  TVXRegIniFile& Ini = GetRegIniFile();
  const QString Sec = QStringLiteral("RTFTabelle");
  // Without stored values the window covers nine tenths of the screen and starts a twentieth of it
  // from the top-left corner; on 1920 x 1080 that is 1728 x 972 at (96, 54).
  int W = Ini.ReadInteger(Sec, QStringLiteral("Width"), MulDiv(Scr.width(), 9, 10));
  int H = Ini.ReadInteger(Sec, QStringLiteral("Height"), MulDiv(Scr.height(), 9, 10));
  int L = Ini.ReadInteger(Sec, QStringLiteral("Left"), MulDiv(Scr.width(), 1, 20));
  int T = Ini.ReadInteger(Sec, QStringLiteral("Top"), MulDiv(Scr.height(), 1, 20));
  // The size is first cut to the work area, then the position is pushed inside it. QRect::right()
  // is the last pixel column, hence the + 1: with a work area from 0 to 1919, Left 500 and Width
  // 1728 end at 2228, so Left becomes 1920 - 1728 = 192.
  W = std::min(W, Work.width());
  H = std::min(H, Work.height());
  L = std::max(L, Work.left());
  T = std::max(T, Work.top());
  if (L + W > Work.right() + 1)
    L = Work.right() + 1 - W;
  if (T + H > Work.bottom() + 1)
    T = Work.bottom() + 1 - H;
  // A minimum size of 200 x 150 is kept in any case.
  setGeometry(L, T, std::max(W, 200), std::max(H, 150));
}

void TRTFTableDlg::SavePlacement()
{
  TVXRegIniFile& Ini = GetRegIniFile();
  const QString Sec = QStringLiteral("RTFTabelle");
  const QRect G = geometry();
  Ini.WriteInteger(Sec, QStringLiteral("Left"), G.left());
  Ini.WriteInteger(Sec, QStringLiteral("Top"), G.top());
  Ini.WriteInteger(Sec, QStringLiteral("Width"), G.width());
  Ini.WriteInteger(Sec, QStringLiteral("Height"), G.height());
}

void TRTFTableDlg::resizeEvent(QResizeEvent* E)
{
  TLocalizerForm::resizeEvent(E);
  panBottomResize();
}

void TRTFTableDlg::panBottomResize()
{
  const int H = panBottom->height();
  // OK and Abbrechen are 75 x 25, right-aligned with 5-pixel gaps and centred vertically; the
  // label takes the width left of OK, at least 10. With a panel 600 x 40, Abbrechen goes to (520,
  // 7), OK to (440, 7), and the label is 424 wide.
  BtnAbbrechen->resize(75, 25);
  BtnOK->resize(75, 25);
  BtnAbbrechen->move(panBottom->width() - 5 - BtnAbbrechen->width(), (H - 25) / 2);
  BtnOK->move(BtnAbbrechen->x() - 5 - BtnOK->width(), (H - 25) / 2);
  Label1->setGeometry(8, 2, std::max(10, BtnOK->x() - 16), H - 4);
}

void TRTFTableDlg::showEvent(QShowEvent* E)
{
  TLocalizerForm::showEvent(E);
  RunCommand([&] {
    panBottomResize();
    // The table may have been assigned after construction (InstallRTFTableDlg assigns it before
    // exec), so the grid is sized from it only when the dialog is shown.
    ApplyTableToGrid();
    FitRowHeights();
    FGrid->setFocus();
  });
}

// --- grid

void TRTFTableDlg::ApplyTableToGrid()
{
  FGrid->SetColCount(FTable->GetColCount() + 1);
  FGrid->SetRowCount(FTable->GetRowCount() + 1);
  // A width of -1 for the first column means that no widths are stored, and the grid keeps its
  // default sizes; the same holds for the rows.
  if (FTable->GetColCount() > 0 && FTable->GetColPixels(0) != -1)
    for (int C = 1; C < FGrid->ColCount(); ++C)
      FGrid->SetColWidths(C, FTable->GetColPixels(C - 1));
  if (FTable->GetRowCount() > 0 && FTable->GetRowPixels(0) != -1)
    for (int R = 1; R < FGrid->RowCount(); ++R)
      FGrid->SetRowHeights(R, FTable->GetRowPixels(R - 1));
}

void TRTFTableDlg::FitRowHeights()
{
  TRTFCellRenderer Measure;
  // No row is made taller than the visible grid minus 10 pixels, and the cap is never below 20.
  const int Limit = std::max(20, FGrid->viewport()->height() - 10);
  for (int R = 0; R < FTable->GetRowCount(); ++R) {
    // A row is at least 20 pixels high. An empty cell counts with the default row height, and any
    // other cell with its measured text height at its column's width plus 2. With a viewport 300
    // high the cap is 290, so a cell that measures 400 gives a row of 290.
    int H = 20;
    for (int C = 0; C < FTable->GetColCount(); ++C) {
      const QByteArray& Rtf = FTable->GetCellText(C, R);
      if (Rtf.isEmpty())
        H = std::max(H, FGrid->DefaultRowHeight());
      else
        H = std::max(H, Measure.MeasureHeight(Rtf, FGrid->ColWidths(C + 1)) + 2);
    }
    FGrid->SetRowHeights(R + 1, std::min(H, Limit));
  }
}

void TRTFTableDlg::GridDrawCell(QPainter& P, int C, int R, const QRect& Rect, bool Selected)
{
  // Header cells have no text: only a grey fill when selected, the panel colour otherwise.
  if (C == 0 || R == 0) {
    P.fillRect(Rect, Selected ? QColor(0xA0, 0xA0, 0xA0) : QColor::fromRgb(Face));
    return;
  }
  // The open editor covers the current cell, so nothing is painted beneath it.
  if (EditorShown() && C == FGrid->Col() && R == FGrid->Row())
    return;
  P.fillRect(Rect, Selected ? SelectedCell : QColor(Qt::white));
  // Grid cells without a table cell behind them stay white.
  if (C - 1 < FTable->GetColCount() && R - 1 < FTable->GetRowCount())
    FCellRenderer->Paint(P, Rect, FTable->GetCellText(C - 1, R - 1));
}

void TRTFTableDlg::GridEditorCreated()
{
  FCellEditor = FGrid->Editor();
  // The editor's margin matches the one the renderer paints with, so the text stays in place when
  // a cell opens for editing.
  FCellEditor->document()->setDocumentMargin(TRTFCellRenderer::Margin);
  FCellEditor->OnCharacterAttrChange = [this] { EditorCharacterAttrChange(); };
  FCellEditor->OnParagraphAttrChange = [this] { EditorParagraphAttrChange(); };
  // Key presses in the editor pass through eventFilter as well, for Undo.
  FCellEditor->installEventFilter(this);
}

bool TRTFTableDlg::EditorShown() const { return FCellEditor && FGrid->EditorMode(); }

void TRTFTableDlg::EditorCharacterAttrChange()
{
  if (!FCellEditor)
    return;
  // Set while the toolbar follows the editor, so the handlers of the changed controls apply
  // nothing back to the text.
  FUpdating = true;
  RichEdit& E = FCellEditor->Rich();
  cbFont->SetFontName(E.FontName());
  const QString Size = QString::number(E.FontSize());
  const int I = cbSize->findText(Size);
  // A size missing from the list, such as 13, is appended and then shown as edit text with no
  // entry selected.
  if (I < 0) {
    cbSize->addItem(Size);
    cbSize->setCurrentIndex(-1);
    cbSize->setEditText(Size);
  } else {
    cbSize->setCurrentIndex(I);
  }
  colpopFont->SetColor(E.FontColor());
  BtnFett->SetDown(E.FontStyle() & RichEdit::Bold);
  BtnKursiv->SetDown(E.FontStyle() & RichEdit::Italic);
  BtnUnderline->SetDown(E.FontStyle() & RichEdit::Underline);
  FUpdating = false;
}

void TRTFTableDlg::EditorParagraphAttrChange()
{
  if (!FCellEditor)
    return;
  FUpdating = true;
  // The alignment is taken as the index of its button, 0 to 3; any other value leaves all four
  // buttons up.
  const int A = FCellEditor->Rich().Alignment();
  for (int k = 0; k < 4; ++k)
    BtnHAlign[k]->SetDown(k == A);
  FUpdating = false;
}

void TRTFTableDlg::GridSelectionChanged()
{
  const bool Shown = EditorShown();
  for (auto* B : {BtnAusschneiden, BtnKopieren, BtnEinfuegen})
    B->setEnabled(Shown);
  // Without the editor there is no caret format to show, so the style and alignment buttons are
  // all released.
  if (!Shown) {
    FUpdating = true;
    for (auto* B : {BtnFett, BtnKursiv, BtnUnderline, BtnHAlign[0], BtnHAlign[1], BtnHAlign[2], BtnHAlign[3]})
      B->SetDown(false);
    FUpdating = false;
  }
}

void TRTFTableDlg::Popup(QMenu* Menu, const QPoint& GlobalPos)
{
  // Records the menu whether or not it opens: with ShowPopups off no menu appears.
  LastPopup = Menu;
  if (ShowPopups)
    Menu->popup(GlobalPos);
}

void TRTFTableDlg::GridMouseDown(Qt::MouseButton B, int X, int Y)
{
  // Only the right button opens a menu, and the top-left corner has none.
  if (B != Qt::RightButton)
    return;
  int C, R;
  if (!FGrid->MouseToCell(X, Y, C, R))
    return;
  if (C == 0 && R == 0)
    return;
  // A header click moves the current cell to the first body cell of that column or row; a right
  // click on column header 3 makes (3, 1) current and opens pmSpalte.
  FGrid->SetCurrent(std::max(C, 1), std::max(R, 1));
  const QPoint G = FGrid->mapToGlobal(QPoint(X, Y));
  if (C == 0)
    Popup(pmZeile, G);
  else if (R == 0)
    Popup(pmSpalte, G);
  else
    Popup(pmZelle, G);
}

// --- formatting

void TRTFTableDlg::ForSelectedCells(const std::function<void(int C, int R)>& F)
{
  const TGridRect S = FGrid->Selection();
  // Header cells of the selection are skipped, and so are cells beyond the grid; cells are visited
  // row by row.
  for (int R = std::max(1, S.Top); R <= S.Bottom && R < FGrid->RowCount(); ++R)
    for (int C = std::max(1, S.Left); C <= S.Right && C < FGrid->ColCount(); ++C)
      F(C, R);
}

void TRTFTableDlg::ApplyToCells(const std::function<void(RichEdit&)>& Change)
{
  if (FUpdating)
    return;
  // With the editor open, the change goes to its selection or caret and saves no snapshot here;
  // the edited text is stored, and a snapshot taken, when the editor leaves the cell.
  if (EditorShown()) {
    FCellEditor->ApplyFormat(Change);
    return;
  }
  // Otherwise one snapshot for the whole change, after which the renderer rewrites each selected
  // cell's rich text.
  PushUndo();
  ForSelectedCells([&](int C, int R) {
    FTable->SetCellText(C - 1, R - 1, FCellRenderer->Apply(FTable->GetCellText(C - 1, R - 1), Change));
  });
  FGrid->viewport()->update();
}

void TRTFTableDlg::ApplyStyleFlag(int Bit, bool On)
{
  // Passes Bit as the mask and either Bit or 0 as the value, so only the style of that one button
  // is touched.
  ApplyToCells([&](RichEdit& E) { E.SetFontStyle(On ? Bit : 0, Bit); });
}

void TRTFTableDlg::ApplyAlignment(int A)
{
  ApplyToCells([&](RichEdit& E) { E.SetAlignment(A); });
}

void TRTFTableDlg::SetCellAlignment(int C, int R, int A)
{
  // If the cell is open in the editor, closing it stores the editor's text first, and reopening it
  // afterwards loads the realigned text. The caller saves any undo snapshot.
  const bool Current = C == FGrid->Col() && R == FGrid->Row() && FGrid->EditorMode();
  if (Current)
    FGrid->SetEditorMode(false);
  FTable->SetCellText(C - 1, R - 1, FCellRenderer->Apply(FTable->GetCellText(C - 1, R - 1), [&](RichEdit& E) {
    E.SetAlignment(A);
  }));
  if (Current)
    FGrid->SetEditorMode(true);
  else
    FGrid->viewport()->update();
}

// --- structure

bool TRTFTableDlg::RoomFor(bool Column)
{
  // A refusal shows the table's own reason as a warning.
  if (Column ? FTable->RoomForCol() : FTable->RoomForRow())
    return true;
  platform::Messages().MessageBox(FTable->NoRoomText(), QString(), platform::MsgType::Warning,
                                  platform::mbOK);
  return false;
}

// A is a grid index, so the table column is A - 1; the editor is closed around the change so that
// its text is stored into the cell it belongs to. Inserting right of column 3 gives A = 4 and
// table column 3.
void TRTFTableDlg::InsertColumnAt(int A)
{
  if (!RoomFor(true))
    return;
  PushUndo();
  FGrid->SetEditorMode(false);
  FGrid->InsertCol(A);
  FTable->InsertCol(A - 1);
  FGrid->viewport()->update();
  FGrid->SetEditorMode(true);
}

void TRTFTableDlg::InsertRowAt(int A)
{
  if (!RoomFor(false))
    return;
  PushUndo();
  FGrid->SetEditorMode(false);
  FGrid->InsertRow(A);
  FTable->InsertRow(A - 1);
  FGrid->viewport()->update();
  FGrid->SetEditorMode(true);
}

void TRTFTableDlg::DeleteColumnAt(int A)
{
  // At least one body column stays, and a header or out-of-range index changes nothing.
  if (FGrid->ColCount() <= 2 || A < 1 || A >= FGrid->ColCount())
    return;
  PushUndo();
  FGrid->SetEditorMode(false);
  FGrid->DeleteCol(A);
  FTable->DeleteCol(A - 1);
  // The current column is kept inside the grid: deleting column 4 of a 5-column grid leaves 4
  // columns, and the current column becomes min(4, 3) = 3.
  FGrid->SetCurrent(std::min(A, FGrid->ColCount() - 1), FGrid->Row());
  FGrid->viewport()->update();
  FGrid->SetEditorMode(true);
}

void TRTFTableDlg::DeleteRowAt(int A)
{
  // At least one body row stays, and a header or out-of-range index changes nothing.
  if (FGrid->RowCount() <= 2 || A < 1 || A >= FGrid->RowCount())
    return;
  PushUndo();
  FGrid->SetEditorMode(false);
  FGrid->DeleteRow(A);
  FTable->DeleteRow(A - 1);
  FGrid->SetCurrent(FGrid->Col(), std::min(A, FGrid->RowCount() - 1));
  FGrid->viewport()->update();
  FGrid->SetEditorMode(true);
}

void TRTFTableDlg::BtnSpalteLinksClick()
{
  // With the editor open the current cell decides; otherwise the selection's edge does, moved past
  // the header if the selection includes it.
  InsertColumnAt(EditorShown() ? FGrid->Col() : std::max(1, FGrid->Selection().Left));
}

void TRTFTableDlg::BtnspalteRechtsClick()
{
  InsertColumnAt(EditorShown() ? FGrid->Col() + 1 : FGrid->Selection().Right + 1);
}

void TRTFTableDlg::BtnZeileObenClick()
{
  InsertRowAt(EditorShown() ? FGrid->Row() : std::max(1, FGrid->Selection().Top));
}

void TRTFTableDlg::BtnZeileUntenClick()
{
  InsertRowAt(EditorShown() ? FGrid->Row() + 1 : FGrid->Selection().Bottom + 1);
}

void TRTFTableDlg::BtnSpalteLoeschenClick()
{
  if (EditorShown()) {
    DeleteColumnAt(FGrid->Col());
    return;
  }
  // A multi-cell delete gets one snapshot, and the columns are removed from right to left so that
  // the indices still to be deleted do not shift. The last body column always stays: with columns
  // 1 to 4 selected in a 5-column grid, 4, 3 and 2 go and column 1 stays.
  if (FGrid->ColCount() <= 2)
    return;
  PushUndo();
  const bool Was = FUndoSuppressed;
  FUndoSuppressed = true;
  const TGridRect S = FGrid->Selection();
  for (int C = S.Right; C >= std::max(1, S.Left) && FGrid->ColCount() > 2; --C)
    DeleteColumnAt(C);
  FUndoSuppressed = Was;
}

void TRTFTableDlg::BtnZeileLoeschenClick()
{
  if (EditorShown()) {
    DeleteRowAt(FGrid->Row());
    return;
  }
  // Like the column delete: one snapshot, bottom to top, and the last body row always stays.
  if (FGrid->RowCount() <= 2)
    return;
  PushUndo();
  const bool Was = FUndoSuppressed;
  FUndoSuppressed = true;
  const TGridRect S = FGrid->Selection();
  for (int R = S.Bottom; R >= std::max(1, S.Top) && FGrid->RowCount() > 2; --R)
    DeleteRowAt(R);
  FUndoSuppressed = Was;
}

// Both equalisers push a snapshot so that they can be undone like every
// other change of the table.
void TRTFTableDlg::BtnGleicheSpaltenbreiteClick()
{
  PushUndo();
  // Each body column gets the average width; the remainder of the integer division is lost, so
  // 100, 100 and 101 become 100 each. The max guards against a grid without body columns.
  const int N = FGrid->ColCount() - 1;
  int Sum = 0;
  for (int C = 1; C <= N; ++C)
    Sum += FGrid->ColWidths(C);
  for (int C = 1; C <= N; ++C)
    FGrid->SetColWidths(C, Sum / std::max(N, 1));
  EqualizeColWidths(*FTable);
}

void TRTFTableDlg::BtnGleicheZeilenhoeheClick()
{
  PushUndo();
  // Each body row gets the average height, with the same rounding as the columns.
  const int N = FGrid->RowCount() - 1;
  int Sum = 0;
  for (int R = 1; R <= N; ++R)
    Sum += FGrid->RowHeights(R);
  for (int R = 1; R <= N; ++R)
    FGrid->SetRowHeights(R, Sum / std::max(N, 1));
  EqualizeRowHeights(*FTable);
}

void TRTFTableDlg::DeleteSelectedCells()
{
  PushUndo();
  const bool Was = FUndoSuppressed;
  FUndoSuppressed = true;
  // Only the text is emptied; the cells stay, and the whole clearing is one snapshot.
  ForSelectedCells([&](int C, int R) { FTable->SetCellText(C - 1, R - 1, QByteArray()); });
  FUndoSuppressed = Was;
  FGrid->viewport()->update();
}

// --- undo

void TRTFTableDlg::StoreGridPixels()
{
  // Copies the grid's sizes into the table so that snapshots and the accepted table carry them;
  // the loop stops at whichever of grid and table is smaller.
  for (int C = 1; C < FGrid->ColCount() && C - 1 < FTable->GetColCount(); ++C)
    FTable->SetColPixels(C - 1, FGrid->ColWidths(C));
  for (int R = 1; R < FGrid->RowCount() && R - 1 < FTable->GetRowCount(); ++R)
    FTable->SetRowPixels(R - 1, FGrid->RowHeights(R));
}

void TRTFTableDlg::PushUndo()
{
  if (FUndoSuppressed)
    return;
  // Stores the sizes and serialises the whole table as one snapshot.
  StoreGridPixels();
  TMemoryStream M;
  FTable->SaveToStream(M);
  FUndoStack.push_back(M.Bytes());
  // Bounded: the oldest snapshots go first.
  qint64 Bytes = 0;
  for (const QByteArray& B : FUndoStack)
    Bytes += B.size();
  // The snapshot just pushed always stays, even if it alone exceeds the byte limit.
  while (FUndoStack.size() > 1 && (int(FUndoStack.size()) > MaxUndoSnapshots || Bytes > MaxUndoBytes)) {
    Bytes -= FUndoStack.front().size();
    FUndoStack.erase(FUndoStack.begin());
  }
  UpdateUndoButton();
}

void TRTFTableDlg::Undo()
{
  if (FUndoStack.empty())
    return;
  // Suppressed so that storing the editor's text cannot push a snapshot while the last one is
  // being restored.
  const bool Was = FUndoSuppressed;
  FUndoSuppressed = true;
  const bool Shown = FGrid->EditorMode();
  // Leaving the editor stores its text without a snapshot of its own.
  FGrid->SetEditorMode(false);
  TMemoryStream M(FUndoStack.back());
  FTable->LoadFromStream(M);
  // The loaded table may have other counts and sizes, so the grid is rebuilt from it before the
  // editor reopens.
  ApplyTableToGrid();
  FGrid->viewport()->update();
  if (Shown)
    FGrid->SetEditorMode(true);
  // The snapshot is removed only after it has been loaded.
  FUndoStack.pop_back();
  FUndoSuppressed = Was;
  UpdateUndoButton();
}

void TRTFTableDlg::UpdateUndoButton() { BtnUndo->setEnabled(!FUndoStack.empty()); }

void TRTFTableDlg::BtnUndoClick()
{
  // The editor's own undo comes first while it has steps; after that the table's snapshots are
  // undone.
  if (EditorShown() && FCellEditor->CanUndo())
    FCellEditor->undo();
  else
    Undo();
}

void TRTFTableDlg::BtnOKClick()
{
  // Closing the editor stores the text of the open cell before the table is checked.
  FGrid->SetEditorMode(false);
  // A cell's text has the bounds of a rich text: the dialog stays open.
  if (const QString Why = FTable->CellRefusal(); !Why.isEmpty()) {
    platform::Messages().MessageBox(Why, QString(), platform::MsgType::Warning, platform::mbOK);
    return;
  }
  // The grid's sizes go into the table, so the caller receives them with the accepted table.
  StoreGridPixels();
  accept();
}

// --- keys

bool TRTFTableDlg::eventFilter(QObject* Watched, QEvent* Event)
{
  // The bottom panel's resize places its buttons again; the event itself goes on.
  if (Watched == panBottom && Event->type() == QEvent::Resize)
    panBottomResize();
  if (Event->type() != QEvent::KeyPress)
    return TLocalizerForm::eventFilter(Watched, Event);
  bool Handled = false;
  RunCommand([&] {
    auto* K = static_cast<QKeyEvent*>(Event);
    // Undo is taken here for the grid and the editor alike, and the event is consumed.
    if (K->matches(QKeySequence::Undo)) {
      if (EditorShown() && FCellEditor->CanUndo())
        FCellEditor->undo();
      else
        Undo();
      Handled = true;
    } else if (K->key() == Qt::Key_Delete && !EditorShown()) {
      DeleteSelectedCells();
    }
  });
  return Handled || TLocalizerForm::eventFilter(Watched, Event);
}

// Keys the grid and the editor pass on end here; they were handled above.
void TRTFTableDlg::keyPressEvent(QKeyEvent* E)
{
  // Only Escape reaches the dialog's own handling, which closes it; other keys, Enter included,
  // stop here.
  if (E->key() == Qt::Key_Escape)
    TLocalizerForm::keyPressEvent(E);
}

void InstallRTFTableDlg()
{
  // The dialog edits a copy of the table: the caller's table changes only on OK, and the hook
  // returns whether it was accepted.
  TRTFTabelleData::SetEditHook([](TRTFTabelleData& Table) {
    TRTFTableDlg Dlg(QApplication::activeWindow());
    Dlg.Table().Assign(Table);
    if (Dlg.exec() != QDialog::Accepted)
      return false;
    Table.Assign(Dlg.Table());
    return true;
  });
}
