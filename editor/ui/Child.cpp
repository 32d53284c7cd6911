/*
 * A document window that lays out rulers, a drawing area (MMWin), a bar of design tabs or zoom
 * buttons, and a side panel of field edits with a splitter, and routes their events through
 * RunCommand into the methods below. It acts as the view of its TDocumentSession: the constructor
 * calls FSession->SetView(this), and the session then calls DesignListChanged,
 * ActiveDesignChanged, FileNameChanged and DocumentSaved to keep the tabs, title and recent-file
 * list in step. MMWin's OnPaint runs pbPaint, which draws the background, grid, clip regions,
 * active design, watermark, printer strips and trackers. PaintOverlay draws the drag feedback on
 * top. Dialog and toolbar requests go to global dialog functions or to the master window, and each
 * master call is skipped when there is no master. The destructor detaches every callback before
 * the designs are cleared.
 */
#include "editor/ui/Child.h"

#include "autoshapes/AbstractAutoShape.h"
#include "core/Debug.h"
#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/PrinterSupport.h"
#include "core/RegIniFile.h"
#include "core/TextLayout.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/DlgInputQuery.h"
#include "core/ui/FormUtils.h"
#include "core/ui/KVLineal.h"
#include "core/ui/MyScrollBox.h"
#include "core/ui/PropertyPageContainer.h"
#include "core/ui/SpeedButton.h"
#include "core/ui/ZRTTabSet.h"
#include "document/Bild32.h"
#include "document/EinzelEtikett.h"
#include "document/EtikettFiler.h"
#include "document/Figure.h"
#include "editor/SaveCanvas.h"
#include "editor/SnapGrid.h"
#include "editor/ui/DlgAusrichtung.h"
#include "editor/ui/DlgStift.h"
#include "editor/ui/DlgTextNeu.h"
#include "editor/ui/ElementAusrichtenDlg.h"
#include "editor/ui/FontDlg.h"
#include "editor/ui/Last4Files.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/MMWindowManipulatorArea.h"
#include "editor/ui/Master.h"
#include "pictures/ui/DlgFilter.h"
#include "pictures/ui/DlgSelGrafik.h"
#include "platform/Services.h"
#include "printing/DataSetRecords.h"
#include "richtext/ElementManipulator.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Posted at the end of the constructor and handled in event(), so the rulers are set and repainted
// again once the constructor has returned and the event loop runs.
constexpr int UM_DEFERRED = QEvent::User + 1;
// Fixed height of the design bar Panel2; AfterLocalize makes the tab buttons one pixel lower, and
// a zoom bar may grow it to the scroll bar extent.
constexpr int DesignBarHeight = 21;
// RenameDesign trims a new caption and keeps at most this many characters.
constexpr int MaxCaptionLength = 30;

// A plain frame named for lookups; the Qt parent owns it and deletes it with itself.
QFrame* MakePanel(QWidget* Parent, const char* Name)
{
  auto* p = new QFrame(Parent);
  p->setObjectName(QLatin1String(Name));
  return p;
}

// A panel filled with one colour. It paints the colour itself instead of
// taking a palette of its own: a palette set on a window's panel gives the
// scroll bars inside a new palette with each window, and the style names
// the pictures it keeps of their arrows after the palette, so each window
// opened and closed left new names in the toolkit's picture cache for good.
class TColouredPanel : public QFrame
{
public:
  // The colour is converted once here, so each paint only fills.
  TColouredPanel(QWidget* Parent, TColor Colour) : QFrame(Parent), FColour(ToQColor(Colour)) {}

protected:
  // The inner block ends the painter before QFrame::paintEvent opens its own on the same widget,
  // so the frame is drawn over the filled colour.
  void paintEvent(QPaintEvent* Event) override
  {
    {
      QPainter P(this);
      P.fillRect(rect(), FColour);
    }
    QFrame::paintEvent(Event);
  }

private:
  QColor FColour;
};

QFrame* MakeColouredPanel(QWidget* Parent, const char* Name, TColor Colour)
{
  auto* p = new TColouredPanel(Parent, Colour);
  p->setObjectName(QLatin1String(Name));
  return p;
}

// A field label of the side panel: pressing it starts dragging the field.
class TFieldLabel : public QLabel
{
public:
  // Index is the field's position in the design's FeldListe, the same number that names its edit
  // "FE<Index>" in UpdateFieldPanel.
  TFieldLabel(TChild* Child, int Index, QWidget* Parent) : QLabel(Parent), FChild(Child), FIndex(Index)
  {
    setCursor(Qt::DragMoveCursor);
  }

protected:
  // Only the left button starts a drag. FieldLabelPressed first writes the edit's text into the
  // field, so the drop uses the current value. The drag object is built inside RunCommand but exec
  // runs outside it; when nothing was built, no drag starts.
  void mousePressEvent(QMouseEvent* Event) override
  {
    if (Event->button() != Qt::LeftButton)
      return;
    QDrag* drag = nullptr;
    RunCommand([&] {
      FChild->FieldLabelPressed(FIndex);
      drag = new QDrag(this);
      auto* mime = new QMimeData;
      // The payload is the field index as decimal text, e.g. index 3 gives the bytes "3".
      mime->setData(QStringLiteral("application/x-quira-field"), QByteArray::number(FIndex));
      drag->setMimeData(mime);
    });
    if (drag)
      drag->exec(Qt::CopyAction);
  }

private:
  TChild* FChild;
  int FIndex;
};

// A field value edit of the side panel.
class TFieldEdit : public QLineEdit
{
public:
  TFieldEdit(TChild* Child, int Index, QWidget* Parent) : QLineEdit(Parent), FChild(Child), FIndex(Index) {}

protected:
  // Entering an edit lets FieldEditEnter remember its text, which FieldEditExit compares against
  // to see whether anything changed.
  void focusInEvent(QFocusEvent* Event) override
  {
    QLineEdit::focusInEvent(Event);
    RunCommand([&] { FChild->FieldEditEnter(FIndex); });
  }
  void focusOutEvent(QFocusEvent* Event) override
  {
    QLineEdit::focusOutEvent(Event);
    RunCommand([&] { FChild->FieldEditExit(FIndex); });
  }
  // Return, Enter, Down and Up are taken here; every other key edits normally. Only the ends wrap:
  // with four edits (last = 3), Up in FE0 moves to FE3, and Return, Enter or Down in FE3 moves to
  // FE0. In any other edit these keys move no focus and only refresh the commands.
  void keyPressEvent(QKeyEvent* Event) override
  {
    const int k = Event->key();
    if (k != Qt::Key_Return && k != Qt::Key_Enter && k != Qt::Key_Down && k != Qt::Key_Up) {
      QLineEdit::keyPressEvent(Event);
      return;
    }
    RunCommand([&] {
      QWidget* panel = parentWidget();
      // The count of direct-child edits gives the last index, which holds because UpdateFieldPanel
      // names them FE0 to FE(n-1) with no gaps.
      const auto edits = panel->findChildren<TFieldEdit*>(Qt::FindDirectChildrenOnly);
      const int last = int(edits.size()) - 1;
      QWidget* next = nullptr;
      if ((k == Qt::Key_Up) && FIndex == 0)
        next = panel->findChild<QWidget*>(QStringLiteral("FE%1").arg(last));
      else if (k != Qt::Key_Up && FIndex == last)
        next = panel->findChild<QWidget*>(QStringLiteral("FE0"));
      if (next)
        next->setFocus(Qt::TabFocusReason);
      else
        FChild->RefreshCommands();
    });
  }

private:
  TChild* FChild;
  int FIndex;
};

// The document icon: a sheet with two columns of labels. Made once and
// shared by every window: the toolkit names the pictures it scales from an
// icon after that icon's picture and keeps each name for good, so an icon
// made anew for each window left a few names behind with every window.
QIcon MakeDocumentIcon()
{
  // A 32 by 32 transparent image: a sheet outline at (5,1) of 22 by 29 pixels, then 4 rows by 2
  // columns of 7 by 5 rounded boxes at x 8 or 17 and y 4 + 7·r, so the last row (r = 3) starts at
  // y 25.
  QImage img(32, 32, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setPen(QColor(0x40, 0x40, 0x40));
  p.setBrush(Qt::white);
  p.drawRect(5, 1, 22, 29);
  p.setPen(QColor(0x30, 0x60, 0xB0));
  p.setBrush(QColor(0xD8, 0xE8, 0xFF));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c)
      p.drawRoundedRect(8 + c * 9, 4 + r * 6 + r, 7, 5, 1, 1);
  p.end();
  return QIcon(QPixmap::fromImage(img));
}

// Built on the first call and then returned to every window.
const QIcon& DocumentIcon()
{
  // Never freed: a picture must not outlive the application object.
  static const QIcon* Icon = new QIcon(MakeDocumentIcon());
  return *Icon;
}

} // namespace

// The splitter of the field panel: dragging it sets the panel's width.
class TChildSplitter : public QFrame
{
public:
  // Four pixels wide, with the horizontal split cursor; its drags change the width of the field
  // scroll box.
  explicit TChildSplitter(TChild* Child) : QFrame(Child), FChild(Child)
  {
    setObjectName(QStringLiteral("pSplitter"));
    setCursor(Qt::SplitHCursor);
    setFixedWidth(4);
  }

protected:
  // The field panel is hidden while the splitter is dragged and shown again on release.
  void mousePressEvent(QMouseEvent*) override
  {
    if (FChild->panField)
      FChild->panField->hide();
  }
  // The new width is the distance from the pointer to the window's right edge less 8. For example,
  // a 600-pixel window with the pointer at x 400 gives 192. Widths under 10 collapse to 2, and the
  // cap leaves 40 pixels of the window to the left. When the window is narrower than 42 pixels,
  // the final max still keeps 2.
  void mouseMoveEvent(QMouseEvent* Event) override
  {
    if (!(Event->buttons() & Qt::LeftButton))
      return;
    const int x = mapTo(FChild, Event->position().toPoint()).x();
    int w = FChild->width() - x - 8;
    if (w < 10)
      w = 2;
    w = std::min(w, FChild->width() - 40);
    FChild->scroboField->setFixedWidth(std::max(2, w));
  }
  void mouseReleaseEvent(QMouseEvent*) override
  {
    if (FChild->panField)
      FChild->panField->show();
  }

private:
  TChild* FChild;
};

// Builds the widgets, wires their events, loads the default sheet from the settings, attaches the
// session and zooms to the whole template. Later steps rely on the earlier ones, so the order
// matters.
TChild::TChild(TMaster* Master, QWidget* Parent)
  : QWidget(Parent), TLocalizerFormBase(this), FMaster(Master), FSession(std::make_unique<TDocumentSession>())
{
  GetDebug().Log(QStringLiteral("Start FormCreate"));
  setObjectName(QStringLiteral("Child"));
  setWindowTitle(QStringLiteral("Blatt1"));
  setWindowIcon(DocumentIcon());

  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QFrame* panel5 = MakePanel(this, "Panel5");
  outer->addWidget(panel5);
  auto* row = new QHBoxLayout(panel5);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  Panel1 = MakeColouredPanel(panel5, "Panel1", EtikettHintergrund);
  auto* p1 = new QVBoxLayout(Panel1);
  p1->setContentsMargins(0, 0, 0, 0);
  p1->setSpacing(0);
  // Hidden at first; ShowWorkArea(false) swaps it in for the view area while a file loads, and
  // SetLoadingCaption changes its text.
  FLoadingLabel = new QLabel(QStringLiteral("Datei wird geladen"), Panel1);
  FLoadingLabel->setObjectName(QStringLiteral("Panel1Caption"));
  FLoadingLabel->setAlignment(Qt::AlignCenter);
  FLoadingLabel->hide();
  p1->addWidget(FLoadingLabel, 1);

  FViewArea = new QWidget(Panel1);
  // The horizontal ruler spans both grid columns of row 0. Panel4 sits over its left 20 pixels at
  // (0,0) and is raised so it covers the corner. The vertical ruler and MMWin share row 1.
  auto* grid = new QGridLayout(FViewArea);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  LinHori = new TKVLineal(FViewArea);
  LinHori->setObjectName(QStringLiteral("LinHori"));
  LinHori->SetOrientation(LOHorizontal);
  LinHori->setFixedHeight(20);
  LinVert = new TKVLineal(FViewArea);
  LinVert->setObjectName(QStringLiteral("LinVert"));
  LinVert->SetOrientation(LOVertikal);
  LinVert->setFixedWidth(20);
  Panel4 = MakePanel(FViewArea, "Panel4");
  Panel4->setFixedSize(20, 20);
  Panel4->setFrameShape(QFrame::Panel);
  Panel4->setFrameShadow(QFrame::Raised);
  // Panel4's events pass through this window's eventFilter.
  Panel4->installEventFilter(this);
  MMWin = new TMMWindow(FViewArea);
  MMWin->setObjectName(QStringLiteral("MMWin"));
  // Placeholder sizes: SetEtikett later sets the template size from the session's label size.
  MMWin->SetTemplateWidth(100);
  MMWin->SetTemplateHeight(100);
  MMWin->SetWorldWidth(1000);
  MMWin->SetWorldHeight(1000);
  MMWin->Color = ToQColor(EtikettHintergrund);
  // The square between the scroll bars in the label background colour too.
  MMWin->setCornerWidget(new TColouredPanel(MMWin, EtikettHintergrund));
  // The view holds still while a drag reaches the window's edge.
  MMWin->AutoScroll = false;
  grid->addWidget(LinHori, 0, 0, 1, 2);
  grid->addWidget(Panel4, 0, 0);
  grid->addWidget(LinVert, 1, 0);
  grid->addWidget(MMWin, 1, 1);
  Panel4->raise();
  p1->addWidget(FViewArea, 1);

  // The design bar: Panel3 holds the New and Delete buttons, Shape1 is a one-pixel grey divider,
  // and the tab set takes the remaining width.
  Panel2 = MakePanel(Panel1, "Panel2");
  Panel2->setFixedHeight(DesignBarHeight);
  auto* bar = new QHBoxLayout(Panel2);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setSpacing(0);
  Panel3 = MakePanel(Panel2, "Panel3");
  cmdEtiPlus = new TSpeedButton(Panel3);
  cmdEtiPlus->setObjectName(QStringLiteral("cmdEtiPlus"));
  cmdEtiPlus->setText(QStringLiteral("Neu"));
  cmdEtiPlus->SetFlat(true);
  cmdEtiMinus = new TSpeedButton(Panel3);
  cmdEtiMinus->setObjectName(QStringLiteral("cmdEtiMinus"));
  cmdEtiMinus->setText(QStringLiteral("Löschen"));
  cmdEtiMinus->SetFlat(true);
  Shape1 = MakeColouredPanel(Panel2, "Shape1", 0x808080);
  Shape1->setFixedWidth(1);
  EtiTab = new TZRTTabSet(Panel2);
  EtiTab->setObjectName(QStringLiteral("EtiTab"));
  EtiTab->SetTabHeight(19);
  bar->addWidget(Panel3);
  bar->addWidget(Shape1);
  bar->addWidget(EtiTab, 1);
  p1->addWidget(Panel2);
  row->addWidget(Panel1, 1);

  // The splitter and the field scroll box start hidden; mnuFeldlisteAnzeigenClick shows them at
  // FieldPanelWidth.
  pSplitter = new TChildSplitter(this);
  pSplitter->hide();
  row->addWidget(pSplitter);
  scroboField = new TMyScrollBox(panel5);
  scroboField->setObjectName(QStringLiteral("scroboField"));
  scroboField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroboField->setFixedWidth(FieldPanelWidth);
  scroboField->hide();
  // Created without a parent; setWidget gives the scroll box ownership of it.
  panField = new QWidget;
  panField->setObjectName(QStringLiteral("panField"));
  scroboField->setWidget(panField);
  // After each resize of the scroll box, the field widgets are fitted to its viewport width again.
  scroboField->OnAfterResize = [this](QObject*) { FieldPanelResize(); };
  row->addWidget(scroboField);

  mnuPopUp = new QMenu(this);
  mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
  BuildPopupMenu();
  pmTabset = new QMenu(this);
  pmTabset->setObjectName(QStringLiteral("pmTabset"));
  mnuDesignUmbenennen = pmTabset->addAction(QStringLiteral("Design umbenennen"));
  mnuDesignUmbenennen->setObjectName(QStringLiteral("mnuDesignUmbenennen"));
  mnuTabLinks = pmTabset->addAction(QStringLiteral("Tabreiter nach links verschieben"));
  mnuTabLinks->setObjectName(QStringLiteral("mnuTabLinks"));
  mnuTabRechts = pmTabset->addAction(QStringLiteral("Tabreiter nach rechts verschieben"));
  mnuTabRechts->setObjectName(QStringLiteral("mnuTabRechts"));
  // Each menu and button handler runs its body through RunCommand. CloseQuery treats a false
  // result from it as a failed body.
  connect(mnuDesignUmbenennen, &QAction::triggered, this, [this] { RunCommand([&] { RenameDesign(); }); });
  connect(mnuTabLinks, &QAction::triggered, this, [this] { RunCommand([&] { MoveTab(-1); }); });
  connect(mnuTabRechts, &QAction::triggered, this, [this] { RunCommand([&] { MoveTab(1); }); });
  connect(pmTabset, &QMenu::aboutToShow, this, [this] { RunCommand([&] { pmTabsetPopup(); }); });

  connect(cmdEtiPlus, &QAbstractButton::clicked, this,
          [this] { RunCommand([&] { cmdEtiPlusClick(cmdEtiPlus); }); });
  connect(cmdEtiMinus, &QAbstractButton::clicked, this, [this] { RunCommand([&] { cmdEtiMinusClick(); }); });
  // A tab click makes the session activate that design, unless FSyncingTabs shows the change comes
  // from this window itself.
  EtiTab->OnClick = [this](QObject*) { EtiTabClick(); };
  EtiTab->OnMouseDown = [this](QObject*, Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
    EtiTabMouseDown(Button, X, Y);
  };

  // MMWin paints through pbPaint and paints the overlay through PaintOverlay.
  MMWin->OnPaint = [this](QObject*) { pbPaint(MMWin->GetScaler()); };
  MMWin->OnPaintOverlay = [this](QObject*) { PaintOverlay(); };
  WireWorkArea();
  // Every zoom change ends in a scroll as well.
  MMWin->OnScroll = [this](QObject*) {
    FollowView();
    UpdateRulers();
    RepaintRulers();
    UpdateZoomValue();
  };

  // The sheet from the settings (the defaults when missing). A stored sheet
  // that cannot be read stays in the settings as it is; it is named only
  // where a document keeps the default (NameUnreadDefaultStock), not when
  // New gives it a chosen stock or a file its own.
  if (!Etikett().LoadFromRegistry(QStringLiteral("Standard"), QStringLiteral("Default"))) {
    const QString Stored =
      GetRegIniFile().ReadString(QStringLiteral("Standard"), QStringLiteral("Default"), QString());
    // A blank or missing entry means no stock was stored, so no warning is kept for it.
    if (!Stored.trimmed().isEmpty())
      FUnreadDefaultStock = Stored;
  }
  MMWin->ZoomToTemplate();
  // Read as an integer colour, with 0xF0F0F0 when the setting is missing.
  GridColor =
    TColor(GetRegIniFile().ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Gitterfarbe"), 0xF0F0F0));

  // The design bar shows the session's first design.
  FSession->SetView(this);
  DesignListChanged();
  ActiveDesignChanged();
  // mnuGanzClick below replaces this zoom with a fit to the whole template, after the window has
  // been resized to 500 by 400.
  MMWin->SetZoom(1);
  AutoShapeClass = QStringLiteral("TPfeilShape");
  resize(500, 400);
  Loaded();
  mnuGanzClick();
  QCoreApplication::postEvent(this, new QEvent(QEvent::Type(UM_DEFERRED)));
  GetDebug().Log(QStringLiteral("Ende FormCreate"));
}

// Clears the application-wide pixmap cache, not only the entries of this window.
void ForgetClosedWindowsPictures() { QPixmapCache::clear(); }

// FDestroying is set first, so ActiveDesignChanged, DesignChange and EtiTabClick skip their work
// during teardown. OnClick is cleared before the tabs are deleted so their removal activates no
// design. The view is detached before ClearDesigns so the session's callbacks no longer reach this
// window. MMWin's callbacks and filters are cleared because MMWin, as a child, is destroyed after
// this object's own members.
TChild::~TChild()
{
  FDestroying = true;
  FTableManipulator.reset();
  FDragTracker = nullptr;
  // Designs first: their figures may still ask the window.
  EtiTab->OnClick = nullptr;
  FSession->SetView(nullptr);
  while (EtiTab->Tabs().Count() > 0)
    EtiTab->Tabs().Delete(EtiTab->Tabs().Count() - 1);
  FSession->ClearDesigns();
  FreeZoomBar();
  FClipRegions.clear();
  MMWin->OnPaint = nullptr;
  MMWin->OnPaintOverlay = nullptr;
  MMWin->OnScroll = nullptr;
  MMWin->OnMouseDown = nullptr;
  MMWin->OnMouseMove = nullptr;
  MMWin->OnMouseUp = nullptr;
  MMWin->OnKeyDown = nullptr;
  MMWin->OnKeyUp = nullptr;
  MMWin->removeEventFilter(this);
  MMWin->viewport()->removeEventFilter(this);
  if (FMaster)
    FMaster->ActiveFormChange();
  ForgetClosedWindowsPictures();
}

// The deferred event is consumed here. Activation runs FormActivate and is still passed on to
// QWidget.
bool TChild::event(QEvent* Event)
{
  if (Event->type() == QEvent::Type(UM_DEFERRED)) {
    RunCommand([&] {
      UpdateRulers();
      RepaintRulers();
    });
    return true;
  }
  if (Event->type() == QEvent::WindowActivate)
    RunCommand([&] { FormActivate(); });
  return QWidget::event(Event);
}

// The printer strips are read again from the printer support each time the window becomes active,
// and the master updates its commands.
void TChild::FormActivate()
{
  if (FMaster)
    FMaster->ActiveFormChange();
  UpdatePrinterMargins();
  RepaintRulers();
}

// The title shows only the file name, e.g. "/x/y/Liste.dat" becomes "Liste.dat".
void TChild::FileNameChanged() { setWindowTitle(QFileInfo(FSession->FileName).fileName()); }

void TChild::DocumentSaved()
{
  if (FMaster && FMaster->RecentFiles)
    FMaster->RecentFiles->AddFile(FSession->FileName);
}

// Without a master no other window can hold the file; this window is passed to ChildOfFile along
// with the path.
bool TChild::FileOpenElsewhere(const QString& Path) { return FMaster && FMaster->ChildOfFile(Path, this); }

// std::exchange empties the remembered name, so the warning appears at most once per window.
void TChild::NameUnreadDefaultStock()
{
  const QString Stored = std::exchange(FUnreadDefaultStock, QString());
  if (!Stored.isEmpty())
    platform::Messages().MessageBox(FormatLangText(QStringLiteral("IDS_STANDARDETIKETTUNLESBAR"), {Stored}),
                                    QString(), platform::MsgType::Warning, platform::mbOK);
}

// The guard skips Assign when the sheet is already this document's own. Template size, the
// back-side and rotated-sheet commands, the design bar, the printer strips and the view then all
// follow the new sheet, and each command is shown only when its option bit is set.
void TChild::SetEtikett(const TEtikett& Source)
{
  // Another stock: the default is not used.
  FUnreadDefaultStock.clear();
  if (&Source != &Etikett())
    Etikett().Assign(Source);
  float w = 0, h = 0;
  FSession->LabelSizeMM(w, h);
  MMWin->SetTemplateWidth(w);
  MMWin->SetTemplateHeight(h);
  if (FMaster) {
    if (QAction* a = FMaster->Action(QStringLiteral("mnuBogenRueckseite")))
      a->setVisible(Etikett().Optionen & eoBogenRueckseite);
    if (QAction* a = FMaster->Action(QStringLiteral("mnuBogenGedreht")))
      a->setVisible(Etikett().Optionen & eoBogenGedreht);
  }
  LayoutDesignBar();
  UpdatePrinterMargins();
  InvalidateWorkArea();
  RefreshCommands();
}

// --- design tabs -----------------------------------------------------------------

int TChild::TabIndex() const { return EtiTab->TabIndex(); }

// The design bar follows the session's list: one tab per design.
void TChild::DesignListChanged()
{
  TTabList& tabs = EtiTab->Tabs();
  const int n = FSession->DesignCount();
  FSyncingTabs = true;
  while (tabs.Count() > n)
    tabs.Delete(tabs.Count() - 1);
  for (int i = 0; i < n; ++i) {
    TEinzelEtikett& d = FSession->Design(i);
    d.OnChange = [this](TEinzelEtikett*) { DesignChange(); };
    if (i < tabs.Count()) {
      tabs.Put(i, FSession->DesignCaption(i));
      tabs.SetObject(i, &d);
    } else {
      tabs.Add(FSession->DesignCaption(i), &d);
    }
  }
  // A moved design keeps its tab selected where it went.
  if (FSession->ActiveIndex() >= 0 && FSession->ActiveIndex() != EtiTab->TabIndex()) {
    EtiTab->SetTabIndexDirect(FSession->ActiveIndex());
    EtiTab->update();
  }
  FSyncingTabs = false;
  SetButtonEnabling();
}

// The table manipulator is dropped first because it belongs to the previous design, and it is
// rebuilt at the end unless the window is being destroyed.
void TChild::ActiveDesignChanged()
{
  FTableManipulator.reset();
  const int index = FSession->ActiveIndex();
  if (EtiTab->TabIndex() != index) {
    FSyncingTabs = true;
    EtiTab->SetTabIndex(index);
    FSyncingTabs = false;
  }
  if (ActiveDesign()) {
    InvalidateWorkArea();
    UpdateFieldPanel();
  }
  if (!FDestroying)
    UpdateTableManipulator();
  if (FMaster)
    FMaster->ActiveFormChange();
}

// repaint() paints at once, where update() would wait for the event loop, so the caption shows
// while loading keeps the loop busy.
void TChild::SetLoadingCaption(const QString& Caption)
{
  FLoadingLabel->setText(Caption);
  FLoadingLabel->repaint();
}

// Changes during a drag, and changes while the window is being destroyed, do not rebuild the table
// manipulator.
void TChild::DesignChange()
{
  if (!FDestroying && !FDragTracker)
    UpdateTableManipulator();
}

// With multiple designs allowed, New is always enabled; otherwise there is at most one design per
// position, so 4 designs on a 4-position sheet disable New. Delete needs at least two designs, so
// the last one cannot be removed.
void TChild::SetButtonEnabling()
{
  const int tabs = DesignCount();
  if (Etikett().MehrfachDesign)
    cmdEtiPlus->setEnabled(true);
  else
    cmdEtiPlus->setEnabled(tabs < Etikett().Positions());
  cmdEtiMinus->setEnabled(tabs > 1);
}

// The copy question is asked only for the New button when the active design has figures. Each
// clone is written into a filer to size the copy, and RefuseBeyondLimit stops the new design when
// that would be too large. The clones stay owned by copies until they are released into the new
// active design, so an early return frees them. A figure whose Clone returns null is left out.
void TChild::cmdEtiPlusClick(QObject* Sender)
{
  TEinzelEtikett* old = ActiveDesign();
  const bool byButton = Sender == cmdEtiPlus;
  bool copy = false;
  if (DesignCount() > 0 && byButton && old && old->GetFigureCount() > 0)
    copy = platform::Messages().MessageBox(GetLangText(QStringLiteral("IDS_CHILDMSG6")), QString(),
                                           platform::MsgType::Confirmation,
                                           platform::mbYes | platform::mbNo) == platform::mbYes;
  // The copies share their pictures' pixels; a design that would make the
  // document more than it may hold is not made (counted as its copies will
  // be written).
  std::vector<std::unique_ptr<TFigure>> copies;
  if (copy && old) {
    for (TFigure* f : old->FigureList)
      if (std::unique_ptr<TFigure> c = f->Clone())
        copies.push_back(std::move(c));
    TEtikettFiler filer(Context());
    filer.CurrentDesign = old;
    if (filer.RefuseBeyondLimit(QStringLiteral("IDS_DESIGNCOPYTOOLARGE"), [&] {
          for (const std::unique_ptr<TFigure>& c : copies)
            c->SaveToFiler(filer);
        }))
      return;
  }
  FSession->AddDesignTab();
  if (!copies.empty() && ActiveDesign()) {
    for (std::unique_ptr<TFigure>& c : copies)
      ActiveDesign()->FigureList.Add(c.release());
    InvalidateWorkArea();
  }
}

// Asks with the design's caption before removing it. Afterwards the tab strip's first shown tab
// moves back by one unless it was already the first, and the document is marked modified only
// while designs remain.
void TChild::cmdEtiMinusClick()
{
  FTableManipulator.reset();
  const int index = EtiTab->TabIndex();
  if (index < 0)
    return;
  if (platform::Messages().MessageBox(
        FormatLangText(QStringLiteral("IDS_CHILDMSG2"), {FSession->DesignCaption(index)}), QString(),
        platform::MsgType::Confirmation, platform::mbYes | platform::mbNo) != platform::mbYes)
    return;
  FSession->RemoveDesign(index);
  if (EtiTab->FirstIndex() > 0)
    EtiTab->SetFirstIndex(EtiTab->FirstIndex() - 1);
  if (DesignCount() > 0)
    SetModified(true);
}

// Ignored while the tabs are being synced, during destruction or after the application has ended.
void TChild::EtiTabClick()
{
  if (FSyncingTabs || FDestroying || ApplicationTerminated())
    return;
  FSession->SetActiveDesign(EtiTab->TabIndex());
}

// Only the right button acts. DoLayout brings the tab geometry up to date before ItemAtPos
// hit-tests it. A click on the selected tab calls EtiTabClick directly, since setting the same
// index makes no change. The menu opens at the click point.
void TChild::EtiTabMouseDown(Qt::MouseButton Button, int X, int Y)
{
  if (Button != Qt::RightButton)
    return;
  EtiTab->DoLayout();
  const int index = EtiTab->ItemAtPos(QPoint(X, Y));
  if (index < 0 || index >= DesignCount())
    return;
  if (index != EtiTab->TabIndex())
    EtiTab->SetTabIndex(index);
  else
    EtiTabClick();
  pmTabset->popup(EtiTab->mapToGlobal(QPoint(X, Y)));
}

// With 3 designs and index 2, "right" is disabled; with index 0, "left" is.
void TChild::pmTabsetPopup()
{
  const int index = EtiTab->TabIndex();
  mnuTabRechts->setEnabled(index >= 0 && index < DesignCount() - 1);
  mnuTabLinks->setEnabled(index > 0);
}

// The document is marked modified only when the session reports that the design moved.
void TChild::MoveTab(int Delta)
{
  if (FSession->MoveDesign(EtiTab->TabIndex(), Delta))
    SetModified(true);
}

void TChild::RenameDesign()
{
  const int index = EtiTab->TabIndex();
  if (index < 0)
    return;
  QString text = FSession->DesignCaption(index);
  if (!ExecuteInputQueryDlg(GetLangText(QStringLiteral("IDS_CHILDMSG4")),
                            GetLangText(QStringLiteral("IDS_CHILDMSG5")), text))
    return;
  // The caption is stored trimmed and cut to MaxCaptionLength characters.
  FSession->SetDesignCaption(index, text.trimmed().left(MaxCaptionLength));
  SetModified(true);
}

// --- design bar and zoom bar -------------------------------------------------------

void TChild::FreeZoomBar()
{
  ZoomValue = nullptr; // goes with the caption
  for (auto& [key, control] : ZoomButtons)
    delete control;
  ZoomButtons.clear();
}

// Three cases: multiple designs allowed shows tabs with New enabled; a one-position sheet shows a
// zoom bar instead of tabs, at least as tall as a scroll bar; otherwise tabs are shown, with New
// enabled while designs are fewer than positions.
void TChild::LayoutDesignBar()
{
  FreeZoomBar();
  Panel2->setFixedHeight(DesignBarHeight);
  Panel2->setVisible(true);
  bool tabsShown = true;
  if (Etikett().MehrfachDesign) {
    cmdEtiPlus->setEnabled(true);
  } else if (Etikett().Positions() == 1) {
    tabsShown = false;
    Panel2->setFixedHeight(std::max(DesignBarHeight, style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    BuildZoomBar();
  } else {
    cmdEtiPlus->setEnabled(DesignCount() < Etikett().Positions());
  }
  EtiTab->setVisible(tabsShown);
  Shape1->setVisible(tabsShown);
  Panel3->setVisible(tabsShown);
  if (FMaster)
    FMaster->ActiveFormChange();
}

// The caption is at least 100 pixels wide. For example, a 40-pixel caption text and a 30-pixel
// "800%" give 6+40+4+30+6 = 86, so the width is 100. The value label is right-aligned in it,
// indent pixels from its end.
void TChild::BuildZoomBar()
{
  FreeZoomBar();
  const int height = Panel2->maximumHeight();
  auto* caption = new QLabel(GetLangText(QStringLiteral("IDS_CHILDZoom1")), Panel2);
  caption->setObjectName(QStringLiteral("ZoomCaption"));
  // The caption is followed by the zoom in percent ("Zoom: 75%"); the panel
  // is 100 pixels wide unless a long caption needs more.
  constexpr int indent = 6;
  caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  caption->setIndent(indent);
  ZoomValue = new QLabel(caption);
  ZoomValue->setObjectName(QStringLiteral("ZoomValue"));
  ZoomValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  const int valueWidth =
    ZoomValue->fontMetrics().horizontalAdvance(QStringLiteral("800%")); // the largest zoom
  const int captionWidth = std::max(100, indent + caption->fontMetrics().horizontalAdvance(caption->text()) +
                                           4 + valueWidth + indent);
  caption->setGeometry(0, 0, captionWidth, height);
  ZoomValue->setGeometry(captionWidth - indent - valueWidth, 0, valueWidth, height);
  UpdateZoomValue();
  caption->show();
  ZoomButtons.emplace_back(QStringLiteral("0"), caption);

  // Each button is its text width plus 20 pixels, starts where the last one ended, and returns the
  // next left edge.
  auto addButton = [&](const QString& Text, int Tag, int Left) {
    auto* b = new TSpeedButton(Panel2);
    b->setObjectName(QStringLiteral("ZoomButton%1").arg(Tag));
    b->SetFlat(true);
    b->setText(Text);
    b->SetTag(Tag);
    const int w = b->fontMetrics().horizontalAdvance(Text) + 20;
    b->setGeometry(Left, 2, w, height - 3);
    connect(b, &QAbstractButton::clicked, this, [this, Tag] { RunCommand([&] { ZoomButtonClick(Tag); }); });
    b->show();
    ZoomButtons.emplace_back(QString::number(Tag), b);
    return Left + w;
  };
  // Tag 0 is the whole-template button; zoom regions are then tagged 1, 2, … in list order,
  // counting only regions flagged rfZoom.
  int left = addButton(GetLangText(QStringLiteral("IDS_CHILDZoom2")), 0, captionWidth);
  if (Etikett().Regionen.HasZoomRegions()) {
    int tag = 1;
    for (int i = 0; i < Etikett().Regionen.Count(); ++i) {
      const TMMRgn* r = Etikett().Regionen.GetItem(i);
      if (r->Flags & rfZoom)
        left = addButton(r->Name, tag++, left);
    }
  }
  // With no zoom region only the caption and the tag 0 button exist (two entries), so the whole
  // bar is hidden.
  if (ZoomButtons.size() < 3)
    Panel2->setVisible(false);
}

void TChild::UpdateZoomValue()
{
  // Zoom 0.75 shows as "75%".
  if (ZoomValue)
    ZoomValue->setText(QString::number(Round(MMWin->GetZoom() * 100)) + QLatin1Char('%'));
}

void TChild::ZoomButtonClick(int Tag)
{
  if (Tag == 0) {
    mnuGanzClick();
    return;
  }
  int n = 0;
  for (int i = 0; i < Etikett().Regionen.Count(); ++i) {
    const TMMRgn* r = Etikett().Regionen.GetItem(i);
    // Because of the short-circuit, n counts only rfZoom regions, so Tag n picks the n-th such
    // region, matching the numbering in BuildZoomBar.
    if (!(r->Flags & rfZoom) || ++n != Tag)
      continue;
    MMWin->ZoomToRect(r->Left, r->Top, r->Right, r->Bottom);
    UpdateRulers();
    return;
  }
}

// Updates stay off while the bar is rebuilt; the catch turns them back on before rethrowing. The
// two buttons are sized to their translated text plus 20 pixels and placed side by side, and
// Panel3 is made exactly as wide as both.
void TChild::AfterLocalize()
{
  // The translated design caption must not replace the file name.
  if (!FSession->FileName.isEmpty())
    setWindowTitle(QFileInfo(FSession->FileName).fileName());
  setUpdatesEnabled(false);
  try {
    Etikett().UpdateRegionen();
    LayoutDesignBar();
    for (TSpeedButton* b : {cmdEtiPlus, cmdEtiMinus})
      b->setFixedSize(b->fontMetrics().horizontalAdvance(b->text()) + 20, DesignBarHeight - 1);
    cmdEtiPlus->move(0, 0);
    cmdEtiMinus->move(cmdEtiPlus->width(), 0);
    Panel3->setFixedWidth(cmdEtiPlus->width() + cmdEtiMinus->width());
  } catch (...) {
    setUpdatesEnabled(true);
    throw;
  }
  setUpdatesEnabled(true);
}

// --- work area --------------------------------------------------------------------

QWidget* TChild::WorkArea() const { return MMWin; }

double TChild::Zoom() const { return MMWin->GetZoom(); }

void TChild::SetZoom(double Value)
{
  // NaN or infinite zoom values are ignored.
  if (!std::isfinite(Value))
    return;
  MMWin->ZoomCentered(Value);
  UpdateRulers();
}

void TChild::ShowWorkArea(bool Visible)
{
  FViewArea->setVisible(Visible);
  // The design bar is shown only under the same rule BuildZoomBar uses: tabs, or a zoom bar with
  // at least one region.
  Panel2->setVisible(Visible && (ZoomButtons.empty() || ZoomButtons.size() >= 3));
  FLoadingLabel->setVisible(!Visible);
}

void TChild::PaintNow() { repaint(); }

TScaleCanvas& TChild::GetScaler() { return MMWin->GetScaler(); }

void TChild::UpdateRulers()
{
  const TScaleCanvas& s = MMWin->GetScaler();
  // Pixels per decimetre: zoom × pixels per mm × 100. For example, zoom 2 at 3.78 px/mm gives 756.
  const double ppdm = s.Zoom * s.PixelsPerMMX * 100;
  if (ppdm != LinHori->PixPerdm()) {
    LinHori->SetPixPerdm(ppdm);
    LinVert->SetPixPerdm(ppdm);
  }
  // The work area's pixels start inside its frame.
  const int x0 = s.XToDevice(0) + LinVert->width() + MMWin->frameWidth();
  const int y0 = s.YToDevice(0) + MMWin->frameWidth();
  if (x0 != LinHori->StartNull())
    LinHori->SetStartNull(x0);
  if (y0 != LinVert->StartNull())
    LinVert->SetStartNull(y0);
}

void TChild::RepaintRulers()
{
  // A repainted ruler shows no pointer mark until the mouse moves again.
  LinHori->HideMarker();
  LinVert->HideMarker();
  LinHori->update();
  LinVert->update();
}

void TChild::ShowRulerMarks(int X, int Y)
{
  // Viewport coordinates go through global coordinates into each ruler's own.
  const QPoint global = MMWin->viewport()->mapToGlobal(QPoint(X, Y));
  LinHori->ShowMarkerAt(LinHori->mapFromGlobal(global));
  LinVert->ShowMarkerAt(LinVert->mapFromGlobal(global));
}

bool TChild::GridShown() const
{
  // A ForceGrid of 0 or more overrides the command; otherwise the grid follows the checked state
  // of cmdGitter, and is off without a master.
  if (ForceGrid >= 0)
    return ForceGrid != 0;
  QAction* a = FMaster ? FMaster->Action(QStringLiteral("cmdGitter")) : nullptr;
  return a && a->isChecked();
}

bool TChild::PrinterMarginsShown() const
{
  // Unlike the grid, the strips also need the command to be enabled.
  if (ForcePrinterMargins >= 0)
    return ForcePrinterMargins != 0;
  QAction* a = FMaster ? FMaster->Action(QStringLiteral("cmdDruckerrand")) : nullptr;
  return a && a->isChecked() && a->isEnabled();
}

std::optional<bool> TChild::ClipRingCommandVisible()
{
  // Empty without a master or without the command.
  QAction* a = FMaster ? FMaster->Action(QStringLiteral("mnuClipRing")) : nullptr;
  return a ? std::optional<bool>(a->isVisible()) : std::nullopt;
}

// --- painting ----------------------------------------------------------------------

void TChild::pbPaint(TScaleCanvas& Scaler)
{
  GetDebug().Log(QStringLiteral("Start pbPaint"));
  // Only the pending update rect is painted during a paint; otherwise the whole client area is.
  // TRect's right and bottom are exclusive, so QRect(10,10,20,5) with right() = 29 becomes Right =
  // 30.
  const QRect u =
    MMWin->Painting() ? MMWin->UpdateRect() : QRect(0, 0, MMWin->ClientWidth(), MMWin->ClientHeight());
  FPaintRect = TRect(u.left(), u.top(), u.right() + 1, u.bottom() + 1);
  PaintWorldRect[0] = Scaler.DeviceToX(FPaintRect.Left);
  PaintWorldRect[1] = Scaler.DeviceToY(FPaintRect.Top);
  PaintWorldRect[2] = Scaler.DeviceToX(FPaintRect.Right);
  PaintWorldRect[3] = Scaler.DeviceToY(FPaintRect.Bottom);
  // Order matters: background, grid and watermark, clip regions, design (outlines only while the
  // master moves or sizes), clip cleared, watermark, printer strips, trackers. On both success and
  // failure the paint rect goes back to the whole client area and the world rect to ±1000.
  try {
    PaintBackground(Scaler);
    platform::Canvas& c = *Scaler.Canvas;
    if (GridShown()) {
      PaintGrid(Scaler);
      c.GetPen().Style = platform::PenStyle::Solid;
      c.GetPen().Width = 1;
      Etikett().DrawWasserzeichen(Scaler);
    }
    RebuildClipRegions(Scaler);
    if (ActiveDesign()) {
      if (FMaster && FMaster->MovingOrSizing)
        ActiveDesign()->DrawOutlines(Scaler);
      else
        ActiveDesign()->Paint();
    }
    c.SelectClipRgn(nullptr);
    c.GetPen().Style = platform::PenStyle::Solid;
    c.GetPen().Width = 1;
    Etikett().DrawWasserzeichen(Scaler);
    if (PrinterMarginsShown())
      PaintPrinterMargins(Scaler);
    if (ActiveDesign())
      ActiveDesign()->PaintTrackers();
  } catch (...) {
    FPaintRect = TRect(0, 0, MMWin->ClientWidth(), MMWin->ClientHeight());
    PaintWorldRect[0] = PaintWorldRect[1] = -1000;
    PaintWorldRect[2] = PaintWorldRect[3] = 1000;
    throw;
  }
  FPaintRect = TRect(0, 0, MMWin->ClientWidth(), MMWin->ClientHeight());
  PaintWorldRect[0] = PaintWorldRect[1] = -1000;
  PaintWorldRect[2] = PaintWorldRect[3] = 1000;
  GetDebug().Log(QStringLiteral("Ende pbPaint"));
}

void TChild::PaintBackground(TScaleCanvas& Scaler)
{
  platform::Canvas& c = *Scaler.Canvas;
  const int cw = MMWin->ClientWidth(), ch = MMWin->ClientHeight();
  c.GetBrush().Style = platform::BrushStyle::Solid;
  c.GetBrush().Color = EtikettHintergrund;
  c.FillRect(TRect(0, 0, cw, ch));
  c.GetPen().Width = 1;
  // DrawEtikett draws the label shape over the filled background before the optional name text.
  Etikett().DrawEtikett(Scaler, true);
  const QString text = Etikett().GetBezeichnung();
  if (text.isEmpty())
    return;
  platform::Font f;
  f.SetName(QStringLiteral("Arial"));
  f.SetPixelsPerInch(c.GetDeviceCaps(platform::LOGPIXELSY));
  f.SetSize(8);
  f.SetColor(0x808080);
  f.SetStyle(0);
  c.SetFont(f);
  c.GetBrush().Style = platform::BrushStyle::Clear;
  c.SetBkMode(platform::TRANSPARENT);
  float w = 0, h = 0;
  FSession->LabelSizeMM(w, h);
  const int left = Scaler.XToDevice(0), right = Scaler.XToDevice(w);
  const int bottom = Scaler.YToDevice(h);
  const int centre = (left + right) / 2;
  const int tw = c.TextWidth(text);
  // The name is centred 10 pixels below the label. When it is not narrower than the client width
  // less 20, it is wrapped into a box that is the client width less 30 pixels wide and 200 pixels
  // tall.
  if (tw < cw - 20) {
    c.SetTextAlign(platform::TA_LEFT | platform::TA_TOP);
    c.TextOut(centre - tw / 2, bottom + 10, text);
  } else {
    const int bw = cw - 30;
    TWrapTextBox box;
    DrawWrappedText(c, text, TRect(centre - bw / 2, bottom + 10, centre - bw / 2 + bw, bottom + 210), 0,
                    wtCenter | wtTop, box);
  }
}

void TChild::PaintGrid(TScaleCanvas& Scaler)
{
  platform::Canvas& c = *Scaler.Canvas;
  SaveCanvasStack().Save(&c);
  float w = 0, h = 0;
  FSession->LabelSizeMM(w, h);
  // Lines every 5 mm: a 62 mm wide label gives nx = 12, lines at 0 to 60 mm, and no line at 62.
  const int nx = Trunc(w / 5), ny = Trunc(h / 5);
  c.GetPen().Color = GridColor;
  c.GetPen().Style = platform::PenStyle::Solid;
  c.GetPen().Width = 1;
  // Clipped to the label's outline when the sheet gives one; the canvas state is saved and
  // restored around the grid.
  if (std::optional<platform::Region> r = Etikett().GetEtikettRegion(Scaler))
    c.SelectClipRgn(&*r);
  for (int k = 0; k <= nx; ++k)
    Scaler.Line(5.0f * k, 0, 5.0f * k, h);
  for (int k = 0; k <= ny; ++k)
    Scaler.Line(0, 5.0f * k, w, 5.0f * k);
  c.SelectClipRgn(nullptr);
  c.GetPen().Color = clBlack;
  SaveCanvasStack().Restore(&c);
}

// The label's clip regions are followed by one more: a rectangle reaching 5000 pixels beyond the
// client area with every region cut out of it, so the list also covers everything outside the
// label areas.
void TChild::RebuildClipRegions(TScaleCanvas& Scaler)
{
  // The canvas may still carry a figure's clip from the last paint.
  Scaler.Canvas->SelectClipRgn(nullptr);
  Etikett().GetClipRegions(Scaler, FClipRegions);
  platform::Region outside =
    platform::Region::CreateRectRgn(-5000, -5000, MMWin->ClientWidth() + 5000, MMWin->ClientHeight() + 5000);
  for (const platform::Region& r : FClipRegions) {
    platform::Region rest;
    rest.Combine(outside, r, platform::RGN_DIFF);
    outside = rest;
  }
  FClipRegions.push_back(outside);
}

// Left and Top are the printer strip less the sheet's left and top margins. Right and Bottom are
// the page less the strip less the extent of the labels. For example, a 210 mm page, a 5 mm strip,
// 3 columns 63.5 mm wide, a 7.2 mm margin and 2.5 mm gaps give 210 − 5 − (190.5 + 7.2 + 5) = 2.3.
TPrinterMargins ComputePrinterMargins(const TEtikett& E, double StripLeft, double StripTop, double StripRight,
                                      double StripBottom, double PageWidth, double PageHeight)
{
  TPrinterMargins m;
  m.Left = StripLeft - E.RandLinks;
  m.Top = StripTop - E.RandOben;
  // In double: the counts times the sizes must not wrap round.
  const double Columns = E.AnzahlX, Rows = E.AnzahlY;
  m.Right = PageWidth - StripRight - (Columns * E.Breite + E.RandLinks + (Columns - 1) * E.AbstandX);
  m.Bottom = PageHeight - StripBottom - (Rows * E.Hoehe + E.RandOben + (Rows - 1) * E.AbstandY);
  // For a landscape sheet the four values are turned by a quarter turn, two of them with their
  // sign flipped.
  if (E.Quer) {
    const TPrinterMargins p = m;
    m.Left = -p.Bottom;
    m.Top = p.Left;
    m.Right = -p.Top;
    m.Bottom = p.Right;
  }
  return m;
}

void TChild::UpdatePrinterMargins()
{
  TPrinterBorders b;
  // Without a printer there are no strips to show.
  try {
    GetPrinterSupport().GetPrinterBorders(b);
  } catch (const std::exception&) {
    // Without a printer there are no strips to show.
    PrinterMargins = TPrinterMargins();
    return;
  }
  PrinterMargins =
    ComputePrinterMargins(Etikett(), b.LeftMM, b.TopMM, b.RightMM, b.BottomMM, b.WidthMM, b.HeightMM);
}

// A small printer drawing about 11 by 11 pixels around X,Y: a white sheet above a grey body with a
// red mark.
void TChild::PrinterSymbol(platform::Canvas& C, int X, int Y)
{
  C.GetPen().Color = clBlack;
  C.GetBrush().Style = platform::BrushStyle::Solid;
  C.GetBrush().Color = clWhite;
  C.Rectangle(X - 3, Y - 5, X + 4, Y + 2);
  C.MoveTo(X - 1, Y - 3);
  C.LineTo(X + 2, Y - 3);
  C.MoveTo(X - 1, Y - 1);
  C.LineTo(X + 2, Y - 1);
  C.GetBrush().Color = 0x808080;
  C.Rectangle(X - 5, Y + 1, X + 6, Y + 6);
  C.GetPen().Color = 0x0000FF;
  C.MoveTo(X + 2, Y + 3);
  C.LineTo(X + 4, Y + 3);
}

void TChild::PaintPrinterMargins(TScaleCanvas& Scaler)
{
  platform::Canvas& c = *Scaler.Canvas;
  float w = 0, h = 0;
  FSession->LabelSizeMM(w, h);
  const TPrinterMargins& m = PrinterMargins;
  auto line = [&](float X1, float Y1, float X2, float Y2, bool Vertical) {
    c.GetPen().Color = 0xFFC0C0;
    c.GetPen().Width = 1;
    c.GetPen().Style = platform::PenStyle::Solid;
    Scaler.Line(X1, Y1, X2, Y2);
    const int dx1 = Scaler.XToDevice(X1), dy1 = Scaler.YToDevice(Y1);
    const int dx2 = Scaler.XToDevice(X2), dy2 = Scaler.YToDevice(Y2);
    if (Vertical) {
      PrinterSymbol(c, dx1, dy1 - 10);
      PrinterSymbol(c, dx2, dy2 + 10);
    } else {
      PrinterSymbol(c, dx1 - 10, dy1);
      PrinterSymbol(c, dx2 + 10, dy2);
    }
  };
  // A strip is drawn only beyond 0.12 mm: left and top when positive, right and bottom when
  // negative, measured from the label's far edge. Each line gets a printer symbol 10 pixels past
  // each end.
  if (m.Left > 0.12)
    line(float(m.Left), 0, float(m.Left), h, true);
  if (m.Top > 0.12)
    line(0, float(m.Top), w, float(m.Top), false);
  if (m.Right < -0.12)
    line(float(w + m.Right), 0, float(w + m.Right), h, true);
  if (m.Bottom < -0.12)
    line(0, float(h + m.Bottom), w, float(h + m.Bottom), false);
}

// Only the overlay is repainted, not the design.
void TChild::SetDragOverlay(const TDragOverlay& Overlay)
{
  FOverlay = Overlay;
  MMWin->UpdateOverlay();
}

void TChild::PaintOverlay()
{
  // The table editor's handles and lines, then the drag feedback.
  if (FTableManipulator)
    FTableManipulator->Paint();
  PaintBand();
  if (FDragTracker)
    FDragTracker->PaintDragFeedback();
  if (FOverlay.IsEmpty())
    return;
  platform::Canvas& c = *MMWin->GetScaler().Canvas;
  // NOTXOR lines drawn twice cancel out, and the previous raster op is restored afterwards.
  const int rop = c.SetROP2(platform::R2_NOTXORPEN);
  c.GetPen().Color = FOverlay.Color;
  c.GetPen().Width = 1;
  for (const auto& l : FOverlay.Lines)
    c.Polyline(l);
  c.SetROP2(rop);
}

void TChild::InvalidateDeviceRect(const TRect& R)
{
  // TRect's right and bottom are exclusive, so width and height are plain differences.
  MMWin->viewport()->update(QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top));
}

void TChild::InvalidateWorkArea() { MMWin->viewport()->update(); }

bool TChild::ExecuteTextInputDlg(QString& Text) { return ::ExecuteTextInputDlg(Text); }

bool TChild::ExecutePenWidthDlg(float& Width) { return ::ExecutePenWidthDlg(Width); }

bool TChild::ExecuteColorDlg(TColor& Color) { return ::ExecuteColorDlg(Color); }

bool TChild::ExecuteFillDlg(TFillData& Fill, int StartPage) { return ::ExecuteFillDlg(Fill, StartPage); }

bool TChild::ExecuteTextAlignDlg(uint8_t& H, uint8_t& V) { return ::ExecuteTextAlignDlg(H, V); }

bool TChild::ExecuteFontDlg(TFontDlgValues& Font) { return ::ExecuteFontDlg(Font, this); }

bool TChild::ExecutePictureFilterDlg(int Kind, platform::Dib& DIB)
{
  // Kind is converted to TPictureFilter, and the top-level window is the dialog's parent.
  return ::ExecuteFilterDlg(TPictureFilter(Kind), DIB, window());
}

bool TChild::ExecuteAlignElementsDlg(TAlignFlags& Flags, int Count)
{
  return ::ExecuteAlignElementsDlg(Flags, Count);
}

// Null without a master.
const TFillData* TChild::ToolbarFill() { return FMaster ? FMaster->ToolbarFill.get() : nullptr; }

void TChild::RefreshCommands()
{
  if (FMaster)
    FMaster->ActiveFormChange();
}

// --- the main window's toolbar for the designs ---------------------------------

void TChild::SelectArrowTool()
{
  if (FMaster)
    FMaster->SelectArrowTool();
}

// Black (0) without a master.
TColor TChild::PenButtonColor() { return FMaster ? FMaster->PenButtonColor() : 0; }

void TChild::SetToolbarFontName(const QString& Name)
{
  if (FMaster)
    FMaster->SetToolbarFontName(Name);
}

void TChild::SetToolbarFontSize(const QString& Size)
{
  if (FMaster)
    FMaster->SetToolbarFontSize(Size);
}

void TChild::SetToolbarFontStyle(bool Bold, bool Italic, bool Underline)
{
  if (FMaster)
    FMaster->SetToolbarFontStyle(Bold, Italic, Underline);
}

void TChild::SetToolbarAlignment(int H, int V)
{
  if (FMaster)
    FMaster->SetToolbarAlignment(H, V);
}

// --- field panel ---------------------------------------------------------------------

void TChild::mnuFeldlisteAnzeigenClick()
{
  // Both commands are made checkable and follow the new state. On hide, the current width is kept
  // in FieldPanelWidth, so the next show restores the width the splitter left.
  FieldListVisible = !FieldListVisible;
  if (FMaster) {
    for (const char* name : {"mnuFeldlisteAnzeigen", "cmdFeldliste"})
      if (QAction* a = FMaster->Action(QLatin1String(name))) {
        a->setCheckable(true);
        a->setChecked(FieldListVisible);
      }
  }
  if (FieldListVisible) {
    scroboField->setFixedWidth(std::max(2, FieldPanelWidth));
    pSplitter->show();
    scroboField->show();
    UpdateFieldPanel();
  } else {
    FieldPanelWidth = scroboField->width();
    pSplitter->hide();
    scroboField->hide();
  }
}

// Does nothing while the panel is hidden. Otherwise every widget is rebuilt: each field takes 40
// pixels, with its label at +5 and its edit at +20. The names LA<i> and FE<i> are what the lookups
// use. For three fields the panel is 3·40 + 10 = 130 pixels high.
void TChild::UpdateFieldPanel()
{
  if (!panField || !scroboField->isVisible())
    return;
  panField->hide();
  qDeleteAll(panField->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  int height = 0;
  if (ActiveDesign()) {
    const TFeldListe& fields = ActiveDesign()->FeldListe;
    for (int i = 0; i < fields.Count(); ++i) {
      const int top = height;
      height += 40;
      auto* label = new TFieldLabel(this, i, panField);
      label->setObjectName(QStringLiteral("LA%1").arg(i));
      label->setText(fields.Names.value(i));
      label->move(5, top + 5);
      auto* edit = new TFieldEdit(this, i, panField);
      edit->setObjectName(QStringLiteral("FE%1").arg(i));
      edit->setText(fields.Values.value(i));
      edit->move(5, top + 20);
    }
  }
  height += 10;
  panField->setFixedHeight(height);
  panField->show();
  FieldPanelResize();
}

void TChild::FieldPanelResize()
{
  if (!panField)
    return;
  const int pw = scroboField->viewport()->width();
  panField->setFixedWidth(std::max(1, pw));
  // Children get the viewport width less 10, at most 1000; below 35 pixels they get 25. When the
  // content is taller than the box, 20 more pixels are left for the vertical scroll bar, e.g. a
  // 200-pixel viewport with scroll gives 170.
  int w = pw < 35 ? 25 : std::min(pw - 10, 1000);
  if (panField->height() > scroboField->height())
    w -= 20;
  for (QWidget* c : panField->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    c->resize(std::max(1, w), c->sizeHint().height());
}

// The edit's text is written into the field before the drag, so a drop shows the current value.
// Ids maps the field's position to the id that SetValue and InvalidateFieldTexts expect.
void TChild::FieldLabelPressed(int Index)
{
  if (!ActiveDesign() || Index < 0 || Index >= ActiveDesign()->FeldListe.Count())
    return;
  TFeldListe& fields = ActiveDesign()->FeldListe;
  if (auto* e = panField->findChild<QLineEdit*>(QStringLiteral("FE%1").arg(Index))) {
    fields.SetValue(fields.Ids[Index], e->text());
    ActiveDesign()->InvalidateFieldTexts(fields.Ids[Index]);
  }
}

// All figures are deselected, the text is remembered for FieldEditExit, and the first and last
// edits scroll the panel fully to one end.
void TChild::FieldEditEnter(int Index)
{
  if (ActiveDesign())
    ActiveDesign()->DeselectAll();
  if (auto* e = panField->findChild<QLineEdit*>(QStringLiteral("FE%1").arg(Index)))
    FFieldEditText = e->text();
  QScrollBar* bar = scroboField->verticalScrollBar();
  if (Index == 0)
    bar->setValue(bar->minimum());
  else if (ActiveDesign() && Index == ActiveDesign()->FeldListe.Count() - 1)
    bar->setValue(bar->maximum());
}

// The field is written only when the text differs from what it was on entry.
void TChild::FieldEditExit(int Index)
{
  if (!ActiveDesign() || Index < 0 || Index >= ActiveDesign()->FeldListe.Count())
    return;
  auto* e = panField->findChild<QLineEdit*>(QStringLiteral("FE%1").arg(Index));
  if (!e || e->text() == FFieldEditText)
    return;
  TFeldListe& fields = ActiveDesign()->FeldListe;
  fields.SetValue(fields.Ids[Index], e->text());
  ActiveDesign()->InvalidateFieldTexts(fields.Ids[Index]);
}

// --- saving and closing ---------------------------------------------------------

void TChild::mnuSpeichernClick() { FSession->Save(false); }

void TChild::mnuSpeichernUnterClick() { FSession->Save(true); }

// An unmodified window closes at once. Otherwise its own MDI sub-window is activated first, so the
// question appears over the document it asks about.
bool TChild::CloseQuery()
{
  if (!FSession->Modified)
    return true;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    if (sub->mdiArea())
      sub->mdiArea()->setActiveSubWindow(sub);
  const int answer = platform::Messages().MessageBox(
    FormatLangText(QStringLiteral("IDS_CHILDSAVE3"), {FSession->FileName}), QString(),
    platform::MsgType::Confirmation, platform::mbYes | platform::mbNo | platform::mbCancel);
  if (answer == platform::mbCancel)
    return false;
  // No lets the window close and leaves its changes marked: when the close
  // is called off (an exit that another window's Cancel stopped), the
  // window stays as it was and the next close asks again.
  if (answer == platform::mbNo)
    return true;
  // Yes: a failed write shows its error and keeps the window.
  bool saved = false;
  if (!RunCommand([&] { saved = FSession->Save(false); }))
    return false;
  // When Save reports that nothing was written, its SaveCancelled flag is reset and the window
  // stays open.
  if (!saved) {
    FSession->SaveCancelled = false;
    return false;
  }
  return true;
}

void TChild::closeEvent(QCloseEvent* Event)
{
  bool ok = false;
  // While the master is closing, the window closes without asking; a failed RunCommand leaves ok
  // false and keeps the window.
  RunCommand([&] { ok = (FMaster && FMaster->Closing) || CloseQuery(); });
  if (ok)
    Event->accept();
  else
    Event->ignore();
}

void TChild::mnuSchliessenClick()
{
  // Inside an MDI area the sub-window frame is closed, so the frame goes with the window.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

// --- commands on the active design ------------------------------------------------

void TChild::mnuRueckgaengigClick()
{
  if (ActiveDesign())
    ActiveDesign()->Undo();
  // The work area is repainted even when there is no design.
  InvalidateWorkArea();
}

void TChild::mnuElementeAusrichtenClick()
{
  if (ActiveDesign())
    ActiveDesign()->ShowAlignDialog();
}

void TChild::mnuNeuZeichnenClick() { InvalidateWorkArea(); }

// A picture from the chooser, laid into the middle 80 % of the drawing
// surface in its own proportions, added unselected.
void TChild::InsertPicture()
{
  QString fileName;
  if (!ExecuteSelectPictureDlg(this, fileName))
    return;
  // The view is repainted once a file was chosen, even when no design is active.
  InvalidateWorkArea();
  if (!ActiveDesign())
    return;
  auto picture = std::make_unique<TBild32>(Context());
  {
    platform::WaitCursor wait;
    // The wait cursor lasts only while the file loads; a picture that fails to load is freed and
    // nothing is added.
    if (!picture->LoadFromFile(fileName))
      return;
  }
  const QWidget* area = WorkArea();
  const int w = area->width(), h = area->height();
  // The middle 80 % of the area: 500 by 400 pixels give (50,40) to (450,360).
  picture->SetDeviceRect(Round(w * 0.1), Round(h * 0.1), Round(w * 0.9), Round(h * 0.9));
  picture->AdjustToPicture();
  // The raw pointer is kept because ownership passes to the design on the next line.
  TFigure* raw = picture.get();
  ActiveDesign()->AddFigure(std::move(picture), false);
  raw->Invalidate();
}

void TChild::mnuEinsNachVorneClick()
{
  if (ActiveDesign())
    ActiveDesign()->BringForward();
}

void TChild::mnuNachVorneClick()
{
  if (ActiveDesign())
    ActiveDesign()->BringToFront();
}

void TChild::mnuEinsNachHintenClick()
{
  if (ActiveDesign())
    ActiveDesign()->SendBackward();
}

void TChild::mnuNachHintenClick()
{
  if (ActiveDesign())
    ActiveDesign()->SendToBack();
}

void TChild::mnuGruppierenClick()
{
  if (ActiveDesign())
    ActiveDesign()->GroupSelection();
}

void TChild::mnuUnGroupClick()
{
  if (ActiveDesign())
    ActiveDesign()->UngroupSelection();
}

void TChild::mnuFelderBearbeitenClick()
{
  if (!ActiveDesign())
    return;
  if (scroboField->isVisible())
    scroboField->setFocus();
  // The field scroll box gets focus before the fields dialog opens, and the panel is rebuilt
  // afterwards.
  ActiveDesign()->EditFelder();
  UpdateFieldPanel();
}

// --- view --------------------------------------------------------------------------

void TChild::mnuZoom050Click() { SetZoom(0.5); }

void TChild::mnuZoom100Click() { SetZoom(1); }

void TChild::mnuZoom200Click() { SetZoom(2); }

void TChild::mnuGanzClick()
{
  // Each zoom command ends with UpdateRulers, so the rulers match the new scale.
  MMWin->ZoomToTemplate();
  UpdateRulers();
}

void TChild::mnuZoomBreiteClick()
{
  MMWin->ZoomToTemplateWidth();
  UpdateRulers();
}

void TChild::mnuAnsichtEtikettenHoeheClick()
{
  MMWin->ZoomToTemplateHeight();
  UpdateRulers();
}

void TChild::mnuAnsichtZoomAlleObjekteClick()
{
  // With no design or no figures, the whole template is shown instead.
  if (!ActiveDesign() || ActiveDesign()->GetFigureCount() == 0) {
    mnuGanzClick();
    return;
  }
  float l = 0, t = 0, r = 0, b = 0;
  ActiveDesign()->GetFiguresRectMM(l, t, r, b);
  MMWin->ZoomToRect(l, t, r, b);
  UpdateRulers();
}

void TChild::mnuAnsichtZoomAuswahlClick()
{
  // With nothing selected the view stays as it is.
  if (!ActiveDesign() || ActiveDesign()->GetSelectedCount() == 0)
    return;
  float l = 0, t = 0, r = 0, b = 0;
  ActiveDesign()->GetSelectionRectMM(l, t, r, b);
  MMWin->ZoomToRect(l, t, r, b);
  UpdateRulers();
}

void TChild::mnuAnsichtDruckrandClick()
{
  // Only the master's command changes; PrinterMarginsShown and GridShown read its state on the
  // next paint.
  if (FMaster)
    FMaster->ToggleAction(QStringLiteral("cmdDruckerrand"));
}

void TChild::mnuAnsichtGitterClick()
{
  if (FMaster)
    FMaster->ToggleAction(QStringLiteral("cmdGitter"));
}
