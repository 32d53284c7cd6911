#pragma once

// A label printer without any window: a document of designs on a sheet, the
// print dialogs' answers prepared by the test, and the fake printer.

#include "common/FakePrinter.h"
#include "common/FakeServices.h"
#include "core/LocalizerEnv.h"
#include "document/FakeDocumentContext.h"

#include "core/Debug.h"
#include "core/Exception.h"
#include "core/PrinterSupport.h"
#include "core/RegIniFile.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/FieldText.h"
#include "document/Rechteck.h"
#include "document/Text.h"
#include "printing/DataSet.h"
#include "printing/EtikettPrinter.h"
#include "printing/MemMapDIBSection.h"
#include "printing/PrintAnswers.h"
#include "printing/PrintChild.h"

#include <gtest/gtest.h>

#include <QList>
#include <QLocale>
#include <QRect>

#include <algorithm>
#include <climits>

#include <functional>
#include <memory>
#include <vector>

// The document window as the label printer sees it.
class FakePrintChild : public TPrintChild
{
public:
  TEtikett Sheet;
  std::vector<std::unique_ptr<TEinzelEtikett>> Designs;
  QStringList Captions;
  int Active = 0;
  bool ClipRing = false;
  // "off" and "on" of the main window, in order.
  QStringList MainWindow;
  // The open data set (none unless the test sets it) and how often data
  // printing was switched on and off.
  TDataSet* Records = nullptr;
  int DataPrintingOn = 0;
  int DataPrintingOff = 0;
  bool DataPrinting = false;

  TEinzelEtikett* AddDesign(TDocumentContext* Ctx, const QString& Caption)
  {
    Designs.push_back(std::make_unique<TEinzelEtikett>(Ctx));
    Captions << Caption;
    return Designs.back().get();
  }
  // Sheet geometry; the labels of A4 unless said.
  void SetSheet(int Columns, int Rows, float Breite, float Hoehe, float RandLinks, float RandOben,
                float AbstandX, float AbstandY, float SeitenBreite = 210, float SeitenHoehe = 297)
  {
    Sheet.AnzahlX = Columns;
    Sheet.AnzahlY = Rows;
    Sheet.Breite = Breite;
    Sheet.Hoehe = Hoehe;
    Sheet.RandLinks = RandLinks;
    Sheet.RandOben = RandOben;
    Sheet.AbstandX = AbstandX;
    Sheet.AbstandY = AbstandY;
    Sheet.SeitenBreite = SeitenBreite;
    Sheet.SeitenHoehe = SeitenHoehe;
  }

  TEtikett& GetEtikett() override { return Sheet; }
  int DesignCount() override { return int(Designs.size()); }
  QString DesignCaption(int I) override { return Captions.value(I); }
  TEinzelEtikett* Design(int I) override { return Designs[size_t(I)].get(); }
  int ActiveTabIndex() override { return Active; }
  bool ClipRingChecked() override { return ClipRing; }
  void EnableMainWindow(bool On) override { MainWindow << (On ? "on" : "off"); }
  TDataSet* DataSet() override { return Records; }
  void SetDataPrinting(bool On) override
  {
    ++(On ? DataPrintingOn : DataPrintingOff);
    DataPrinting = On;
  }
};

// The print dialogs: OK (or Cancel) with the prepared answers; what they
// were shown is kept.
class FakePrintAnswers : public TPrintAnswers
{
public:
  bool Ok = true;
  TDruckDlgAnswers Druck;
  TCILDruckDlgAnswers CIL;
  TDruckauswahlAnswers Auswahl;
  TDatasetDruckAnswers Dataset;
  std::vector<TDatasetDruckAnswers> DatasetShown;
  std::vector<TDruckDlgAnswers> DruckShown;
  std::vector<TCILDruckDlgAnswers> CILShown;
  std::vector<TDruckauswahlAnswers> AuswahlShown;
  // The cancel window's texts, and a maker for a real one.
  QStringList CancelTexts;
  std::function<std::unique_ptr<TPrintCancelWindow>()> MakeCancelWindow;

  bool ExecuteDruckDlg(TDruckDlgAnswers& A) override
  {
    DruckShown.push_back(A);
    if (Ok) {
      A.Range = Druck.Range;
      A.From = Druck.From;
      A.To = Druck.To;
      A.Copies = Druck.Copies;
    }
    return Ok;
  }
  bool ExecuteCILDruckDlg(TCILDruckDlgAnswers& A) override
  {
    CILShown.push_back(A);
    if (Ok) {
      A.PrintStyle = CIL.PrintStyle;
      A.Range = CIL.Range;
      A.Copies = CIL.Copies;
    }
    return Ok;
  }
  bool ExecuteDruckauswahl(TDruckauswahlAnswers& A) override
  {
    AuswahlShown.push_back(A);
    if (Ok) {
      if (!Auswahl.Selected.empty())
        A.Selected = Auswahl.Selected;
      A.CountIsSheets = Auswahl.CountIsSheets;
      A.LabelCount = Auswahl.LabelCount;
      A.SheetCount = Auswahl.SheetCount;
      A.Pattern = Auswahl.Pattern;
      A.KeepTogether = Auswahl.KeepTogether;
    }
    return Ok;
  }
  bool ExecuteDatasetDruckDlg(TDatasetDruckAnswers& A) override
  {
    DatasetShown.push_back(A);
    if (Ok) {
      A.Design = Dataset.Design;
      A.Serial = Dataset.Serial;
    }
    return Ok;
  }
  std::unique_ptr<TPrintCancelWindow> CreateCancelWindow() override
  {
    if (MakeCancelWindow)
      return MakeCancelWindow();
    struct Window : TPrintCancelWindow
    {
      QStringList* Texts;
      void SetText(const QString& T) override { *Texts << T; }
    };
    auto W = std::make_unique<Window>();
    W->Texts = &CancelTexts;
    return W;
  }
};

// A rectangle that writes down the print hooks and its paints; it can be
// told to fail in one of them.
class HookFigure : public TRechteck
{
public:
  HookFigure(TDocumentContext* Ctx, QStringList* Log, const QString& Name)
    : TRechteck(Ctx), FLog(Log), FName(Name)
  {
    SetCenterX(5);
    SetCenterY(5);
    SetWidth(4);
    SetHeight(4);
  }
  QString ThrowIn;

  void StartPrintJob() override { Note("Start"); }
  void EndPrintJob(bool Preview) override { Note(Preview ? "EndPreview" : "End"); }
  void BeforePrintLabel() override { Note("Before"); }
  void AfterPrintLabel() override { Note("After"); }
  void PaintTo(TScaleCanvas& Canvas) override
  {
    if (InPrintClipRing(Canvas))
      Note("Paint");
    TRechteck::PaintTo(Canvas);
  }

private:
  void Note(const char* What)
  {
    *FLog << FName + ":" + What;
    if (ThrowIn == QLatin1String(What))
      throw Exception(QStringLiteral("Der Zähler %1 ist kaputt").arg(FName));
  }
  QStringList* FLog;
  QString FName;
};

// The bounds, in printer pixels, of every polygon page N of the fake
// printer's last job was sent (a filled rectangle figure prints as one).
inline QList<QRect> PrintedPolygons(const FakePrinterDevice& P, int N = 1)
{
  QList<QRect> Out;
  for (const QString& L : P.PageLines(N)) {
    if (L.section('(', 0, 0) != QLatin1String("Polygon"))
      continue;
    QList<int> A;
    for (const QString& V : L.section('(', 1).chopped(1).split(',', Qt::SkipEmptyParts))
      A << V.toInt();
    int X0 = INT_MAX, Y0 = INT_MAX, X1 = INT_MIN, Y1 = INT_MIN;
    for (int i = 0; i + 1 < A.size(); i += 2) {
      X0 = std::min(X0, A[i]);
      X1 = std::max(X1, A[i]);
      Y0 = std::min(Y0, A[i + 1]);
      Y1 = std::max(Y1, A[i + 1]);
    }
    if (X0 <= X1)
      Out << QRect(QPoint(X0, Y0), QPoint(X1, Y1));
  }
  return Out;
}

// The one shape of page 1 of the last job starts at (LeftMM, TopMM) on the page.
inline void ExpectOnePrintedShapeAt(const FakePrinterList& Printer, double LeftMM, double TopMM)
{
  const QList<QRect> Shapes = PrintedPolygons(*Printer.Device);
  ASSERT_EQ(Shapes.size(), 1) << Printer->PageLines(1).join('\n').toStdString();
  const double MM = 25.4 / Printer->DpiX;
  EXPECT_NEAR(Shapes[0].left() * MM, LeftMM, 0.1);
  EXPECT_NEAR(Shapes[0].top() * MM, TopMM, 0.1);
}

class PrintJobTest : public ::testing::Test
{
protected:
  PrintJobTest()
  {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto A = std::make_unique<FakePrintAnswers>();
    Answers = A.get();
    SetPrintAnswers(std::move(A));
  }
  ~PrintJobTest() override
  {
    SetPrintAnswers(nullptr);
    FreePrinterSupport();
    FreeMemMapDIB();
  }

  // Runs one print command; Labels gets what was printed where.
  void Print(const std::function<void(TEtikettPrinter&)>& Prepare = {})
  {
    TEtikettPrinter Job(&Child);
    Job.OnLabelPrinted = [this](const TPrintedLabel& L) {
      Labels.push_back(L);
      if (OnLabel)
        OnLabel(L);
    };
    if (Prepare)
      Prepare(Job);
    Job.Print();
  }

  // "sheet/position/design" of every label.
  QStringList Places() const
  {
    QStringList L;
    for (const TPrintedLabel& P : Labels)
      L << QStringLiteral("%1/%2/%3").arg(P.Sheet).arg(P.Position).arg(P.Design);
    return L;
  }
  QStringList Counters() const
  {
    QStringList L;
    for (const TPrintedLabel& P : Labels)
      L << P.LfdNr + "/" + P.GesNr;
    return L;
  }

  TLocalizerEnv Env;
  FakePrinterList Printer;
  FakeDocumentContext Ctx;
  FakePrintChild Child;
  FakePrintAnswers* Answers;
  std::vector<TPrintedLabel> Labels;
  std::function<void(const TPrintedLabel&)> OnLabel;
};
