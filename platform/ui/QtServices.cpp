#include "platform/ui/QtServices.h"

#include "platform/print/QtPrinter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListView>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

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

  QMessageBox box(IconOf(Type), caption, Text, QMessageBox::NoButton, QApplication::activeWindow());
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
  for (int b : {mbCancel, mbNo, mbAbort, mbIgnore, mbOK})
    if (Buttons & b)
      return b;
  return mbCancel;
}

void QtMessageService::Beep() { QApplication::beep(); }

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

bool RunFileDialog(FileDialogOptions& O, QFileDialog::AcceptMode Mode)
{
  QFileDialog dialog(QApplication::activeWindow(), O.Title, O.Folder);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(Mode);
  if (Mode == QFileDialog::AcceptOpen)
    dialog.setFileMode(O.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  else
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !O.OverwritePrompt);
  const QStringList filters = FileDialogNameFilters(O.Filter);
  if (!filters.isEmpty())
    dialog.setNameFilters(filters);
  if (!O.DefaultExt.isEmpty())
    dialog.setDefaultSuffix(O.DefaultExt);
  if (!O.FileName.isEmpty())
    dialog.selectFile(O.FileName);
  FitFileDialogSidebar(&dialog);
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

void FitFileDialogSidebar(QFileDialog* Dialog)
{
  auto* places = Dialog ? Dialog->findChild<QListView*>(QStringLiteral("sidebar")) : nullptr;
  if (!places || !places->model())
    return;
  const int rows = places->sizeHintForColumn(0);
  if (rows > 0)
    places->setMinimumWidth(rows + 2 * places->frameWidth() + 2 * places->spacing());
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
