#include "platform/ui/QtServices.h"

#include "platform/FileTypeNames.h"
#include "platform/UnreadableNames.h"
#include "platform/print/QtPrinter.h"
#include "platform/ui/FittedFileDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

#include <unistd.h>

namespace platform {
namespace {

MessageTexts& Texts()
{
  static MessageTexts t;
  return t;
}

const struct
{
  MsgButton Ours;
  QMessageBox::StandardButton Qt;
} kButtons[] = {
  {mbYes, QMessageBox::Yes},       {mbNo, QMessageBox::No},       {mbOK, QMessageBox::Ok},
  {mbCancel, QMessageBox::Cancel}, {mbAbort, QMessageBox::Abort}, {mbRetry, QMessageBox::Retry},
  {mbIgnore, QMessageBox::Ignore},
};

QMessageBox::Icon IconOf(MsgType Type)
{
  switch (Type) {
  case MsgType::Warning: return QMessageBox::Warning;
  case MsgType::Error: return QMessageBox::Critical;
  case MsgType::Confirmation: return QMessageBox::Question;
  default: return QMessageBox::Information;
  }
}

// The caption of a message without one; the localiser translates these
// source texts in the context "MsgDlg".
const char* TypeName(MsgType Type)
{
  switch (Type) {
  case MsgType::Warning: return "Warning";
  case MsgType::Error: return "Error";
  case MsgType::Confirmation: return "Confirmation";
  default: return "Information";
  }
}

// A word wider than a line of the box can be (a file name of 255 bytes, a
// long path) gets places where the line may break, as zero-width spaces:
// after each '/' and wherever a piece grows to half a line. Words that fit
// a line stay as they are.
QString BreakableText(const QString& Text, const QFontMetrics& Metrics)
{
  // About the widest a message box lays its text out.
  constexpr int Line = 480;
  QString out;
  out.reserve(Text.size() + Text.size() / 8);
  for (qsizetype at = 0; at < Text.size();) {
    qsizetype end = at;
    while (end < Text.size() && !Text[end].isSpace())
      ++end;
    const QStringView word = QStringView(Text).mid(at, end - at);
    if (Metrics.horizontalAdvance(word.toString()) <= Line) {
      out += word;
    } else {
      int piece = 0;
      for (qsizetype i = at; i < end; ++i) {
        out += Text[i];
        piece += Metrics.horizontalAdvance(Text[i]);
        // Not inside a surrogate pair, nor after the word's last letter.
        if (Text[i].isHighSurrogate() || i + 1 == end)
          continue;
        if (Text[i] == QLatin1Char('/') || piece >= Line / 2) {
          out += QChar(0x200B);
          piece = 0;
        }
      }
    }
    while (end < Text.size() && Text[end].isSpace())
      out += Text[end++];
    at = end;
  }
  return out;
}

} // namespace

int QtMessageService::MessageBox(const QString& Text, const QString& Caption, MsgType Type, int Buttons)
{
  if (Buttons == 0)
    Buttons = mbOK;
  QString caption = Caption;
  if (caption.isEmpty() && Texts().CaptionText)
    caption = Texts().CaptionText(Type);
  if (caption.isEmpty())
    caption = QCoreApplication::translate("MsgDlg", TypeName(Type));

  QMessageBox box(IconOf(Type), caption, QString(), QMessageBox::NoButton, QApplication::activeWindow());
  // Messages carry outside text (a server's reply, a file's names): never
  // read as markup, never a link that opens.
  box.setTextFormat(Qt::PlainText);
  box.setText(BreakableText(Text, box.fontMetrics()));
  QPushButton* first = nullptr;
  for (const auto& b : kButtons) {
    if (!(Buttons & b.Ours))
      continue;
    QPushButton* button = box.addButton(b.Qt);
    if (Texts().ButtonText) {
      const QString t = Texts().ButtonText(b.Ours);
      if (!t.isEmpty())
        button->setText(t);
    }
    if (!first)
      first = button;
  }
  box.setDefaultButton(first);
  box.exec();

  const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
  for (const auto& b : kButtons)
    if (b.Qt == pressed && (Buttons & b.Ours))
      return b.Ours;
  // Closed without a button: the answer of Escape.
  return EscapeAnswer(Buttons);
}

void QtMessageService::Beep() { QApplication::beep(); }

namespace {

// The window goes when the work ends, not before. While it shows, the
// program's other windows take no input; its bar lets every pending event
// through as it moves, so a window the user could close (its close button,
// Escape) would let clicks and keys reach the document being worked on.
class WorkProgressDialog : public QProgressDialog
{
public:
  using QProgressDialog::QProgressDialog;
  void reject() override {}

protected:
  void closeEvent(QCloseEvent* Event) override { Event->ignore(); }
};

} // namespace

// The window comes up only when the work has taken longer than a moment,
// and only by the work itself: the user's clicks and keys wait for it (the
// document it works on must not change meanwhile), but the window and the
// program's others are painted. Moments are read from the program's clock.
struct QtCursorService::Progress
{
  static constexpr qint64 ShowAfterMs = 700;
  static constexpr qint64 PaintEveryMs = 50;
  qint64 Started = 0;
  // -1 until the window is first painted.
  qint64 Painted = -1;
  std::unique_ptr<QProgressDialog> Dialog;
  // Work the user may stop: its window takes Cancel and its close button.
  bool Stoppable = false;
  bool Stopped = false;
};

QtCursorService::QtCursorService() = default;

QtCursorService::~QtCursorService() = default;

void QtCursorService::ShowProgress(const QString& Text, qint64 Done, qint64 Total)
{
  Step(Text, Done, Total, false);
}

bool QtCursorService::ShowStoppableProgress(const QString& Text, qint64 Done, qint64 Total)
{
  Step(Text, Done, Total, true);
  return FProgress && FProgress->Stopped;
}

void QtCursorService::Step(const QString& Text, qint64 Done, qint64 Total, bool Stoppable)
{
  if (!FProgress) {
    FProgress = std::make_unique<Progress>();
    FProgress->Started = Clock().TickCount();
  }
  Progress& P = *FProgress;
  const qint64 Now = Clock().TickCount();
  if (!P.Dialog) {
    // Nor when the work is done: a window that would only flash.
    if (Now - P.Started < Progress::ShowAfterMs || (Total > 0 && Done >= Total))
      return;
    P.Stoppable = Stoppable;
    if (Stoppable) {
      P.Dialog =
        std::make_unique<QProgressDialog>(Text, QCoreApplication::translate("QProgressDialog", "Cancel"), 0,
                                          1000, QApplication::activeWindow());
      QObject::connect(P.Dialog.get(), &QProgressDialog::canceled, P.Dialog.get(),
                       [&P] { P.Stopped = true; });
    } else {
      P.Dialog = std::make_unique<WorkProgressDialog>(Text, QString(), 0, 1000, QApplication::activeWindow());
      P.Dialog->setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
    P.Dialog->setWindowTitle(ApplicationTitle());
    P.Dialog->setWindowModality(Qt::ApplicationModal);
    P.Dialog->setMinimumDuration(0);
    P.Dialog->setAutoClose(false);
    P.Dialog->setAutoReset(false);
    P.Dialog->show();
    P.Painted = -1;
  } else if (P.Painted >= 0 && Now - P.Painted < Progress::PaintEveryMs && !(Total > 0 && Done >= Total)) {
    // (The end is always shown: the window's last words are the whole.)
    return;
  }
  P.Dialog->setLabelText(Text);
  if (Total > 0) {
    P.Dialog->setRange(0, 1000);
    P.Dialog->setValue(int(qBound(qint64(0), Done * 1000 / Total, qint64(1000))));
  } else {
    P.Dialog->setRange(0, 0);
    P.Dialog->setValue(0);
  }
  // Only the window of a stoppable work takes the user's clicks and keys
  // (it is modal: the others' wait).
  QCoreApplication::processEvents(P.Stoppable ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  P.Painted = Now;
}

void QtCursorService::EndProgress() { FProgress.reset(); }

void QtCursorService::PushWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

void QtCursorService::PopWaitCursor()
{
  if (QGuiApplication::overrideCursor())
    QGuiApplication::restoreOverrideCursor();
}

QSize QtScreenService::ScreenSize()
{
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->size() : QSize(1920, 1080);
}

QList<QRect> QtScreenService::ScreenRects()
{
  QList<QRect> Rects;
  for (const QScreen* s : QGuiApplication::screens())
    Rects << s->geometry();
  if (Rects.isEmpty())
    Rects << QRect(QPoint(0, 0), ScreenSize());
  return Rects;
}

int QtScreenService::PixelsPerInchX()
{
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? qRound(s->logicalDotsPerInchX()) : 96;
}

int QtScreenService::PixelsPerInchY()
{
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? qRound(s->logicalDotsPerInchY()) : 96;
}

namespace {

std::function<QString(const QString&, const QString&, long)>& NameTooLongNote()
{
  static std::function<QString(const QString&, const QString&, long)> Note;
  return Note;
}

// What the save dialog says of the file chosen when its name is longer
// than its folder takes; empty when it fits.
QString NameTooLongText(const QString& File)
{
  const QFileInfo Info(File);
  const long Max = ::pathconf(QFile::encodeName(Info.absolutePath()).constData(), _PC_NAME_MAX);
  if (Max <= 0 || QFile::encodeName(Info.fileName()).size() <= Max || !NameTooLongNote())
    return {};
  return NameTooLongNote()(Info.fileName(), Info.absolutePath(), Max);
}

// A file dialog that asks RefuseFile before it takes the chosen file (and
// before its own question about replacing it). Saving, it names a name too
// long for its folder: Qt greys its Save button for it, and Return there
// would do nothing.
class CheckedFileDialog : public FittedFileDialog
{
public:
  CheckedFileDialog(QWidget* Parent, const QString& Title, const QString& Folder,
                    const std::function<QString(const QString&)>& Refuse)
    : FittedFileDialog(Parent, Title, Folder), FRefuse(Refuse)
  {}

  void accept() override
  {
    if (EnterTypedFolder(this))
      return;
    const QStringList Files = selectedFiles();
    if (acceptMode() == AcceptSave && !Files.isEmpty() && !QFileInfo(Files.constFirst()).isDir()) {
      QString Why = NameTooLongText(Files.constFirst());
      if (Why.isEmpty() && FRefuse)
        Why = FRefuse(Files.constFirst());
      if (!Why.isEmpty()) {
        Messages().MessageBox(Why, windowTitle(), MsgType::Warning, mbOK);
        return;
      }
    }
    QFileDialog::accept();
  }

  // Return in the name field goes to accept also while the Save button is
  // greyed for the name's length.
  void WatchReturn()
  {
    if (auto* Name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
      Name->installEventFilter(this);
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(Watched)) {
      const int Key = static_cast<QKeyEvent*>(Event)->key();
      const QStringList Files = selectedFiles();
      if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && !Files.isEmpty() &&
          !NameTooLongText(Files.constFirst()).isEmpty()) {
        accept();
        return true;
      }
    }
    return QFileDialog::eventFilter(Watched, Event);
  }

private:
  std::function<QString(const QString&)> FRefuse;
};

bool RunFileDialog(FileDialogOptions& O, QFileDialog::AcceptMode Mode)
{
  CheckedFileDialog dialog(QApplication::activeWindow(), O.Title, O.Folder,
                           Mode == QFileDialog::AcceptSave ? O.RefuseFile : nullptr);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(Mode);
  if (Mode == QFileDialog::AcceptOpen) {
    dialog.setFileMode(O.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  } else {
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !O.OverwritePrompt);
    dialog.WatchReturn();
  }
  const QStringList filters = FileDialogNameFilters(O.Filter);
  if (!filters.isEmpty())
    dialog.setNameFilters(filters);
  if (!O.DefaultExt.isEmpty())
    dialog.setDefaultSuffix(O.DefaultExt);
  if (!O.FileName.isEmpty())
    dialog.selectFile(O.FileName);
  FitFileDialogSidebar(&dialog);
  UseProgramFileTypeNames(&dialog);
  ShowUnreadableNames(&dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return false;
  O.FileName = dialog.selectedFiles().constFirst();
  return true;
}

} // namespace

namespace {
std::function<bool(FileDialogOptions&)>& PreviewOpenDialog()
{
  static std::function<bool(FileDialogOptions&)> Run;
  return Run;
}
} // namespace

void QtFileDialogService::SetPreviewOpenDialog(std::function<bool(FileDialogOptions&)> Run)
{
  PreviewOpenDialog() = std::move(Run);
}

bool QtFileDialogService::OpenFile(FileDialogOptions& O)
{
  if (O.OnPreview && PreviewOpenDialog())
    return PreviewOpenDialog()(O);
  return RunFileDialog(O, QFileDialog::AcceptOpen);
}

bool QtFileDialogService::SaveFile(FileDialogOptions& O) { return RunFileDialog(O, QFileDialog::AcceptSave); }

bool QtDesktopService::OpenFile(const QString& Path)
{
  return QFileInfo::exists(Path) && QDesktopServices::openUrl(QUrl::fromLocalFile(Path));
}

bool QtDesktopService::OpenUrl(const QString& Url)
{
  const QUrl url(Url, QUrl::StrictMode);
  return url.isValid() && QDesktopServices::openUrl(url);
}

void SetMessageTexts(MessageTexts T) { Texts() = std::move(T); }

void SetNameTooLongNote(std::function<QString(const QString&, const QString&, long)> Note)
{
  NameTooLongNote() = std::move(Note);
}

bool EnterTypedFolder(QFileDialog* Dialog)
{
  auto* name = Dialog ? Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
  if (!name || name->text().isEmpty())
    return false;
  const QFileInfo typed(QDir(Dialog->directory().absolutePath()).filePath(name->text()));
  if (!typed.isDir())
    return false;
  Dialog->setDirectory(typed.absoluteFilePath());
  name->clear();
  // The completion list of what was typed has nothing to offer now.
  if (QCompleter* completer = name->completer(); completer && completer->popup())
    completer->popup()->hide();
  return true;
}

void FitFileDialogSidebar(QFileDialog* Dialog)
{
  auto* places = Dialog ? Dialog->findChild<QListView*>(QStringLiteral("sidebar")) : nullptr;
  if (!places || !places->model())
    return;
  const int rows = places->sizeHintForColumn(0);
  if (rows > 0)
    places->setMinimumWidth(rows + 2 * places->frameWidth() + 2 * places->spacing());
}

namespace {

// Types and icons from the file's name alone. Qt's own provider reads a
// file's start to tell its type, which blocks for good on a file such as
// /proc/kmsg and costs a read per file on a slow mount.
class TProgramTypeNames : public QFileIconProvider
{
public:
  TProgramTypeNames() { setOptions(DontUseCustomDirectoryIcons); }

  QIcon icon(IconType Type) const override { return QFileIconProvider::icon(Type); }

  QIcon icon(const QFileInfo& Info) const override
  {
    if (Info.isRoot())
      return icon(Drive);
    if (Info.isDir())
      return icon(Folder);
    if (!Info.isFile())
      return icon(File);
    const QMimeType type = FDatabase.mimeTypeForFile(Info.fileName(), QMimeDatabase::MatchExtension);
    QIcon plain = icon(File);
    if (type.isDefault())
      return plain;
    return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), plain));
  }

  QString type(const QFileInfo& Info) const override
  {
    if (!Info.isFile())
      return QFileIconProvider::type(Info); // a folder, a drive, a link or a device: from its kind
    if (const QString name = FileTypeName(Info.suffix()); !name.isEmpty())
      return name;
    const QMimeType type = FDatabase.mimeTypeForFile(Info.fileName(), QMimeDatabase::MatchExtension);
    return type.comment().isEmpty() ? type.name() : type.comment();
  }

private:
  QMimeDatabase FDatabase;
};

} // namespace

void UseProgramFileTypeNames(QFileDialog* Dialog)
{
  // One for every dialog: a dialog does not own its provider.
  static TProgramTypeNames Names;
  if (!Dialog)
    return;
  // The names of the filters' types in the language chosen now, for the
  // model's own thread (see FileTypeName).
  static const QRegularExpression suffix(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
  for (const QString& f : Dialog->nameFilters())
    for (auto it = suffix.globalMatch(f); it.hasNext();)
      FileTypeName(it.next().captured(1));
  Dialog->setIconProvider(&Names);
}

namespace {

// What the columns after the name show: a size, a type, a date, as the
// file list writes them (it follows the system's locale, the rest of the
// program the chosen language's).
QStringList ColumnSamples(const QFileDialog* Dialog, int Column)
{
  QStringList out;
  const QDateTime date(QDate(2028, 12, 28), QTime(23, 58, 58));
  for (const QLocale& l : {QLocale(), QLocale::system()}) {
    if (Column == 1)
      out << l.formattedDataSize(1023 * 1024 + 1003) << l.formattedDataSize(888 * 1024 * 1024);
    else if (Column == 3)
      out << l.toString(date, QLocale::ShortFormat);
  }
  if (Column == 2) {
    // The types of the files the filters offer.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QMimeDatabase db;
    for (const QString& f : Dialog->nameFilters())
      for (auto it = pattern.globalMatch(f); it.hasNext();) {
        const QString ext = it.next().captured(1);
        const QString own = FileTypeName(ext);
        out << (own.isEmpty()
                  ? db.mimeTypeForFile(QStringLiteral("x.") + ext, QMimeDatabase::MatchExtension).comment()
                  : own);
      }
  }
  return out;
}

// How much wider Dialog must be for its columns (fitted here) and its path.
int FileDialogColumnsMissing(QFileDialog* Dialog)
{
  auto* tree = Dialog ? Dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
  if (!tree || !tree->model())
    return 0;
  QHeaderView* h = tree->header();
  const QFontMetrics cells(tree->font());
  const int cellMargin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
  int last = -1;
  for (int v = h->count() - 1; v >= 0 && last < 0; --v)
    if (!h->isSectionHidden(h->logicalIndex(v)))
      last = h->logicalIndex(v);
  int columns = 0;
  for (int i = 0; i < h->count(); ++i) {
    if (h->isSectionHidden(i))
      continue;
    // The header's own measure of its text (margins, sort mark).
    QStyleOptionHeader opt;
    opt.initFrom(h);
    opt.section = i;
    opt.text = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    opt.orientation = Qt::Horizontal;
    if (h->isSortIndicatorShown())
      opt.sortIndicator = QStyleOptionHeader::SortDown;
    int need = h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width();
    if (i > 0)
      for (const QString& sample : ColumnSamples(Dialog, i)) {
        // As the list's delegate measures an entry.
        QStyleOptionViewItem item;
        item.initFrom(tree);
        item.font = tree->font();
        item.fontMetrics = cells;
        item.text = sample;
        item.features = QStyleOptionViewItem::HasDisplay;
        need =
          std::max({need, cells.horizontalAdvance(sample) + cellMargin,
                    tree->style()->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), tree).width()});
      }
    // A stretched last column takes what is left: it needs only its room.
    if (i == last && h->stretchLastSection()) {
      columns += std::max(need, h->minimumSectionSize());
      continue;
    }
    if (need > h->sectionSize(i))
      h->resizeSection(i, need);
    columns += h->sectionSize(i);
  }
  const int bar = tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree);
  int more = columns + bar + 2 * tree->frameWidth() - tree->width();

  // The folder above the list, whole.
  if (auto* look = Dialog->findChild<QComboBox*>(QStringLiteral("lookInCombo"))) {
    QStyleOptionComboBox opt;
    opt.initFrom(look);
    opt.editable = look->isEditable();
    const QRect field =
      look->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, look);
    const int need =
      look->fontMetrics().horizontalAdvance(QDir::toNativeSeparators(Dialog->directory().absolutePath())) +
      look->iconSize().width() + 8;
    more = std::max(more, need - field.width());
  }
  return std::max(more, 0);
}

} // namespace

void FitFileDialogColumns(QFileDialog* Dialog)
{
  const int more = FileDialogColumnsMissing(Dialog);
  if (more <= 0)
    return;
  int w = Dialog->width() + more;
  if (const QScreen* s = Dialog->screen())
    w = std::min(w, s->availableGeometry().width() - (Dialog->frameGeometry().width() - Dialog->width()));
  if (w > Dialog->width())
    Dialog->resize(w, Dialog->height());
}

namespace {

std::function<QString(const QString&, const QStringList&, int)>& UnreadableNote()
{
  static std::function<QString(const QString&, const QStringList&, int)> Note;
  return Note;
}

// The patterns of a name filter "Text (*.lzq *.LZQ)"; none for all files.
QStringList FilterPatterns(const QString& Filter)
{
  const qsizetype open = Filter.lastIndexOf(QLatin1Char('('));
  const qsizetype close = Filter.lastIndexOf(QLatin1Char(')'));
  if (open < 0 || close < open)
    return {};
  return Filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The line under the list; it looks again whenever the folder or the type
// changes and when the dialog is shown. One change reaches it by two
// signals (the dialog's and its model's): the folder is read once for it.
class TUnreadableNamesLine : public QObject
{
public:
  explicit TUnreadableNamesLine(QFileDialog* Dialog) : QObject(Dialog), FDialog(Dialog)
  {
    FLabel = new QLabel(Dialog);
    FLabel->setObjectName(QStringLiteral("UnreadableNames"));
    FLabel->setWordWrap(true);
    FLabel->setTextFormat(Qt::PlainText);
    FLabel->hide();
    if (auto* grid = qobject_cast<QGridLayout*>(Dialog->layout()))
      grid->addWidget(FLabel, grid->rowCount(), 0, 1, grid->columnCount());
    // However the folder changes (a click, a typed path, the program).
    connect(Dialog, &QFileDialog::directoryEntered, this, [this] { Update(); });
    if (auto* model = Dialog->findChild<QFileSystemModel*>())
      connect(model, &QFileSystemModel::rootPathChanged, this, [this] { Update(); });
    connect(Dialog, &QFileDialog::filterSelected, this, [this] { Update(); });
    if (auto* types = Dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
      connect(types, &QComboBox::currentIndexChanged, this, [this] { Update(); });
    Dialog->installEventFilter(this);
  }

  bool eventFilter(QObject* Watched, QEvent* Event) override
  {
    if (Watched == FDialog && Event->type() == QEvent::Show)
      Update(true);
    return false;
  }

  // Again reads the folder only for another folder or type, unless asked.
  void Update(bool Again = false)
  {
    const QString folder = FDialog->directory().absolutePath();
    const QString filter = FDialog->selectedNameFilter();
    if (!Again && FRead && folder == FFolder && filter == FFilter)
      return;
    FRead = true;
    FFolder = folder;
    FFilter = filter;
    const QStringList patterns = FilterPatterns(filter);
    constexpr int Listed = 3;
    QStringList names;
    int count = 0;
    // Bounded: a folder of many such names is named by its first ones.
    for (const UnreadableName& n : UnreadableNames(folder, 1000))
      if (n.Folder || patterns.isEmpty() || QDir::match(patterns, n.Shown)) {
        if (names.size() < Listed)
          names << n.Shown;
        ++count;
      }
    const QString text = count > 0 && UnreadableNote() ? UnreadableNote()(folder, names, count) : QString();
    FLabel->setText(text);
    FLabel->setVisible(!text.isEmpty());
  }

private:
  QFileDialog* FDialog;
  QLabel* FLabel;
  // What the line was last made for.
  bool FRead = false;
  QString FFolder;
  QString FFilter;
};

} // namespace

void ShowUnreadableNames(QFileDialog* Dialog)
{
  if (Dialog && !Dialog->findChild<QLabel*>(QStringLiteral("UnreadableNames")))
    new TUnreadableNamesLine(Dialog);
}

void SetUnreadableNamesNote(std::function<QString(const QString&, const QStringList&, int)> Note)
{
  UnreadableNote() = std::move(Note);
}

void InstallQtServices()
{
  SetMessages(std::make_unique<QtMessageService>());
  SetCursors(std::make_unique<QtCursorService>());
  SetScreen(std::make_unique<QtScreenService>());
  SetFileDialogs(std::make_unique<QtFileDialogService>());
  SetDesktop(std::make_unique<QtDesktopService>());
  QtPrinterDevice::SetPageSetupDialog([](QPrinter& Printer) {
    QPageSetupDialog Dialog(&Printer, QApplication::activeWindow());
    return Dialog.exec() == QDialog::Accepted;
  });
  // The desktop's printers are asked for when first needed.
  SetApplicationPrinterMaker([] { return std::make_unique<QtPrinterDevice>(true); });
}

} // namespace platform
