#include "printing/ui/PreviewProgressDlg.h"

#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/PrinterSupport.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "printing/SerialPreview.h"
#include "printing/SheetPreview.h"
#include "printing/ui/FormBuild.h"
#include "printing/ui/PrintPreviewDlg.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <qdrawutil.h>

#include <optional>

TPreviewProgressDlg::TPreviewProgressDlg(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("PreviewProgressDlg"));
  setWindowTitle(QStringLiteral("Druckvorschau"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  QFont F = font();
  AssignStatusFont(F);
  setFont(F);
  setFixedSize(380, 150);
  Label1 =
    PlaceText<QLabel>(this, "Label1",
                      "Die Vorschauseiten werden generiert. Dies kann je nach Umfang einige Zeit benötigen. "
                      "Sie können aber jederzeit das Erzeugen abbrechen und nur die bisher erzeugten Seiten "
                      "anzeigen.",
                      12, 10, 356, 64);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblSeiten = PlaceText<QLabel>(this, "lblSeiten", "", 12, 82, 356, 18);
  BtnSofort = PlaceText<QPushButton>(this, "BtnSofort", "Sofort anzeigen", 124, 112, 132, 26);
  connect(BtnSofort, &QPushButton::clicked, this, [this] { RunCommand([&] { BtnSofortClick(); }); });
  Loaded();
  if (const QScreen* S = QGuiApplication::primaryScreen())
    move(S->availableGeometry().center() - rect().center());
}

TPreviewProgressDlg::~TPreviewProgressDlg() = default;

bool TPreviewProgressDlg::Run(TCallback Callback)
{
  FCallback = std::move(Callback);
  Stop = false;
  FStarted = false;
  FOk = true;
  exec();
  // A window that never showed (the program is ending) made nothing.
  return FStarted && FOk;
}

void TPreviewProgressDlg::SetStatus(const QString& Text)
{
  lblSeiten->setText(Text);
  // The whole window: a part painted alone leaves the rest to what lay
  // under it while the pages are made.
  repaint();
}

void TPreviewProgressDlg::BtnSofortClick() { Stop = true; }

void TPreviewProgressDlg::showEvent(QShowEvent* Event)
{
  TLocalizerForm::showEvent(Event);
  // Once per run: showing the window again (after a switch to another
  // program) does not start another generation.
  if (FStarted)
    return;
  FStarted = true;
  // The generation holds the event loop: it starts once the whole window
  // has been painted on the screen, else the screen keeps what lay under
  // the window until the first page is done (on a slow display never).
  FPaintPending = true;
  QTimer::singleShot(StartAnywayMs, this, [this] { StartGeneration(); });
}

void TPreviewProgressDlg::paintEvent(QPaintEvent* Event)
{
  TLocalizerForm::paintEvent(Event);
  // A frame of its own: over the print dialog, in the same colour, a window
  // without the desktop's frame would read as part of the page under it.
  QPainter p(this);
  qDrawWinPanel(&p, rect(), palette(), false);
  p.end();
  // Queued: the painted window reaches the screen when this paint returns.
  if (FPaintPending)
    QTimer::singleShot(0, this, [this] { StartGeneration(); });
}

void TPreviewProgressDlg::StartGeneration()
{
  if (!FPaintPending)
    return;
  FPaintPending = false;
  Generate();
}

void TPreviewProgressDlg::Generate()
{
  FRunning = true;
  if (FCallback)
    FOk = RunCommand([this] { FCallback(*this); });
  FRunning = false;
  accept();
}

void TPreviewProgressDlg::closeEvent(QCloseEvent* Event)
{
  // The window closes when the generator has returned.
  if (FRunning) {
    Stop = true;
    Event->ignore();
    return;
  }
  TLocalizerForm::closeEvent(Event);
}

void TPreviewProgressDlg::reject()
{
  if (FRunning) {
    Stop = true;
    return;
  }
  TLocalizerForm::reject();
}

namespace {

// Pages made under the progress window, shown, and removed with their
// folder, also after an error.
template <class TGenerator>
void RunPreviewOf(QWidget* Owner, TGenerator& Generator)
{
  TPreviewPageFiles Pages;
  bool Ok = false;
  std::optional<platform::PrinterError> Refused;
  {
    TPreviewProgressDlg Progress(Owner);
    Generator.OnStatus = [&Progress](const QString& Text) { Progress.SetStatus(Text); };
    Generator.StopRequested = [&Progress] { return Progress.Stop; };
    Ok = Progress.Run([&](TPreviewProgressDlg&) {
      try {
        Generator.Run(Pages);
      } catch (const platform::PrinterError& E) {
        // A page past its room: said once the progress window is gone.
        if (!E.Refusal())
          throw;
        Refused = E;
      }
    });
    Generator.OnStatus = nullptr;
    Generator.StopRequested = nullptr;
  }
  // The pages before it would show a preview without the page asked about.
  if (Ok && Refused) {
    ShowCommandError(
      FormatLangText(QStringLiteral("IDS_PREVIEWFAILED"),
                     {PageRoomText(*Refused, Generator.PageNo(), Generator.OtherDocuments())}));
    return;
  }
  // A page that could not be written (a full temporary folder) would leave
  // the preview short without a word.
  if (Ok && Generator.Failed()) {
    ShowCommandError(
      FormatLangText(QStringLiteral("IDS_PREVIEWFAILED"),
                     {CannotWriteReason(QDir::temp().filePath(QStringLiteral("quira-preview.pic")))}));
    return;
  }
  if (Ok)
    ShowPrintPreview(Pages.Files());
}

} // namespace

void RunSerialPreview(QWidget* Owner, TSerialPreviewGenerator& Generator) { RunPreviewOf(Owner, Generator); }

void RunSheetPreview(QWidget* Owner, TSheetPreviewGenerator& Generator) { RunPreviewOf(Owner, Generator); }
