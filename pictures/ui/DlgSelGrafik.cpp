/*
 * A picture chooser with a folder tree on the left, a grid of thumbnails on the right, and a path
 * field with buttons below. A folder chosen in the tree (after a 100 ms timer), typed into the
 * path field, or set through SetFolder ends in ListFolder. ListFolder has PicList read the folder
 * and load thumbnails in the background. Each loaded thumbnail repaints its cell, and scrolling
 * moves the visible cells to the front of the loading order. Cells map to pictures row by row:
 * index = col + row × ColCount. ExecuteSelectPictureDlg keeps one chooser for the whole run and
 * relists its folder each time it is shown. The clipart chooser is built per call, after a clipart
 * folder has been found.
 */
#include "DlgSelGrafik.h"

#include "DlgGrafikenDrucken.h"
#include "GrafikKatalog.h"
#include "VXDrawGrid.h"
#include "core/DrawUtils.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormPlacement.h"
#include "core/ui/FormUtils.h"
#include "core/ui/STDrivesList.h"
#include "core/ui/VXFolderTree.h"
#include "pictures/PicFileList.h"
#include "platform/CanvasPainter.h"
#include "platform/Services.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Used as the fallback folder when none is current or when a folder cannot be shown.
QString NoFolder() { return ProgramFolder(); }
} // namespace

TDlgSelGrafik::TDlgSelGrafik(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgSelGrafik"));
  setWindowTitle(QString::fromUtf8("Grafik auswählen"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);
  resize(620, 440);
  // Stored for UpdateGridSize, which keeps room for a scroll bar that is not shown yet.
  ScrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  outer->setSpacing(0);
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  Splitter1->setHandleWidth(3);
  tv = new TVXFolderTree(Splitter1);
  tv->setObjectName(QStringLiteral("tv"));
  tv->setRootIsDecorated(false);
  tv->setIndentation(19);
  tv->SetFolderOptions(0);
  panGrid = new QFrame(Splitter1);
  panGrid->setObjectName(QStringLiteral("panGrid"));
  panGrid->setFrameShape(QFrame::Box);
  panGrid->setLineWidth(1);
  auto* gridLayout = new QVBoxLayout(panGrid);
  gridLayout->setContentsMargins(1, 1, 1, 1);
  FGridCaption = new QLabel(panGrid);
  FGridCaption->setAlignment(Qt::AlignCenter);
  FGridCaption->setWordWrap(true);
  gridLayout->addWidget(FGridCaption);
  Splitter1->addWidget(tv);
  Splitter1->addWidget(panGrid);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({185, 420});
  outer->addWidget(Splitter1, 1);
  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFixedHeight(6);
  outer->addWidget(Bevel1);
  panBottom = new QFrame(this);
  panBottom->setObjectName(QStringLiteral("panBottom"));
  panBottom->setFixedHeight(25);
  panBottom->setAutoFillBackground(true);
  outer->addWidget(panBottom);
  BtnDrucken = new QPushButton(QStringLiteral("Galerie &drucken..."), panBottom);
  BtnDrucken->setObjectName(QStringLiteral("BtnDrucken"));
  BtnDrucken->setGeometry(0, 0, 115, 25);
  pStatus = new QLineEdit(panBottom);
  pStatus->setObjectName(QStringLiteral("pStatus"));
  pStatus->setGeometry(123, 0, 200, 25);
  pStatus->installEventFilter(this);
  BtnOK = new QPushButton(QString::fromUtf8("Übernehmen"), panBottom);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnOK->resize(85, 25);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), panBottom);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->resize(85, 25);
  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnOKClick(); }); });
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnDrucken, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnDruckenClick(); }); });

  // FormCreate
  FKatalog = std::make_unique<TGrafikKatalog>();
  // The catalogue's print settings are read here and written back in the destructor, so changes
  // made in the print dialog last beyond one chooser.
  FKatalog->Settings.ReadPrintSettings();
  CellWidth = 100;
  // Each cell has a 100 px thumbnail square at the top; the rest of the row height (font height +
  // 10) is the band for the file name. Both values must be set before CreateGrid, which uses them.
  RowHeight = fontMetrics().height() + 110;
  PicList = new TPicFileList(this);
  PicList->OnThumbLoaded = [this](TPicFileList*, int Index) { ThumbLoaded(Index); };
  CreateGrid();
  // The tree reports a new selection 100 ms after it happened.
  FTreeChangeTimer = new QTimer(this);
  FTreeChangeTimer->setSingleShot(true);
  FTreeChangeTimer->setInterval(100);
  connect(FTreeChangeTimer, &QTimer::timeout, this, [this] { RunCommand([&] { tvFolderChange(); }); });
  // Each change restarts the single-shot timer, so a quick run of changes, such as arrow keys in
  // the tree, lists only the last folder.
  tv->OnChange = [this] { FTreeChangeTimer->start(); };
  LoadFormPlacement(this, QStringLiteral("DlgSelGrafik"));
  FGridCaption->setText(GetLangText(QStringLiteral("IDS_VIEWERNOGRAPHIC")));
  // Stays only until SetFolder or Deferred sets the folder that will be shown.
  CurrentFolder = NoFolder();
  // F5 or Ctrl+R repaint the grid; the thumbnails are not made anew.
  for (const QKeySequence& k : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
    auto* s = new QShortcut(k, this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, [this] { RunCommand([&] { Refresh(); }); });
  }
  // The grid stays hidden until a folder with pictures has been listed; until then the caption
  // shows.
  Grid->setVisible(false);
  Loaded();
}

void TDlgSelGrafik::AfterLocalize()
{
  // The chooser is kept for the whole run: its texts made in code follow a
  // language switch. The grid's caption only shows while no folder is being
  // read, so it is the empty folder's text.
  FGridCaption->setText(GetLangText(QStringLiteral("IDS_VIEWERNOGRAPHIC")));
  tv->LocalizeNodes();
}

TDlgSelGrafik::~TDlgSelGrafik()
{
  // PicList is deleted before anything else is torn down, so ThumbLoaded cannot be called on a
  // half-destroyed chooser.
  delete PicList; // stops its worker first
  PicList = nullptr;
  // A failing save is swallowed: an exception leaving a destructor would end the program.
  try {
    SaveFormPlacement(this, QStringLiteral("DlgSelGrafik"));
  } catch (...) {
  }
  try {
    FKatalog->Settings.WritePrintSettings();
  } catch (...) {
  }
}

// The catalogue of the folder selected in the tree (and its sub-folders when
// so set), after the settings dialog.
void TDlgSelGrafik::BtnDruckenClick()
{
  // Printing starts only after OK in the settings dialog. The folder comes from the tree, not from
  // the grid's listed folder.
  if (ExecutePrintSettings(FKatalog->Settings, this) != QDialog::Accepted)
    return;
  QString Folder;
  tv->GetSelectedPath(Folder);
  FKatalog->Folder = Folder;
  FKatalog->Chooser = this;
  FKatalog->Print();
}

void TDlgSelGrafik::CreateGrid()
{
  // DefaultDrawing is off, so dgDrawCell paints every cell. The grid starts with 1×1 cells until
  // UpdateGridSize sizes it for the list.
  Grid = new TVXDrawGrid(panGrid);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->SetBorderStyle(false);
  Grid->Color = palette().color(QPalette::Button);
  Grid->Ctl3D = true;
  Grid->DefaultDrawing = false;
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(0);
  Grid->SetGridLineWidth(0);
  Grid->SetOptions(goFixedVertLine | goFixedHorzLine);
  Grid->SetDefaultColWidth(CellWidth);
  Grid->SetDefaultRowHeight(RowHeight);
  Grid->SetColCount(1);
  Grid->SetRowCount(1);
  panGrid->layout()->addWidget(Grid);
  Grid->OnDblClick = [this](TVXDrawGrid*) { BtnOKClick(); };
  Grid->OnDrawCell = [this](TVXDrawGrid*, int ACol, int ARow, const QRect& Rect, TVXGridDrawState State) {
    dgDrawCell(ACol, ARow, Rect, State);
  };
  Grid->OnSelectCell = [this](TVXDrawGrid*, int ACol, int ARow, bool& CanSelect) {
    dgSelectCell(ACol, ARow, CanSelect);
  };
  Grid->OnTopLeftChanged = [this](TVXDrawGrid*) { dgTopLeftChanged(); };
  Grid->OnResize = [this](TVXDrawGrid*) { UpdateGridSize(); };
}

// The folder work is posted with a zero timer, so the window is shown and painted first. The
// QPointer skips that work if the chooser is deleted before the timer fires.
void TDlgSelGrafik::showEvent(QShowEvent* Event)
{
  // Opened again, the pictures have the keyboard, not the path field left
  // with the path of the last time.
  if (pStatus->hasFocus() || focusWidget() == pStatus)
    Grid->setFocus(Qt::OtherFocusReason);
  TLocalizerForm::showEvent(Event);
  panBottomResize();
  QPointer<TDlgSelGrafik> self(this);
  QTimer::singleShot(0, this, [self] {
    if (self)
      RunCommand([&] { self->Deferred(); });
  });
}

void TDlgSelGrafik::Deferred()
{
  // A shown-again chooser only relists its folder. On the first show the tree is activated and the
  // folder stored by an earlier SetFolder is listed.
  if (tv->Active()) {
    RelistFolder();
    return;
  }
  // Paints the window before the tree is activated and the folder is read.
  repaint();
  tv->SetActive(true);
  SetFolder(CurrentFolder);
}

void TDlgSelGrafik::resizeEvent(QResizeEvent* Event)
{
  TLocalizerForm::resizeEvent(Event);
  RunCommand([&] {
    panBottomResize();
    UpdateGridSize();
  });
}

// The buttons are kept at the right edge with 4 px gaps, and the path field takes the width left
// over. The width never goes below 0 on a very narrow window.
void TDlgSelGrafik::panBottomResize()
{
  const int w = panBottom->width();
  BtnAbbrechen->move(w - BtnAbbrechen->width(), 0);
  BtnOK->move(BtnAbbrechen->x() - 4 - BtnOK->width(), 0);
  pStatus->setGeometry(pStatus->x(), 0, std::max(0, BtnOK->x() - 4 - pStatus->x()), 25);
}

void TDlgSelGrafik::SetFolder(const QString& Folder)
{
  const QString Path = Folder; // Folder may be CurrentFolder itself
  CurrentFolder = Path;
  // Before the tree is active, only the folder is stored; Deferred calls this again once the tree
  // is active.
  if (!tv->Active())
    return;
  try {
    if (QTreeWidgetItem* node = tv->SelectPath(Path))
      node->setExpanded(true);
    // Stopping the timer keeps the selection the tree reports from this call from listing the
    // folder a second time.
    FTreeChangeTimer->stop(); // the selection is listed here, not again by the tree
    // Cleared so ListFolder sees a change and scans again, even when Path equals the folder
    // already listed.
    CurrentFolder.clear();
    // A folder that is missing (a remembered one that was removed, a
    // documents folder never made) leaves the deepest folder above it
    // selected: the pictures listed are that folder's, as the tree shows.
    QString shown;
    tv->GetSelectedPath(shown);
    ListFolder(QFileInfo(Path).isDir() || shown.isEmpty() ? Path : shown);
  } catch (...) {
    // If selecting or listing fails, the tree falls back to the program folder.
    CurrentFolder = NoFolder();
    tv->SelectPath(CurrentFolder);
  }
}

void TDlgSelGrafik::FlushTreeChange()
{
  // Runs a tree change that is still waiting on the timer at once, so the listed folder matches
  // the tree's selection.
  if (FTreeChangeTimer->isActive()) {
    FTreeChangeTimer->stop();
    tvFolderChange();
  }
}

void TDlgSelGrafik::tvFolderChange()
{
  QString path;
  tv->GetSelectedPath(path);
  ListFolder(path);
}

void TDlgSelGrafik::ListFolder(const QString& Path)
{
  // A node without a folder keeps the pictures on show; the listed folder
  // is not scanned again.
  if (Path != CurrentFolder) {
    CurrentFolder = Path;
    if (!Path.isEmpty()) {
      // The grid is hidden and the loading text is painted synchronously, so it shows while
      // ReadFolder blocks. The selection goes back to cell 0,0 before the list is cleared, so no
      // old index points past the new list.
      Grid->setVisible(false);
      FGridCaption->setVisible(true);
      FGridCaption->setText(GetLangText(QStringLiteral("IDS_VIEWERLOADING")));
      panGrid->repaint();
      Grid->SetCol(0);
      Grid->SetRow(0);
      PicList->Clear();
      PicList->ReadFolder(Path);
      PicList->StartLoading();
      UpdateGridSize();
      // The caption goes back to the no-pictures text, which stays visible only when the folder
      // turned out to hold no pictures.
      FGridCaption->setText(GetLangText(QStringLiteral("IDS_VIEWERNOGRAPHIC")));
      if (PicList->Count() > 0)
        Grid->SetTopRow(0);
    }
  }
  // The status, grid visibility and caption are updated even when the folder did not change.
  QString name;
  GetSelectedFileName(name);
  ShowStatus(name);
  const bool any = PicList->Count() > 0;
  Grid->setEnabled(any);
  Grid->setVisible(any);
  FGridCaption->setVisible(!any); // the panel's caption shows while the grid is hidden
  if (any)
    Grid->viewport()->update();
}

void TDlgSelGrafik::RelistFolder()
{
  // A kept chooser shown again: pictures saved into the folder since, or
  // removed or changed, show as they are now. The picture that was
  // selected stays selected.
  if (CurrentFolder.isEmpty())
    return;
  // When the selected file is gone after relisting, index stays 0 and the first picture is
  // selected. For example, the 10th picture with 4 columns becomes column 1, row 2.
  QString selected;
  GetSelectedFileName(selected);
  PicList->Relist(CurrentFolder);
  UpdateGridSize();
  int index = 0;
  for (int i = 0; i < PicList->Count(); ++i)
    if (PicList->Items(i)->FileName == selected)
      index = i;
  // Through the first row, whose cells all hold a picture.
  const int cols = std::max(1, Grid->ColCount());
  Grid->SetRow(0);
  Grid->SetCol(index % cols);
  Grid->SetRow(index / cols);
  ListFolder(CurrentFolder);
}

void TDlgSelGrafik::UpdateGridSize()
{
  if (!Grid || !PicList)
    return;
  // When the vertical scroll bar is shown, the viewport already excludes it. When it is hidden,
  // its width is kept free, so a scroll bar appearing later does not cut off the last column.
  const int s = Grid->verticalScrollBar()->isVisible() ? 0 : ScrollBarWidth;
  // For example, a 430 px viewport without a scroll bar and a 17 px scroll bar width gives (430 -
  // 17) / 100 = 4 columns. With 9 pictures that makes (9 - 1) / 4 + 1 = 3 rows.
  int cols = (Grid->viewport()->width() - s) / CellWidth;
  if (cols <= 0)
    cols = 1;
  const int count = PicList->Count();
  const int rows = count > 0 ? (count - 1) / cols + 1 : 1;
  // Fewer pictures than columns shrinks the grid to one cell per picture, so 3 pictures in 4
  // columns make 3 columns and 1 row.
  if (count < cols)
    cols = std::max(1, count);
  // The grid is resized and repainted only when its shape changes.
  if (cols != Grid->ColCount() || rows != Grid->RowCount()) {
    Grid->SetColCount(cols);
    Grid->SetRowCount(rows);
    Grid->viewport()->update();
  }
}

void TDlgSelGrafik::GetSelectedFileName(QString& FileName) const
{
  // With column 1, row 2 and 4 columns the index is 9. An empty list, or a cell past the last
  // picture, gives an empty name.
  const int i = Grid->Col() + Grid->Row() * Grid->ColCount();
  FileName = i >= 0 && i < PicList->Count() ? PicList->Items(i)->FileName : QString();
}

void TDlgSelGrafik::ShowStatus(const QString& Text) { pStatus->setText(Text); }

bool TDlgSelGrafik::eventFilter(QObject* Watched, QEvent* Event)
{
  // Coming to the path field, its path is selected whole, so that what is
  // typed replaces it (after a click too, whose press would place the
  // cursor).
  if (Watched == pStatus && Event->type() == QEvent::FocusIn) {
    const Qt::FocusReason Reason = static_cast<QFocusEvent*>(Event)->reason();
    // Focus that returns from switching windows or from a popup leaves the field's text and cursor
    // as they were.
    if (Reason != Qt::ActiveWindowFocusReason && Reason != Qt::PopupFocusReason)
      QTimer::singleShot(0, pStatus, [Field = pStatus] { Field->selectAll(); });
  }
  // Return in the path field is the field's, not the default button's.
  if (Watched == pStatus && Event->type() == QEvent::KeyPress) {
    const auto* K = static_cast<QKeyEvent*>(Event);
    // Ctrl+Return and Alt+Return are passed on to the base filter.
    if ((K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter) &&
        !(K->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      RunCommand([&] { PathEntered(); });
      return true;
    }
  }
  return TLocalizerForm::eventFilter(Watched, Event);
}

void TDlgSelGrafik::PathEntered()
{
  const QString Typed = pStatus->text().trimmed();
  if (Typed.isEmpty())
    return;
  // A name without a folder is one of the listed folder.
  QString Path = QDir::fromNativeSeparators(Typed);
  // A leading "~" is replaced with the home folder.
  if (Path == QLatin1String("~") || Path.startsWith(QLatin1String("~/")))
    Path = QDir::homePath() + Path.mid(1);
  // A relative path is resolved against the listed folder, or against the program folder when none
  // is listed.
  const QFileInfo Info(QDir(CurrentFolder.isEmpty() ? NoFolder() : CurrentFolder).filePath(Path));
  if (Info.isDir()) {
    SetFolder(QDir::cleanPath(Info.absoluteFilePath()));
    return;
  }
  if (Info.isFile() && IsListedPictureName(Info.fileName())) {
    // Listed and selected in its folder, then taken as a chosen one is.
    // The file decides, not the list: a picture made in the listed folder
    // since it was listed has the folder listed again.
    const auto Listed = [&] {
      for (int i = 0; i < PicList->Count(); ++i)
        if (QFileInfo(PicList->Items(i)->FileName) == Info)
          return i;
      return -1;
    };
    // The listed folder is searched only when it is the file's own folder. Otherwise, or when the
    // file is not listed yet, its folder is set and listed again and then searched.
    int At = QFileInfo(CurrentFolder) != QFileInfo(Info.absolutePath()) ? -1 : Listed();
    if (At < 0) {
      SetFolder(QDir::cleanPath(Info.absolutePath()));
      At = Listed();
    }
    if (At >= 0) {
      // The selection moves through row 0 first, as in RelistFolder, then to the picture's cell.
      // The typed picture is then accepted as if chosen with OK.
      const int cols = std::max(1, Grid->ColCount());
      Grid->SetRow(0);
      Grid->SetCol(At % cols);
      Grid->SetRow(At / cols);
      ShowStatus(PicList->Items(At)->FileName);
      BtnOKClick();
      return;
    }
  }
  // Reached for a path that does not exist, a non-picture file, or a picture that is still not
  // listed after its folder was relisted.
  platform::Messages().MessageBox(FormatLangText(QStringLiteral("IDS_VIEWERPFAD"), {Typed}), windowTitle(),
                                  platform::MsgType::Warning, platform::mbOK);
  pStatus->setFocus(Qt::OtherFocusReason);
  pStatus->selectAll();
}

void TDlgSelGrafik::dgDrawCell(int ACol, int ARow, const QRect& Rect, unsigned State)
{
  platform::Canvas* canvas = Grid->Canvas();
  auto* pc = dynamic_cast<platform::PainterCanvas*>(canvas);
  // Only painter-backed canvases are drawn on; any other canvas leaves the cell unpainted.
  if (!pc)
    return;
  QPainter& p = *pc->Painter();
  const int i = ACol + ARow * Grid->ColCount();
  if (i < 0)
    return;
  // Cells past the last picture get the grid's background; with 9 pictures in 4 columns, row 2
  // columns 1 to 3 stay blank.
  if (i > PicList->Count() - 1) {
    p.fillRect(Rect, Grid->Color);
    return;
  }
  const TRect r(Rect.left(), Rect.top(), Rect.left() + Rect.width(), Rect.top() + Rect.height());
  DrawBevelBox(*canvas, r, 1);
  const TPicEntry* e = PicList->Items(i);
  if (e->Loaded() && !e->DIB.IsNull()) {
    const int w = e->DIB.Width(), h = e->DIB.Height();
    // The thumbnail is centred in the 100 px square and drawn at its own size. For example, 80×60
    // gives dx = 10 and dy = 20.
    const int dx = (CellWidth - w) / 2, dy = (CellWidth - h) / 2;
    const TRect pic(r.Left + dx, r.Top + dy, r.Left + CellWidth - dx, r.Top + CellWidth - dy);
    platform::StretchDIBBlt(*canvas, r.Left + dx, r.Top + dy, w, h, e->DIB, 0, 0, w, h, platform::SRCCOPY);
    DrawBevelFrame(*canvas, pic, 0);
  }
  // The name band is the part of the cell below the thumbnail square, inset by 4 px at the sides
  // and 2 px at the top and bottom. The name is elided on the right to fit.
  QRect text(Rect.left(), Rect.top() + CellWidth, Rect.width(), Rect.height() - CellWidth);
  text.adjust(4, 2, -4, -2);
  const QString name = QFileInfo(e->FileName).fileName();
  p.save();
  p.setFont(Grid->font());
  const QFontMetrics fm(Grid->font());
  const QString shown = fm.elidedText(name, Qt::ElideRight, text.width());
  if (State & gdSelected) {
    // When selected, the highlight covers only the text's bounding box, clipped to the band, not
    // the whole cell.
    const QRect bg = fm.boundingRect(text, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    p.fillRect(bg.intersected(text), palette().color(QPalette::Highlight));
    p.setPen(palette().color(QPalette::HighlightedText));
  } else
    p.setPen(palette().color(QPalette::ButtonText));
  p.drawText(text, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  p.restore();
}

void TDlgSelGrafik::dgSelectCell(int ACol, int ARow, bool& CanSelect)
{
  // With no pictures, the status is cleared and the selection is not refused.
  if (PicList->Count() == 0) {
    ShowStatus(QString());
    return;
  }
  const int i = ACol + ARow * Grid->ColCount();
  // Cells past the last picture refuse selection, so the selection can never index beyond the
  // list.
  if (i > PicList->Count() - 1)
    CanSelect = false;
  else
    ShowStatus(PicList->Items(i)->FileName);
}

// The visible rows load first, the top-left cell before the others.
void TDlgSelGrafik::dgTopLeftChanged()
{
  const int v = Grid->viewport()->height() / Grid->DefaultRowHeight();
  // For example, a 300 px viewport with 126 px rows gives v = 2. With top row 3 and 4 columns,
  // indices 12 up to min(24, Count - 1) are prioritised, walking backwards so index 12 is
  // prioritised last.
  const int last = std::min((v + Grid->TopRow() + 1) * Grid->ColCount(), PicList->Count() - 1);
  const int first = Grid->TopRow() * Grid->ColCount();
  for (int i = last; i >= first; --i)
    PicList->Prioritize(i);
}

void TDlgSelGrafik::ThumbLoaded(int Index)
{
  // A loaded index maps back to its cell, so index 9 in 4 columns repaints column 1, row 2.
  const int cols = Grid->ColCount();
  if (cols > 0)
    Grid->InvalidateCell(Index % cols, Index / cols);
}

void TDlgSelGrafik::BtnOKClick()
{
  QString name;
  GetSelectedFileName(name);
  // Accepts only when the selection is a picture; an empty grid or selection closes as rejected.
  done(name.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
}

void TDlgSelGrafik::Refresh() { Grid->viewport()->update(); }

bool ExecuteSelectPictureDlg(QWidget* Parent, QString& FileName)
{
  // One chooser is kept for the whole run. It is deleted when the application quits, and the
  // QPointer then reads null.
  static QPointer<TDlgSelGrafik> chooser;
  if (!chooser) {
    chooser = new TDlgSelGrafik(Parent);
    // Closing only hides the chooser, so the next call shows the same folder and selection,
    // relisted by Deferred.
    chooser->setAttribute(Qt::WA_DeleteOnClose, false);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, chooser, &QObject::deleteLater);
    // The chooser is still hidden here, so this only stores the last folder, or the personal
    // folder on first use. The folder is listed on first show.
    chooser->SetFolder(
      GetRegIniFile().ReadString(QStringLiteral("Lumare"), QStringLiteral("LastDir"), GetPersonalFolder()));
  }
  if (chooser->exec() != QDialog::Accepted)
    return false;
  chooser->GetSelectedFileName(FileName);
  QString path;
  chooser->tv->GetSelectedPath(path);
  // Stores the tree's folder, which is the one SetFolder restores on the next first open.
  GetRegIniFile().WriteString(QStringLiteral("Lumare"), QStringLiteral("LastDir"), path);
  return !FileName.isEmpty();
}

namespace {

// The "Clipart" folder in the root of Root, found in any letter case (CD
// file systems without long-name extensions show names in lower case).
QString SelGrafikClipartIn(const QString& Root)
{
  const QDir root(Root);
  // Gives an empty string when the root is missing or has no such folder. The exact spelling is
  // tried before a case-insensitive scan of the root's folders.
  if (!root.exists())
    return QString();
  if (root.exists(QStringLiteral("Clipart")) && QFileInfo(root.filePath(QStringLiteral("Clipart"))).isDir())
    return root.filePath(QStringLiteral("Clipart"));
  for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (name.compare(QLatin1String("Clipart"), Qt::CaseInsensitive) == 0)
      return root.filePath(name);
  return QString();
}

} // namespace

bool FindClipartFolder(QString& Folder)
{
  Folder = GetRegIniFile().ReadString(QStringLiteral("Clipart"), QStringLiteral("Dir"), QString());
  // A stored folder that no longer exists is dropped, and the search below runs instead.
  if (!Folder.isEmpty() && !QFileInfo(Folder).isDir())
    Folder.clear();
  while (Folder.isEmpty()) {
    for (const TVolumeInfo& v : MountedVolumes()) {
      // Only CD-ROM volumes are searched, and the first one holding a clipart folder wins.
      if (ClassifyVolume(v) != dtCDROM)
        continue;
      Folder = SelGrafikClipartIn(v.RootPath);
      if (!Folder.isEmpty())
        break;
    }
    if (!Folder.isEmpty())
      break;
    // Anything but OK (a closed box too) gives up, so the search never
    // loops without the user.
    if (platform::Messages().MessageBox(GetLangText(QStringLiteral("IDS_INSERTPRGCD")), QString(),
                                        platform::MsgType::Information,
                                        platform::mbOK | platform::mbCancel) != platform::mbOK)
      return false;
  }
  return true;
}

bool ExecuteSelectClipartDlg(QWidget* Parent, QString& FileName)
{
  QString folder =
    GetRegIniFile().ReadString(QStringLiteral("Clipart"), QStringLiteral("Dir"), ProgramFolder());
  if (!FindClipartFolder(folder))
    return false;
  // A new chooser is made for each call and destroyed on return. Unlike the picture chooser,
  // nothing about it is kept between calls.
  TDlgSelGrafik chooser(Parent);
  chooser.setAttribute(Qt::WA_DeleteOnClose, false);
  // This only stores the folder, because the tree is not active until the chooser is shown by
  // exec.
  chooser.SetFolder(folder);
  if (chooser.exec() != QDialog::Accepted)
    return false;
  QString name;
  chooser.GetSelectedFileName(name);
  if (name.isEmpty())
    return false;
  FileName = name;
  return true;
}
