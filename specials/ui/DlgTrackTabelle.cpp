/*
 * Edits a CD track table in a three-column grid (number, title, time). SetData fills the grid from
 * a copy of a TVXTrackTabelleData, and GetData writes it back when OK is pressed; EditTrackTabelle
 * wraps that round trip. The grid always holds at least MinTrackRows rows, and every row has a
 * read-only number item and two editable items, so the item lookups here find an item for any row
 * in range. Enter reaches MoveOnEnter by one of two routes: the grid's event filter when no editor
 * is open, or TEnterDelegate while one is. Reading an audio CD runs TDlgTrackEinlesen modally and
 * copies its titles and lengths into the grid.
 */
#include "specials/ui/DlgTrackTabelle.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"
#include "platform/Services.h"
#include "specials/CDInfo.h"
#include "specials/VXTrackTabelleData.h"
#include "specials/ui/DlgTrackEinlesen.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Ends the cell editor on Enter and hands the key to the dialog, which
// moves on (the next cell's editor opens as it becomes current).
class TEnterDelegate : public QStyledItemDelegate
{
public:
  // The dialog is the delegate's QObject parent, so the delegate is deleted together with it.
  TEnterDelegate(TDlgTrackTabelle* Dlg) : QStyledItemDelegate(Dlg), FDlg(Dlg) {}

protected:
  // Returning true swallows the key, so the view's own Enter handling does not run. The editor's
  // text is committed before the editor closes, so the item holds what was typed by the time
  // MoveOnEnter changes the current cell.
  bool eventFilter(QObject* Editor, QEvent* Event) override
  {
    if (Event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(Event);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        auto* w = qobject_cast<QWidget*>(Editor);
        emit commitData(w);
        emit closeEditor(w, QAbstractItemDelegate::NoHint);
        RunCommand([this] { FDlg->MoveOnEnter(); });
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(Editor, Event);
  }

private:
  TDlgTrackTabelle* FDlg;
};

} // namespace

TDlgTrackTabelle::TDlgTrackTabelle(QWidget* Parent)
  : TLocalizerForm(Parent), FData(std::make_unique<TVXTrackTabelleData>())
{
  setObjectName(QStringLiteral("DlgTrackTabelle"));
  setWindowTitle(QStringLiteral("Titeltabelle"));
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(11);
  setFont(f);

  sgTracks = new QTableWidget(0, 3, this);
  sgTracks->setObjectName(QStringLiteral("sgTracks"));
  sgTracks->verticalHeader()->hide();
  // Fixed 16-pixel rows; the minimum section size is lowered too, so the default size is not
  // raised to the style's minimum.
  sgTracks->verticalHeader()->setDefaultSectionSize(16);
  sgTracks->verticalHeader()->setMinimumSectionSize(16);
  sgTracks->setShowGrid(true);
  sgTracks->setSelectionMode(QAbstractItemView::SingleSelection);
  // AllEditTriggers includes CurrentChanged, so each setCurrentCell, including the one in
  // MoveOnEnter, opens the editor of the new cell.
  sgTracks->setEditTriggers(QAbstractItemView::AllEditTriggers);
  sgTracks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sgTracks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  sgTracks->horizontalHeader()->setSectionsClickable(false);
  sgTracks->horizontalHeader()->setHighlightSections(false);
  // The header is as high as a scroll bar plus three pixels; with a 16-pixel extent that is 16 - 1
  // + 4 = 19.
  sgTracks->horizontalHeader()->setFixedHeight(style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 1 + 4);
  // Enter is handled twice over: the delegate takes it while a cell editor has focus, and the
  // event filter below takes it when the grid itself has focus.
  sgTracks->setItemDelegate(new TEnterDelegate(this));
  sgTracks->installEventFilter(this);

  chTracknummer = new QCheckBox(QStringLiteral("Tracknummer"), this);
  chTracknummer->setObjectName(QStringLiteral("chTracknummer"));
  chTracknummer->setChecked(true);
  chTrackLength = new QCheckBox(QStringLiteral("Spieldauer"), this);
  chTrackLength->setObjectName(QStringLiteral("chTrackLength"));
  chTrackLength->setChecked(true);
  BtnAudioCD = new QPushButton(QStringLiteral("Audio-CD einlesen"), this);
  BtnAudioCD->setObjectName(QStringLiteral("BtnAudioCD"));
  // Without auto-default, focusing a button does not make it the default, so Enter is not read as
  // a click on these buttons.
  BtnAudioCD->setAutoDefault(false);
  BtnOK = new QPushButton(QStringLiteral("OK"), this);
  BtnOK->setObjectName(QStringLiteral("BtnOK"));
  BtnOK->setAutoDefault(false);
  BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
  BtnAbbrechen->setObjectName(QStringLiteral("BtnAbbrechen"));
  BtnAbbrechen->setAutoDefault(false);

  auto* checks = new QHBoxLayout;
  checks->addWidget(chTracknummer);
  checks->addWidget(chTrackLength);
  checks->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BtnAudioCD);
  buttons->addStretch();
  buttons->addWidget(BtnOK);
  buttons->addWidget(BtnAbbrechen);
  auto* main = new QVBoxLayout(this);
  main->setContentsMargins(8, 8, 8, 8);
  main->addWidget(sgTracks, 1);
  main->addLayout(checks);
  main->addLayout(buttons);
  resize(429, 468);

  // The rows must exist before a current cell can be set; the cursor starts on the title of the
  // first row.
  SetRowCount(MinTrackRows);
  sgTracks->setCurrentCell(0, 1);

  connect(BtnOK, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnOKClick(); }); });
  // Cancel rejects straight away, so FData is not refilled and EditTrackTabelle leaves the
  // caller's data alone.
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  connect(BtnAudioCD, &QPushButton::clicked, this, [this] { RunCommand([this] { BtnAudioCDClick(); }); });
  // The number column cannot be entered.
  connect(sgTracks, &QTableWidget::currentCellChanged, this, [this](int Row, int Col, int, int) {
    // A click or key move onto the number column lands on the title cell of the same row instead.
    if (Row >= 0 && Col == 0)
      sgTracks->setCurrentCell(Row, 1);
  });
  Loaded();
}

TDlgTrackTabelle::~TDlgTrackTabelle() = default;

void TDlgTrackTabelle::AfterLocalize()
{
  // Setting the labels creates the header items, so horizontalHeaderItem below returns an item for
  // all three columns.
  sgTracks->setHorizontalHeaderLabels({GetLangText(QStringLiteral("IDS_TRACKTABELLE1")),
                                       GetLangText(QStringLiteral("IDS_TRACKTABELLE2")),
                                       GetLangText(QStringLiteral("IDS_TRACKTABELLE3"))});
  for (int c = 0; c < 3; ++c)
    sgTracks->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Widths from the grid's font, wider where the language's heading needs
  // it; the title takes the rest.
  const QFontMetrics fm(sgTracks->font());
  const QHeaderView* h = sgTracks->horizontalHeader();
  // Width a heading needs: the larger of its text plus the header margin on both sides, and the
  // section size the style computes for it.
  const auto heading = [h](int Col) {
    // As the style lays the section out.
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.section = Col;
    opt.text = h->model()->headerData(Col, Qt::Horizontal).toString();
    opt.orientation = Qt::Horizontal;
    return std::max(QFontMetrics(h->font()).horizontalAdvance(opt.text) +
                      2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h),
                    h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width());
  };
  const int w0 = std::max(fm.horizontalAdvance(QStringLiteral(" 888 ")), heading(0));
  const int w2 = std::max(fm.horizontalAdvance(QStringLiteral("55:55    ")), heading(2));
  // Before layout the viewport is not yet its real size, so the width is worked out from the
  // 429-pixel dialog minus the two 8-pixel margins, both frame sides and the scroll bar. For
  // example, frame 1 and extent 16 give 429 - 16 - 2 - 16 = 395.
  const int client = sgTracks->viewport()->width() > 100 ? sgTracks->viewport()->width()
                                                         : 429 - 16 - 2 * sgTracks->frameWidth() -
                                                             style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  sgTracks->setColumnWidth(0, w0);
  sgTracks->setColumnWidth(2, w2);
  // The title takes what is left, but never less than 40. Example: client 395, w0 30 and w2 60
  // give 395 - 30 - 60 - 2 = 303.
  sgTracks->setColumnWidth(1, std::max(40, client - w0 - w2 - 2));
}

void TDlgTrackTabelle::showEvent(QShowEvent* Event)
{
  TLocalizerForm::showEvent(Event);
  // Runs on the first show only. By then the viewport has its real width for the column sizes, and
  // the editor is opened on the current cell, which the constructor set to row 0, title.
  if (!FShown) {
    FShown = true;
    RunCommand([this] {
      AfterLocalize();
      // The editor is open from the start.
      sgTracks->setFocus();
      sgTracks->editItem(sgTracks->item(sgTracks->currentRow(), sgTracks->currentColumn()));
    });
  }
}

void TDlgTrackTabelle::SetRowCount(int Tracks)
{
  // The grid never drops below MinTrackRows. A smaller request on a longer grid shrinks it back,
  // for example 120 rows and Tracks 5 give 99 rows.
  const int rows = std::max(MinTrackRows, Tracks);
  const int old = sgTracks->rowCount();
  sgTracks->setRowCount(rows);
  // Only rows that are new get items. Example: going from 99 to 120 rows adds rows 99 to 119,
  // numbered 100 to 120, each with an uneditable grey number cell.
  for (int r = old; r < rows; ++r) {
    auto* num = new QTableWidgetItem(QString::number(r + 1));
    num->setFlags(Qt::ItemIsEnabled);
    num->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    num->setBackground(QColor(224, 224, 224));
    sgTracks->setItem(r, 0, num);
    sgTracks->setItem(r, 1, new QTableWidgetItem);
    sgTracks->setItem(r, 2, new QTableWidgetItem);
  }
}

void TDlgTrackTabelle::SetCell(int Row, int Col, const QString& Text)
{
  // Writing past the last row first grows the grid to Row + 1 rows, so CD or data tracks beyond
  // the current size get rows.
  if (Row >= sgTracks->rowCount())
    SetRowCount(Row + 1);
  sgTracks->item(Row, Col)->setText(Text);
}

QString TDlgTrackTabelle::Cell(int Row, int Col) const
{
  const QTableWidgetItem* it = sgTracks->item(Row, Col);
  return it ? it->text() : QString();
}

// Only the title and time texts are emptied; the row count and the numbers stay.
void TDlgTrackTabelle::ClearRows()
{
  for (int r = 0; r < sgTracks->rowCount(); ++r) {
    sgTracks->item(r, 1)->setText(QString());
    sgTracks->item(r, 2)->setText(QString());
  }
}

void TDlgTrackTabelle::SetData(const TVXTrackTabelleData& Source)
{
  // The dialog edits its own copy; the caller's object is only changed by EditTrackTabelle after
  // OK.
  FData->Assign(Source);
  ClearRows();
  SetRowCount(FData->GetCount());
  for (int i = 0; i < FData->GetCount(); ++i) {
    SetCell(i, 1, FData->GetTitle(i));
    SetCell(i, 2, FData->GetDuration(i));
  }
  chTracknummer->setChecked(FData->ShowNumbers());
  chTrackLength->setChecked(FData->ShowDurations());
}

void TDlgTrackTabelle::GetData()
{
  // An editor still open holds the last typed text.
  QWidget* ed = QApplication::focusWidget();
  // commitData is a protected slot of the view, so it is invoked by name. An editor that still has
  // focus would otherwise keep its text out of the item.
  if (ed && ed != sgTracks && sgTracks->isAncestorOf(ed))
    QMetaObject::invokeMethod(sgTracks, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, ed));
  // Clear comes first, so the flags and tracks below make up the whole table.
  FData->Clear();
  FData->SetShowNumbers(chTracknummer->isChecked());
  FData->SetShowDurations(chTrackLength->isChecked());
  int last = -1;
  // Scans from the bottom for the last row with a title or a time. Empty rows between filled ones
  // are kept as empty tracks. For example, text in rows 0 and 4 gives five tracks.
  for (int r = sgTracks->rowCount() - 1; r >= 0; --r)
    if (!(Cell(r, 1) + Cell(r, 2)).isEmpty()) {
      last = r;
      break;
    }
  for (int r = 0; r <= last; ++r)
    FData->AddTrack(Cell(r, 1), Cell(r, 2));
}

void TDlgTrackTabelle::BtnOKClick()
{
  // GetData runs before accept, so Data() already holds the grid when exec returns.
  GetData();
  accept();
}

void TDlgTrackTabelle::BtnAudioCDClick()
{
  TCDInfo info;
  // Without media, or with a disc that is not an audio CD, only a message is shown and the grid is
  // untouched.
  if (!(info.IsMediaPresent() && info.IsAudioCD())) {
    platform::ShowMessage(GetLangText(QStringLiteral("IDS_CDINFO2")));
    return;
  }
  TDlgTrackEinlesen dlg(this);
  if (dlg.exec() != QDialog::Accepted)
    return;
  // Old titles and times are cleared first, so rows beyond the CD's track count end up empty; the
  // two check boxes keep their state.
  ClearRows();
  for (int r = 0; r < dlg.sg->rowCount(); ++r) {
    SetCell(r, 1, dlg.Cell(r, 1));
    SetCell(r, 2, dlg.Cell(r, 2));
  }
}

void TDlgTrackTabelle::MoveOnEnter()
{
  int row = sgTracks->currentRow();
  int col = sgTracks->currentColumn();
  // From the time column the cursor wraps to the next row's title, and from the last row back to
  // row 0. In a 99-row grid, (98, 2) goes to (0, 1). Column 0 is never current, because of the
  // redirect in the constructor.
  if (col >= 2) {
    col = 1;
    row = row + 1 >= sgTracks->rowCount() ? 0 : row + 1;
  } else {
    ++col;
  }
  sgTracks->setCurrentCell(row, col);
}

bool TDlgTrackTabelle::eventFilter(QObject* Watched, QEvent* Event)
{
  // The filter is installed on sgTracks itself, so this sees Enter only when the grid, not an open
  // editor, has focus.
  if (Watched == sgTracks && Event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(Event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      RunCommand([this] { MoveOnEnter(); });
      return true;
    }
  }
  return TLocalizerForm::eventFilter(Watched, Event);
}

bool EditTrackTabelle(TVXTrackTabelleData& Data, QWidget* Parent)
{
  TDlgTrackTabelle dlg(Parent);
  dlg.SetData(Data);
  // On cancel Data is left as it was; on OK it takes the copy that BtnOKClick filled through
  // GetData.
  if (dlg.exec() != QDialog::Accepted)
    return false;
  Data.Assign(dlg.Data());
  return true;
}
