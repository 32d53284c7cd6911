/*
 * Lets the user pick a text snippet from a file of nested snippet groups. FormShow reads the file
 * into FRoot and mirrors its groups as tree nodes. Choosing a node fills the list with that
 * group's snippets, drawn by TSnippetDelegate. OK is enabled only while a selected snippet has
 * non-empty text. Tree and list items keep raw pointers into FRoot, so FRoot must not change while
 * they exist. Hovering over the list shows the snippet's full text in a hint window, driven by
 * FTimer.
 */
#include "richtext/ui/TextbausteinDlg.h"

#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "platform/Services.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Milliseconds the mouse must rest before the first hint appears.
constexpr int HintDelay = 800;
// Milliseconds between checks while a hint is up, so that it disappears soon after the cursor
// leaves the list.
constexpr int HintPoll = 100;
// Width in pixels at which the hint's text wraps.
constexpr int HintMaxWidth = 300;

// Snippets four lines high, every second row tinted, the selected one
// marked by a bar at its left edge.
class TSnippetDelegate : public QStyledItemDelegate
{
public:
  TSnippetDelegate(QListWidget* List, int ItemHeight) : QStyledItemDelegate(List), FHeight(ItemHeight) {}

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const override
  {
    // Every row has the same fixed height, which fits the list's uniform item sizes; only the
    // width follows the view.
    return {Option.rect.width(), FHeight};
  }

  void paint(QPainter* P, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
  {
    const QRect r = Option.rect;
    const QPalette& pal = Option.palette;
    // Rows alternate by index: row 0 uses the base colour, row 1 is tinted, row 2 uses the base
    // colour again, and so on.
    P->fillRect(r, Index.row() % 2 ? QColor(231, 245, 231) : pal.color(QPalette::Base));
    if (Option.state & QStyle::State_Selected)
      P->fillRect(QRect(r.left(), r.top(), 10, r.height()), pal.color(QPalette::Highlight));
    const int lineHeight = Option.fontMetrics.height();
    // The text starts 15 pixels in, clear of the 10-pixel selection bar, and is clipped to four
    // lines, so longer snippets are cut off here and read in full only in the hint.
    const QRect text(r.left() + 15, r.top() + 5, r.width() - 20, 4 * lineHeight);
    P->save();
    P->setPen(pal.color(QPalette::Text));
    P->setClipRect(text);
    P->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                Index.data(Qt::DisplayRole).toString());
    P->restore();
  }

private:
  int FHeight;
};

} // namespace

TTextbausteinDlg::TTextbausteinDlg(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("TextbausteinDlg"));
  setWindowTitle(QStringLiteral("Textbausteine"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);

  tv = new QTreeWidget(this);
  tv->setObjectName(QStringLiteral("tv"));
  tv->setHeaderHidden(true);
  tv->setRootIsDecorated(false);
  tv->setIndentation(19);
  tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tv->setFixedWidth(180);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName(QStringLiteral("Bevel1"));
  Bevel1->setFixedWidth(10);

  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setUniformItemSizes(true);
  ListBox1->setMouseTracking(true);
  ListBox1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Four lines of the dialog's font plus 10 pixels of margin; with a 15-pixel line this gives 70
  // pixels.
  const int itemHeight = 4 * fontMetrics().boundingRect(QStringLiteral("abcygq")).height() + 10;
  ListBox1->setItemDelegate(new TSnippetDelegate(ListBox1, itemHeight));

  // A child of the list, so it floats over the snippets; it stays visible until a group with
  // snippets is chosen.
  panInfo = new QLabel(QStringLiteral("Bitte wählen Sie eine Untergruppe aus"), ListBox1);
  panInfo->setObjectName(QStringLiteral("panInfo"));
  panInfo->setAlignment(Qt::AlignCenter);
  panInfo->setAutoFillBackground(true);
  panInfo->setBackgroundRole(QPalette::Base);
  panInfo->setWordWrap(true);
  panInfo->resize(260, 40);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(41);
  BtnOK = new QPushButton(QStringLiteral("OK"), Panel1);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setDefault(true);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), Panel1);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setAutoDefault(false);
  auto* buttons = new QHBoxLayout(Panel1);
  buttons->setContentsMargins(0, 8, 0, 0);
  buttons->addStretch();
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnAbbrechen);

  auto* top = new QHBoxLayout;
  top->setSpacing(0);
  top->addWidget(tv);
  top->addWidget(Bevel1);
  top->addWidget(ListBox1, 1);
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(10, 10, 10, 10);
  main->setSpacing(0);
  main->addLayout(top, 1);
  main->addWidget(Panel1);
  setFixedSize(672, 446);

  FTimer = new QTimer(this);
  FTimer->setInterval(HintDelay);

  // Wraps each handler so that it runs through RunCommand; the scroll handler below is connected
  // without it.
  auto cmd = [](auto F) { return [F] { RunCommand(F); }; };
  connect(tv, &QTreeWidget::currentItemChanged, this, cmd([this] { tvChange(); }));
  connect(ListBox1, &QListWidget::itemSelectionChanged, this, cmd([this] { UpdateOK(); }));
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, cmd([this] { ListBox1DblClick(); }));
  // Scrolling moves a different snippet under the cursor, so the old hint is dropped.
  connect(ListBox1->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { HideHint(); });
  connect(BtnOK, &QPushButton::clicked, this, cmd([this] { BtnOKClick(); }));
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(FTimer, &QTimer::timeout, this, cmd([this] { HintTimerTick(); }));
  ListBox1->viewport()->installEventFilter(this);
  ListBox1->installEventFilter(this);

  PlaceInfo();
  UpdateOK();
  Loaded();
}

// The hint label has no parent, so it is not deleted along with the dialog.
TTextbausteinDlg::~TTextbausteinDlg() { HideHint(); }

void TTextbausteinDlg::BeforeLocalize() { AddDefaultKey(QStringLiteral("Textbausteine")); }

void TTextbausteinDlg::showEvent(QShowEvent* Event)
{
  TLocalizerForm::showEvent(Event);
  // ChooseTextbaustein calls FormShow before exec, so the file is read here only if that has not
  // happened yet.
  if (!FLoaded)
    RunCommand([this] { FormShow(); });
  // The tree would pick its first node on getting the focus; no group is
  // chosen until the user picks one.
  ListBox1->setFocus();
  if (parentWidget())
    CenterFormOnMain(this, parentWidget()->window());
}

void TTextbausteinDlg::FormShow()
{
  FLoaded = true;
  // The tree is emptied before FRoot, because its items point into FRoot's groups.
  tv->clear();
  FRoot.Clear();
  const QString FileName = TextbausteinFileName();
  const TTextbausteinGruppe::TReadResult Read = FRoot.LoadFromFile(FileName);
  FRoot.Title = GetFormText(QStringLiteral("Textbausteine"));
  // Recursive: the root group becomes the single top-level node, with all subgroups below it.
  AddGroup(nullptr, FRoot);
  tv->expandAll();
  // The snippets before a fault are offered; the user learns why the rest
  // of the file (or all of it) is missing, and where, once the chooser
  // shows.
  const QString Shown = QDir::toNativeSeparators(FileName);
  QString Why;
  switch (Read.Stop) {
  case TTextbausteinGruppe::TReadResult::Whole: break;
  case TTextbausteinGruppe::TReadResult::Broken:
    Why = FormatLangText(QStringLiteral("IDS_TEXTBAUSTEINEUNVOLLSTAENDIG"), {Shown, Read.Line});
    break;
  case TTextbausteinGruppe::TReadResult::TooDeep:
    Why = FormatLangText(QStringLiteral("IDS_TEXTBAUSTEINEZUTIEF"),
                         {Shown, Read.Line, TTextbausteinGruppe::MaxDepth});
    break;
  case TTextbausteinGruppe::TReadResult::TooLarge:
    // Whole MB, rounded up: a file just over the limit is not shown as
    // being as large as the limit.
    Why = FormatLangText(
      QStringLiteral("IDS_TEXTBAUSTEINEZUGROSS"),
      {Shown, int((Read.Size + (1 << 20) - 1) >> 20), int(TTextbausteinGruppe::MaxFileSize >> 20)});
    break;
  }
  if (!Why.isEmpty())
    QTimer::singleShot(0, this, [Why] {
      platform::Messages().MessageBox(Why, QString(), platform::MsgType::Warning, platform::mbOK);
    });
}

void TTextbausteinDlg::AddGroup(QTreeWidgetItem* Parent, TTextbausteinGruppe& Group)
{
  auto* item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(tv);
  item->setText(0, Group.Title);
  // Stores a pointer to the group; it stays valid only until FRoot is cleared or reloaded.
  item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&Group)));
  for (auto& g : Group.Groups)
    AddGroup(item, *g);
}

void TTextbausteinDlg::tvChange()
{
  // Clearing the list also drops the selection, which is why UpdateOK runs at the end.
  ListBox1->clear();
  panInfo->show();
  QTreeWidgetItem* node = tv->currentItem();
  auto* group =
    node ? static_cast<TTextbausteinGruppe*>(node->data(0, Qt::UserRole).value<void*>()) : nullptr;
  if (group) {
    for (const auto& s : group->Snippets) {
      auto* item = new QListWidgetItem(s->Text, ListBox1);
      item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(s.get())));
    }
    if (ListBox1->count() > 0) {
      panInfo->hide();
      // Selecting the first snippet enables OK at once if its text is non-empty.
      ListBox1->setCurrentRow(0);
    }
  }
  UpdateOK();
}

void TTextbausteinDlg::GetSelectedText(QString& Text) const
{
  const QListWidgetItem* item = ListBox1->currentItem();
  // An item can be current without being selected; only a selected item yields text, otherwise
  // Text becomes empty.
  Text = item && item->isSelected()
           ? static_cast<const TTextbaustein*>(item->data(Qt::UserRole).value<void*>())->Text
           : QString();
}

QString TTextbausteinDlg::SelectedText() const
{
  QString t;
  GetSelectedText(t);
  return t;
}

void TTextbausteinDlg::UpdateOK() { BtnOK->setEnabled(!SelectedText().isEmpty()); }

void TTextbausteinDlg::ListBox1DblClick()
{
  // Applies the same condition that enables OK, so a double click never accepts an empty choice.
  if (!SelectedText().isEmpty())
    BtnOKClick();
}

void TTextbausteinDlg::BtnOKClick() { done(Accepted); }

void TTextbausteinDlg::PlaceInfo()
{
  // Centres the notice in the list; the result is negative when the list is smaller than the
  // notice.
  panInfo->move((ListBox1->width() - panInfo->width()) / 2, (ListBox1->height() - panInfo->height()) / 2);
}

void TTextbausteinDlg::ListBox1MouseMove(const QPoint& P)
{
  // P is in the list's coordinates; itemAt expects the viewport's, so P is mapped back.
  const QListWidgetItem* item = ListBox1->itemAt(ListBox1->viewport()->mapFrom(ListBox1, P));
  FHintText = item ? item->text() : QString();
  // Before the hint appears, every move restarts the timer, so the delay counts from the last
  // move; once shown, the hint follows the cursor and its text changes at once.
  if (!FHint) {
    FTimer->start();
  } else {
    FHint->setText(FHintText);
    FHint->adjustSize();
    ShowHintAt(ListBox1->mapToGlobal(P));
  }
}

void TTextbausteinDlg::HintTimerTick()
{
  // Uses the actual cursor position, since the timer fires without a mouse event.
  const QPoint global = QCursor::pos();
  const bool over = ListBox1->rect().contains(ListBox1->mapFromGlobal(global));
  if (!FHint) {
    if (!over || FHintText.isEmpty())
      return;
    // Created without a parent as a tooltip window, so it can extend past the dialog's edges.
    FHint = new QLabel(nullptr, Qt::ToolTip);
    FHint->setObjectName(QStringLiteral("HintWindow"));
    FHint->setForegroundRole(QPalette::ToolTipText);
    FHint->setBackgroundRole(QPalette::ToolTipBase);
    FHint->setAutoFillBackground(true);
    FHint->setWordWrap(true);
    FHint->setMaximumWidth(HintMaxWidth);
    FHint->setMargin(2);
    FHint->setFrameStyle(QFrame::Box | QFrame::Plain);
    FHint->setText(FHintText);
    FHint->adjustSize();
    ShowHintAt(global);
    FHint->show();
    // From now on the timer only checks whether the cursor is still over the list.
    FTimer->setInterval(HintPoll);
    FTimer->start();
  } else if (!over) {
    HideHint();
  }
}

void TTextbausteinDlg::ShowHintAt(const QPoint& Global)
{
  if (FHint)
    FHint->move(Global + QPoint(16, 16));
}

void TTextbausteinDlg::HideHint()
{
  FTimer->stop();
  // Restores the long delay for the next hint.
  FTimer->setInterval(HintDelay);
  delete FHint;
  FHint = nullptr;
}

bool TTextbausteinDlg::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == ListBox1 && Event->type() == QEvent::Resize)
    PlaceInfo();
  // The viewport gets the wheel and mouse-move events; the list itself gets the resize events.
  if (Watched == ListBox1->viewport()) {
    if (Event->type() == QEvent::Wheel)
      HideHint();
    else if (Event->type() == QEvent::MouseMove) {
      // The viewport is the list's child: its point in the list's own.
      const QPoint p = static_cast<QMouseEvent*>(Event)->position().toPoint();
      RunCommand([&] { ListBox1MouseMove(ListBox1->viewport()->mapTo(ListBox1, p)); });
    }
  }
  return TLocalizerForm::eventFilter(Watched, Event);
}

bool ChooseTextbaustein(QWidget* Parent, QString& Text)
{
  // The file is loaded before exec, so the message about a faulty file is queued before the dialog
  // opens.
  TTextbausteinDlg dlg(Parent);
  dlg.FormShow();
  if (dlg.exec() != QDialog::Accepted)
    return false;
  // Only reached on Accepted, which BtnOKClick sets; Text receives the selected snippet's text.
  dlg.GetSelectedText(Text);
  return true;
}
