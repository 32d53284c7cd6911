#pragma once

// A document of many figures in the label edition's own window: opened
// (open_MiB, open_s), its label drawn at 400 per cent in a 1280 x 1024 work
// area (draw_MiB, draw_s) and printed to PDF through the print command
// (print_MiB, print_s, pdf_MB), each with the growth of the resident set's
// peak; peak_MiB is the peak of the three against the resident set before
// the document was opened. A document the program refuses shows opened 0
// and the reason as the case's label; a print that ended with a message
// shows printed 0 and the message. With QUIRA_BENCH_PREVIEW=N, the serial
// print's preview of N records follows (preview_MiB, preview_s, the page
// files' preview_MB and the pages previewed; a preview that ended with
// its reason shows its message).

#include "BenchMain.h"
#include "PrintToPdf.h"

#include "tests/common/PeakMemory.h"

#include "core/DefaultTexts.h"
#include "core/Localizer.h"
#include "core/RegIniFile.h"
#include "core/ui/LocalizerForm.h"
#include "editor/ui/Child.h"
#include "editor/ui/MMWindow.h"
#include "editor/ui/Master.h"
#include "platform/CanvasPrinter.h"
#include "platform/Services.h"
#include "platform/print/QtPrinter.h"
#include "platform/ui/QtServices.h"
#include "printing/DataSet.h"
#include "printing/SerialPreview.h"
#include "printing/ui/PrintDialogsUi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace bench {

inline TEditionSettings LabelEdition()
{
  TEditionSettings s;
  s.Caption = QStringLiteral("QUIRA Label");
  s.DocumentExtension = QStringLiteral("lzq");
  s.ProductRootKey = QStringLiteral("Software\\QUIRA\\QUIRALabel");
  return s;
}

// The program's own progress window, its last text noted.
class TNotedProgress : public platform::CursorService
{
public:
  void PushWaitCursor() override { FInner.PushWaitCursor(); }
  void PopWaitCursor() override { FInner.PopWaitCursor(); }
  void ShowProgress(const QString& Text, qint64 Done, qint64 Total) override
  {
    Last = Text;
    FInner.ShowProgress(Text, Done, Total);
  }
  bool ShowStoppableProgress(const QString& Text, qint64 Done, qint64 Total) override
  {
    Last = Text;
    return FInner.ShowStoppableProgress(Text, Done, Total);
  }
  void EndProgress() override { FInner.EndProgress(); }
  QString Last;

private:
  platform::QtCursorService FInner;
};

// The last message the program showed, and no box.
class TNotedMessages : public platform::MessageService
{
public:
  int MessageBox(const QString& Text, const QString&, platform::MsgType, int Buttons) override
  {
    Last = Text;
    return Buttons & platform::mbYes ? platform::mbYes : platform::mbOK;
  }
  void Beep() override {}
  QString Last;
};

// The label edition's main window with the PDF printer writing Pdf, for
// as long as it lives.
class TLabelEditionWindow
{
public:
  explicit TLabelEditionWindow(const QString& Pdf) : FPdf(Pdf)
  {
    TMasterSetup Setup;
    Setup.Edition = LabelEdition();
    SetProductRootKey(Setup.Edition.ProductRootKey);
    ResetLocalizer();
    InstallWidgetTextAccess(Localizer());
    InstallPrintDialogs();
    platform::SetApplicationPrinter(std::make_unique<platform::QtPrinterDevice>(false));
    platform::SetFileDialogs(std::make_unique<BenchPdfFileAnswer>(Pdf));
    auto M = std::make_unique<TNotedMessages>();
    Said = M.get();
    platform::SetMessages(std::move(M));
    auto P = std::make_unique<TNotedProgress>();
    Stepped = P.get();
    platform::SetCursors(std::move(P));
    ClickOkOnBenchDialogs(FClicker);
    FMaster = std::make_unique<TMaster>(Setup);
    FMaster->resize(1500, 1400);
    FMaster->show();
    QCoreApplication::processEvents();
  }
  ~TLabelEditionWindow()
  {
    FMaster.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::SetFileDialogs(nullptr);
    platform::SetApplicationPrinter(nullptr);
    platform::SetMessages(nullptr);
    platform::SetCursors(nullptr);
  }
  TLabelEditionWindow(const TLabelEditionWindow&) = delete;
  TLabelEditionWindow& operator=(const TLabelEditionWindow&) = delete;

  // One open, draw and print of the document at Path, measured into
  // State's counters.
  void Measure(benchmark::State& State, const QString& Path)
  {
    // A PDF of an earlier run is not this run's.
    QFile::remove(FPdf);
    double OpenMiB = 0, DrawMiB = 0, PrintMiB = 0, PeakMiB = 0, OpenS = 0, DrawS = 0, PrintS = 0;
    double PreviewMiB = 0, PreviewS = 0, PreviewMB = 0, Previewed = 0;
    const int PreviewRecords = qEnvironmentVariableIntValue("QUIRA_BENCH_PREVIEW");
    QString Label;
    bool Opened = false, Printed = false;
    for (auto _ : State) {
      QElapsedTimer Clock;
      peak_memory::TPeakGrowth Whole;
      peak_memory::TPeakGrowth Stage;
      Said->Last.clear();
      Clock.start();
      TChild* C = FMaster->OpenDocument(Path);
      QCoreApplication::processEvents();
      OpenS = Clock.nsecsElapsed() / 1e9;
      OpenMiB = Stage.MiB();
      Opened = C != nullptr;
      if (!Opened) {
        State.SetLabel((Said->Last.simplified().left(400) + QStringLiteral(" | progress: ") + Stepped->Last)
                         .toStdString());
        PeakMiB = Whole.MiB();
        continue;
      }
      auto* Sub = qobject_cast<QMdiSubWindow*>(C->parentWidget());
      Sub->showNormal();
      const QSize Extra = Sub->size() - C->MMWin->viewport()->size();
      Sub->resize(QSize(1280, 1024) + Extra);
      QCoreApplication::processEvents();
      {
        peak_memory::TPeakGrowth Draw;
        Clock.restart();
        C->SetZoom(4.0);
        const QPixmap Shot = C->MMWin->viewport()->grab();
        benchmark::DoNotOptimize(Shot.cacheKey());
        DrawS = Clock.nsecsElapsed() / 1e9;
        DrawMiB = Draw.MiB();
      }
      {
        peak_memory::TPeakGrowth Print;
        Said->Last.clear();
        Clock.restart();
        C->mnuDruckenClick();
        PrintS = Clock.nsecsElapsed() / 1e9;
        PrintMiB = Print.MiB();
        Printed = QFileInfo::exists(FPdf);
        Label = Said->Last.simplified().left(400);
      }
      if (PreviewRecords > 0) {
        TDataSet Records;
        Records.Fields = {{"Nr", TFieldType::Integer, 0}};
        for (int i = 1; i <= PreviewRecords; ++i) {
          std::vector<QVariant> Row{qint64(i)};
          Records.AppendRow(Row);
        }
        TSerialPreviewGenerator Generator(C->Etikett(), *C->ActiveDesign(), Records, nullptr);
        TPreviewPageFiles Pages;
        peak_memory::TPeakGrowth Preview;
        Clock.restart();
        QString Why;
        try {
          Generator.Run(Pages);
        } catch (const std::exception& E) {
          Why = QString::fromUtf8(E.what());
        }
        PreviewS = Clock.nsecsElapsed() / 1e9;
        PreviewMiB = Preview.MiB();
        Previewed = double(Pages.Files().size());
        for (const QString& Page : Pages.Files())
          PreviewMB += double(QFileInfo(Page).size()) / 1e6;
        if (!Why.isEmpty())
          Label += QStringLiteral(" | preview: ") + Why;
      }
      PeakMiB = Whole.MiB();
      if (!Label.isEmpty())
        State.SetLabel(Label.toStdString());
      CloseBenchDocument(C);
    }
    State.counters["file_MB"] = double(QFileInfo(Path).size()) / 1e6;
    State.counters["opened"] = Opened ? 1 : 0;
    State.counters["printed"] = Printed ? 1 : 0;
    State.counters["open_MiB"] = OpenMiB;
    State.counters["open_s"] = OpenS;
    State.counters["draw_MiB"] = DrawMiB;
    State.counters["draw_s"] = DrawS;
    State.counters["print_MiB"] = PrintMiB;
    State.counters["print_s"] = PrintS;
    State.counters["pdf_MB"] = Printed ? double(QFileInfo(FPdf).size()) / 1e6 : 0;
    State.counters["peak_MiB"] = PeakMiB;
    if (PreviewRecords > 0) {
      State.counters["previewed"] = Previewed;
      State.counters["preview_MiB"] = PreviewMiB;
      State.counters["preview_s"] = PreviewS;
      State.counters["preview_MB"] = PreviewMB;
    }
  }

  TMaster& Master() { return *FMaster; }

  TNotedMessages* Said = nullptr;
  TNotedProgress* Stepped = nullptr;

private:
  QString FPdf;
  QTimer FClicker;
  std::unique_ptr<TMaster> FMaster;
};

} // namespace bench
