#include "printing/SerialPreview.h"

#include "core/FillData.h"
#include "core/Localizer.h"
#include "core/ScaleCanvas.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "platform/CanvasPicture.h"
#include "platform/PrintedPage.h"
#include "platform/Services.h"
#include "printing/DBValueFormatter.h"
#include "printing/DataSet.h"
#include "printing/PositionPattern.h"
#include "printing/PrintChild.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <climits>

TSerialRecords SerialRecordRange(const TSerialPrintAnswers& A, int RecordCount, int Positions)
{
  const long long n = std::max(1, Positions);
  const long long Copies = std::max(1, A.Copies);
  const long long Records = std::max(0, RecordCount);
  TSerialRecords R;
  switch (A.RecordMode) {
  case 0: R.Count = int(Records); break;
  case 1: {
    const long long From = std::max(1, A.RecordFrom);
    const long long To = std::min<long long>(Records, A.RecordTo);
    R.Start = int(std::min<long long>(From, INT_MAX));
    R.Count = int(std::max(0LL, To - From + 1));
    break;
  }
  default: {
    const long long Page = std::max(1, A.PageFrom);
    // The first record whose labels begin on that page, when every record
    // gives Copies labels.
    const long long First = (n * (Page - 1) + Copies - 1) / Copies + 1;
    R.Start = int(std::max(1LL, std::min(First, Records)));
    const long long Fit = std::max(0LL, n * (A.PageTo - Page + 1LL) - UsedPositions(A.Pattern, int(n)));
    R.Count = int(std::clamp(std::min(Fit / Copies, Records - R.Start + 1), 0LL, (long long)INT_MAX));
    break;
  }
  }
  return R;
}

QString SerialRangeRefusal(const TSerialPrintAnswers& A, int RecordCount, int Positions)
{
  if (RecordCount <= 0 || SerialRecordRange(A, RecordCount, Positions).Count > 0)
    return {};
  if (A.RecordMode == 1 && A.RecordFrom > A.RecordTo)
    return FormatLangText(QStringLiteral("IDS_SERIENDRUCKBEREICH1"), {A.RecordFrom, A.RecordTo});
  if (A.RecordMode == 1)
    return FormatLangText(QStringLiteral("IDS_SERIENDRUCKBEREICH3"), {A.RecordFrom, A.RecordTo, RecordCount});
  if (A.PageFrom > A.PageTo)
    return FormatLangText(QStringLiteral("IDS_SERIENDRUCKBEREICH1"), {A.PageFrom, A.PageTo});
  return FormatLangText(QStringLiteral("IDS_SERIENDRUCKBEREICH2"),
                        {A.PageFrom, A.PageTo, std::max(1, A.Copies)});
}

int SerialPageCount(long long Labels, int Positions, const QString& Pattern)
{
  if (Labels <= 0)
    return 1;
  const long long n = std::max(1, Positions);
  const long long Used = UsedPositions(Pattern, int(n));
  return int(std::min<long long>((Labels + Used - 1) / n + 1, INT_MAX));
}

TPreviewPageFiles::TPreviewPageFiles() : FDir(QDir::tempPath() + QStringLiteral("/quira-preview-XXXXXX")) {}

TPreviewPageFiles::~TPreviewPageFiles() = default;

QString TPreviewPageFiles::NextFileName() const
{
  return FDir.filePath(QStringLiteral("page%1.pic").arg(FFiles.size() + 1, 4, 10, QLatin1Char('0')));
}

TPreviewPageMaker::TPreviewPageMaker(const TEtikett& Sheet) : FSheet(std::make_unique<TEtikett>())
{
  FSheet->Assign(Sheet);
}

TPreviewPageMaker::~TPreviewPageMaker() = default;

void TPreviewPageMaker::ApplyOrigin()
{
  FCanvas->Reset(sdScreen);
  FCanvas->SetOriginX(float(FOriginX));
  FCanvas->SetOriginY(float(FOriginY));
}

void TPreviewPageMaker::StartPage(bool FrameWhole)
{
  FOriginX = 0;
  FOriginY = 0;
  TCustomScaler Screen;
  Screen.Reset(sdScreen);
  const int W = Screen.XToDevice(FSheet->SeitenBreite) + 1;
  const int H = Screen.YToDevice(FSheet->SeitenHoehe) + 1;
  FPage = std::make_unique<platform::PictureCanvas>(W, H, platform::Screen().PixelsPerInchX(),
                                                    platform::Screen().PixelsPerInchY());
  // The page's recording is held until it is saved: it counts against the
  // page's room as a printed page does.
  FPage->SetPrintedPage(true);
  platform::BeginPrintedPage();
  FCanvas = std::make_unique<TRegionScaleCanvas>(FPage.get());
  FCanvas->Turned = FSheet->Quer;
  ApplyOrigin();
  platform::Canvas& C = *FCanvas->Canvas;
  C.GetBrush().Style = platform::BrushStyle::Solid;
  C.GetBrush().Color = clWhite;
  C.GetPen().Style = platform::PenStyle::Solid;
  C.GetPen().Color = clBlack;
  if (FrameWhole)
    C.Rectangle(0, 0, W, H); // its last row and column included
  else
    FCanvas->Rectangle(0, 0, FSheet->SeitenBreite, FSheet->SeitenHoehe);
  FSheet->GetClipRegions(*FCanvas, FCanvas->Regions);
}

void TPreviewPageMaker::FinishPage(TPreviewPageFiles& Pages)
{
  FCanvas.reset();
  if (!FPage)
    return;
  const QString Name = Pages.NextFileName();
  if (Pages.IsValid() && FPage->Save(Name))
    Pages.Add(Name);
  else
    FFailed = true;
  FPage.reset();
}

TSerialPreviewGenerator::TSerialPreviewGenerator(const TEtikett& Sheet, TEinzelEtikett& Design,
                                                 TDataSet& Records, TPrintChild* Child)
  : TPreviewPageMaker(Sheet), FDesign(Design), FRecords(Records), FChild(Child)
{}

TSerialPreviewGenerator::~TSerialPreviewGenerator() = default;

QStringList TSerialPreviewGenerator::OtherDocuments() const
{
  return FChild ? FChild->OtherDocuments() : QStringList();
}

bool TSerialPreviewGenerator::Stopped() const
{
  return FFailed || FStopPreview || (StopRequested && StopRequested());
}

void TSerialPreviewGenerator::Status()
{
  if (OnStatus)
    OnStatus(FormatLangText(QStringLiteral("IDS_SEITEXVONX"), {FPageNo, FTotal}));
}

void TSerialPreviewGenerator::Run(TPreviewPageFiles& Pages)
{
  TEtikett& E = *FSheet;
  const int n = std::max(1, E.Positions());
  const int Columns = std::max(1, E.AnzahlX);
  const int Copies = std::max(1, Answers.Copies);
  const TSerialRecords Range = SerialRecordRange(Answers, FRecords.RecordCount(), n);
  FTotal = SerialPageCount((long long)Range.Count * Copies, n, Answers.Pattern);
  FPageNo = 1;
  FFailed = false;
  FStopPreview = false;

  // However the run ends: the fills as they were, the hooks closed, the
  // records back at the start.
  const bool SavedScanlines = UseScanlines;
  struct Restore
  {
    TSerialPreviewGenerator* G;
    bool Scanlines;
    bool Started = false;
    ~Restore()
    {
      UseScanlines = Scanlines;
      G->FCanvas.reset();
      G->FPage.reset();
      // A failing end hook must not end the program on the way out.
      if (Started)
        try {
          G->FDesign.EndPrintJob(true);
        } catch (...) {
        }
      G->FRecords.First();
      G->FGenerating = false;
    }
  } Guard{this, SavedScanlines};
  UseScanlines = true;

  if (Answers.RecordMode == 0)
    FRecords.First();
  else
    FRecords.SetRecNo(Range.Start);
  FDesign.StartPrintJob(true);
  Guard.Started = true;
  StartPage(false);
  Status();
  FGenerating = true;

  int Position = 0;
  int SheetNo = 1;
  TDBRecordValues Values;
  for (int k = 0; k < Range.Count && !FRecords.Eof(); ++k) {
    FRecords.CurrentValues(Values);
    FDesign.MergeRecord(Values);
    FDesign.BeforePrintLabel(true);
    bool Ended = false;
    for (int c = 0; c < Copies; ++c) {
      bool Wrapped = false;
      Position = NextMaskPosition(Position, SheetNo, n, Answers.Pattern, Wrapped);
      if (Wrapped) {
        ++SheetNo;
        FinishPage(Pages);
        // The progress window's button and close requests arrive here.
        QCoreApplication::processEvents();
        if (Stopped()) {
          Ended = true;
          break;
        }
        ++FPageNo;
        Status();
        StartPage(false);
      }
      FOriginX = (double(E.Breite) + E.AbstandX) * ((Position - 1) % Columns) + E.RandLinks;
      FOriginY = (double(E.Hoehe) + E.AbstandY) * ((Position - 1) / Columns) + E.RandOben;
      ApplyOrigin();
      FCanvas->Canvas->GetPen().Width = 1;
      E.DrawEtikett(*FCanvas, false, LabelTurn::Upright);
      if (E.Quer) {
        FOriginY += E.Hoehe;
        ApplyOrigin();
      }
      if (FChild)
        FChild->SetDataPrinting(true);
      try {
        FDesign.PrintAll(*FCanvas);
      } catch (...) {
        if (FChild)
          FChild->SetDataPrinting(false);
        throw;
      }
      if (FChild)
        FChild->SetDataPrinting(false);
    }
    FDesign.AfterPrintLabel(true);
    if (Ended || Stopped())
      break;
    FRecords.Next();
  }
  FinishPage(Pages);
}
