/*
 * Builds a Qt-drawn open dialog with a fixed-width pane at its right: a framed canvas above a bar
 * holding the preview check box. Every selection, picked in the list or typed, goes through
 * SelectionChanged, which records it and, for a readable file, restarts a 250 ms single-shot
 * timer. Only when the timer fires does PreviewTimerTimer make a white image the size of the
 * canvas and let OnPreview draw into it. The canvas's paint hook then shows that image. FLastFile
 * holds the file last handled, and the sentinel NoFile forces the next selection to count as new.
 * ExecuteOpenPictureDialog fills the dialog from the request options and writes the chosen file
 * and the check box state back.
 */
#include "editor/ui/VXOpenPictureDialog.h"

#include "core/Localizer.h"
#include "core/ui/CommandWrapper.h"
#include "platform/Services.h"
#include "platform/ui/QtServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// No real selection is ever named so.
const QString NoFile = QStringLiteral("---.doc");

// The pane beside the standard controls.
constexpr int PanelWidth = 186;
// Height of the bar under the canvas; the check box fills this height.
constexpr int BarHeight = 30;

} // namespace

void TCanvasPanel::paintEvent(QPaintEvent* Event)
{
  // Without a hook the panel paints as a plain frame.
  if (!OnPaint) {
    QFrame::paintEvent(Event);
    return;
  }
  // The hook paints first so that the frame, painted next, stays on top of the picture.
  RunCommand([&] { OnPaint(this); });
  QFrame::paintEvent(Event); // the frame over the picture
}

TVXOpenPictureDialog::TVXOpenPictureDialog(QWidget* Parent) : FittedFileDialog(Parent)
{
  // Only the Qt-drawn dialog has a grid layout and a "fileNameEdit" child that the constructor can
  // extend.
  setOption(QFileDialog::DontUseNativeDialog);
  setSizeGripEnabled(false);
  platform::UseProgramFileTypeNames(this);
  // No real name equals the sentinel, so the first selection is always treated as new.
  FLastFile = NoFile;

  FPanel1 = new QFrame(this);
  FPanel1->setObjectName(QStringLiteral("Panel1"));
  FPanel1->setFrameShape(QFrame::NoFrame);
  FPanel1->setFixedWidth(PanelWidth);
  auto* Box = new QVBoxLayout(FPanel1);
  Box->setContentsMargins(6, 6, 6, 6);
  Box->setSpacing(0);

  FCliPanel = new TCanvasPanel(FPanel1);
  FCliPanel->setObjectName(QStringLiteral("CliPanel"));
  FCliPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FCliPanel->setLineWidth(1);
  // PaintPreview fills the whole contents rectangle, so Qt need not clear it first.
  FCliPanel->setAttribute(Qt::WA_OpaquePaintEvent);
  FCliPanel->OnPaint = [this](TCanvasPanel*) { PaintPreview(); };
  Box->addWidget(FCliPanel, 1);

  FBottomBar = new QWidget(FPanel1);
  FBottomBar->setObjectName(QStringLiteral("Panel2"));
  FBottomBar->setFixedHeight(BarHeight);
  Box->addWidget(FBottomBar);

  FCheckBox = new QCheckBox(FBottomBar);
  FCheckBox->setObjectName(QStringLiteral("CheckBox1"));
  FCheckBox->setText(GetLangText(QStringLiteral("IDS_OPVorschau")));
  // Starts 6 px in and is 18 px narrower than the pane: 186 - 18 = 168 px wide.
  FCheckBox->setGeometry(6, 0, PanelWidth - 12 - 6, BarHeight);
  connect(FCheckBox, &QCheckBox::clicked, this, [this] { RunCommand([&] { CheckBoxClick(); }); });

  FTimer = new QTimer(this);
  FTimer->setObjectName(QStringLiteral("Timer1"));
  // Each selection restarts the timer, so a file is drawn only after the selection has stayed on
  // it for 250 ms.
  FTimer->setSingleShot(true);
  FTimer->setInterval(250);
  connect(FTimer, &QTimer::timeout, this, [this] { RunCommand([&] { PreviewTimerTimer(); }); });

  // Right of the standard controls, over all their rows.
  if (auto* Grid = qobject_cast<QGridLayout*>(layout()))
    Grid->addWidget(FPanel1, 0, Grid->columnCount(), Grid->rowCount(), 1);
  // Under them all: what the list cannot show.
  platform::ShowUnreadableNames(this);

  connect(this, &QFileDialog::currentChanged, this,
          [this](const QString& Path) { RunCommand([&] { SelectionChanged(Path); }); });
  // A typed name is a selection too.
  if (auto* Edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
    connect(Edit, &QLineEdit::textEdited, this, [this](const QString& Text) {
      RunCommand([&] {
        // An empty name is ignored. A relative name is resolved against the folder shown, so
        // "a.png" in /pics becomes /pics/a.png.
        if (!Text.isEmpty())
          SelectionChanged(QFileInfo(Text).isAbsolute() ? Text : directory().filePath(Text));
      });
    });

  // FCurrent is still empty here, so this only clears the picture.
  SetPreview(true);
}

TVXOpenPictureDialog::~TVXOpenPictureDialog() = default;

void TVXOpenPictureDialog::ClearPreview()
{
  // Created on first use. expandedTo keeps the image at least 1 x 1 while the canvas is not yet
  // laid out.
  if (FBitmap.isNull())
    FBitmap = QImage(FCliPanel->contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  FBitmap.fill(Qt::white);
  FCliPanel->update();
}

void TVXOpenPictureDialog::SetPreview(bool Value)
{
  FCheckBox->setChecked(Value);
  CheckBoxClick();
}

bool TVXOpenPictureDialog::GetPreview() const { return FCheckBox->isChecked(); }

void TVXOpenPictureDialog::showEvent(QShowEvent* Event)
{
  // The caption is read again on every show, so it follows a language switch.
  FCheckBox->setText(GetLangText(QStringLiteral("IDS_OPVorschau")));
  // The columns and the path fitted beside the pane, before the dialog is
  // placed.
  FittedFileDialog::showEvent(Event);
  // The image is made again once the base class has shown the dialog, so it matches the canvas's
  // final size.
  FBitmap = QImage(FCliPanel->contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  FBitmap.fill(Qt::white);
  // The dialog keeps the size it opens with.
  setFixedSize(size());
}

void TVXOpenPictureDialog::SelectionChanged(const QString& FileName)
{
  // FCurrent is stored even for a repeated name, so that CheckBoxClick can play it again.
  FCurrent = FileName;
  // Stopped first, so that a draw still pending for the previous selection never fires.
  FTimer->stop();
  if (FileName == FLastFile)
    return;
  FLastFile = FileName;
  const QFileInfo Info(FileName);
  // Folders, missing files and half-typed names clear the picture at once and need no delay.
  if (Info.isFile() && Info.isReadable())
    FTimer->start();
  else
    ClearPreview();
}

void TVXOpenPictureDialog::PreviewTimerTimer()
{
  FTimer->stop();
  if (FCheckBox->isChecked()) {
    platform::WaitCursor Wait;
    FBitmap = QImage(FCliPanel->contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    FBitmap.fill(Qt::white);
    bool OK = true;
    if (OnPreview) {
      // What the owner cannot draw leaves the picture empty.
      try {
        // OK starts out true. Both a false result and an exception leave a fully white picture,
        // even if the handler drew part of it.
        OnPreview(this, FBitmap, OK, FLastFile);
      } catch (...) {
        OK = false;
      }
      if (!OK)
        FBitmap.fill(Qt::white);
    }
  }
  // The canvas is repainted even while the preview is off.
  FCliPanel->update();
}

void TVXOpenPictureDialog::CheckBoxClick()
{
  if (FCheckBox->isChecked()) {
    // Resetting the sentinel makes SelectionChanged accept FCurrent again, so switching the
    // preview on draws the current file.
    FLastFile = NoFile;
    SelectionChanged(FCurrent);
  } else {
    FTimer->stop();
    ClearPreview();
  }
}

void TVXOpenPictureDialog::PaintPreview()
{
  // Called only from the canvas's paintEvent hook. The white fill covers whatever the image does
  // not reach.
  QPainter P(FCliPanel);
  const QRect R = FCliPanel->contentsRect();
  P.fillRect(R, Qt::white);
  P.drawImage(R.topLeft(), FBitmap);
}

void TVXOpenPictureDialog::accept()
{
  // When platform::EnterTypedFolder returns true, the dialog stays open.
  if (!platform::EnterTypedFolder(this))
    QFileDialog::accept();
}

void TVXOpenPictureDialog::done(int Result)
{
  // Stopping the timer keeps a preview from being drawn after the dialog has closed.
  FTimer->stop();
  QFileDialog::done(Result);
}

bool ExecuteOpenPictureDialog(platform::FileDialogOptions& O)
{
  TVXOpenPictureDialog Dialog(QApplication::activeWindow());
  Dialog.setWindowTitle(O.Title);
  if (!O.Folder.isEmpty())
    Dialog.setDirectory(O.Folder);
  Dialog.setAcceptMode(QFileDialog::AcceptOpen);
  Dialog.setFileMode(O.MustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  const QStringList Filters = platform::FileDialogNameFilters(O.Filter);
  if (!Filters.isEmpty())
    Dialog.setNameFilters(Filters);
  if (!O.DefaultExt.isEmpty())
    Dialog.setDefaultSuffix(O.DefaultExt);
  if (!O.FileName.isEmpty())
    Dialog.selectFile(O.FileName);
  // This runs before OnPreview is set. That is harmless, because the timer can fire only once exec
  // runs its event loop.
  Dialog.SetPreview(O.Preview);
  // Holds O by reference, which stays valid because the dialog lives only inside this function.
  // Without O.OnPreview, OK stays true and the picture stays white.
  Dialog.OnPreview = [&O](TVXOpenPictureDialog*, QImage& Bitmap, bool& OK, const QString& FileName) {
    if (O.OnPreview)
      OK = O.OnPreview(Bitmap, FileName);
  };
  platform::FitFileDialogSidebar(&Dialog);
  // On cancel, or when nothing is selected, O is left unchanged.
  if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
    return false;
  O.FileName = Dialog.selectedFiles().constFirst();
  O.Preview = Dialog.GetPreview();
  return true;
}
