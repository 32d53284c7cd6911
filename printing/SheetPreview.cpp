#include "printing/SheetPreview.h"

#include "core/FillData.h"
#include "core/ScaleCanvas.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "platform/CanvasPicture.h"
#include "platform/CanvasRegion.h"
#include "platform/Services.h"
#include "printing/PositionPattern.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>

TSheetPreviewGenerator::TSheetPreviewGenerator(const TEtikett& Sheet, std::vector<TEinzelEtikett*> Designs)
  : TPreviewPageMaker(Sheet), FDesigns(std::move(Designs))
{
  std::erase(FDesigns, nullptr);
}

TSheetPreviewGenerator::~TSheetPreviewGenerator() = default;

bool TSheetPreviewGenerator::Stopped() const { return FFailed || (StopRequested && StopRequested()); }

void TSheetPreviewGenerator::Status()
{
  if (OnStatus)
    OnStatus(QString::number(FPageNo));
}

bool TSheetPreviewGenerator::NextLabel(TPreviewPageFiles& Pages, int LastSheet)
{
  bool Wrapped = false;
  FPosition = NextMaskPosition(FPosition, FSheetNo, FSheet->Positions(), Answers.Pattern, Wrapped);
  if (!Wrapped)
    return true;
  ++FSheetNo;
  if (FSheetNo > LastSheet)
    return false;
  FinishPage(Pages);
  // The progress window's button and close requests arrive here.
  QCoreApplication::processEvents();
  if (Stopped())
    return false;
  ++FPageNo;
  Status();
  StartPage(true);
  return true;
}

void TSheetPreviewGenerator::DrawLabel(int Index)
{
  TEtikett& E = *FSheet;
  const int Columns = std::max(1, E.AnzahlX);
  const int c = (FPosition - 1) % Columns;
  const int r = (FPosition - 1) / Columns;
  FOriginX = (double(E.Breite) + E.AbstandX) * c + E.RandLinks;
  FOriginY = (double(E.Hoehe) + E.AbstandY) * r + E.RandOben;
  ApplyOrigin();
  platform::Canvas& C = *FCanvas->Canvas;
  C.GetPen().Width = 1;
  E.DrawEtikett(*FCanvas, false, LabelTurn::Upright);

  // The figures may reach into the gaps up to the neighbours' edges, and
  // half the margin at the sheet's edges.
  const TLabelClip K = LabelClip(E, c, r, 1);
  const platform::Region Clip =
    platform::Region::CreateRectRgn(FCanvas->XToDevice(K.Left), FCanvas->YToDevice(K.Top),
                                    FCanvas->XToDevice(K.Right), FCanvas->YToDevice(K.Bottom));
  C.SelectClipRgn(&Clip);
  const double LabelY = FOriginY;
  if (E.Quer) {
    // Figures of a landscape sheet turn about the label's corner.
    FOriginY += E.Hoehe;
    ApplyOrigin();
  }
  try {
    FDesigns[size_t(Index)]->PrintAll(*FCanvas);
  } catch (...) {
    C.SelectClipRgn(nullptr);
    throw;
  }
  C.SelectClipRgn(nullptr);
  // The stock lines go on top, where the label itself lies.
  FOriginY = LabelY;
  ApplyOrigin();
  C.GetPen().Width = 1;
  E.DrawWasserzeichen(*FCanvas, LabelTurn::Upright);
}

void TSheetPreviewGenerator::RunFillMode(TPreviewPageFiles& Pages)
{
  const int D = int(FDesigns.size());
  const int n = FSheet->Positions();
  FSheetNo = 1;
  FPosition = 0;
  const TSheetPrintAnswers& A = Answers;
  if (A.CountIsSheets && A.KeepTogether) {
    // The sheets' free positions shared out, each design's labels one
    // after the other.
    const long long Free = std::max(0, n) - UsedPositions(A.Pattern, n);
    const long long Each = (Free + (A.SheetCount - 1LL) * n) / D;
    for (int d = 0; d < D; ++d)
      for (long long k = 0; k < Each; ++k) {
        if (!NextLabel(Pages, INT_MAX))
          return;
        DrawLabel(d);
        if (Stopped())
          return;
      }
  } else if (A.CountIsSheets) {
    // The sheets filled position by position, the designs in turn.
    if (!NextLabel(Pages, A.SheetCount))
      return;
    for (int d = 0; FSheetNo <= A.SheetCount; d = (d + 1) % D) {
      DrawLabel(d);
      if (Stopped() || !NextLabel(Pages, A.SheetCount))
        return;
    }
  } else if (A.KeepTogether) {
    // So many labels of each design, one design after the other.
    for (int d = 0; d < D; ++d)
      for (int k = 0; k < A.LabelCount; ++k) {
        if (!NextLabel(Pages, INT_MAX))
          return;
        DrawLabel(d);
        if (Stopped())
          return;
      }
  } else {
    // So many labels of each design, the designs in turn.
    const long long All = (long long)D * A.LabelCount;
    for (long long j = 0; j < All; ++j) {
      if (!NextLabel(Pages, INT_MAX))
        return;
      DrawLabel(int(j % D));
      if (Stopped())
        return;
    }
  }
}

void TSheetPreviewGenerator::Run(TPreviewPageFiles& Pages)
{
  FPageNo = 1;
  FFailed = false;
  // Every fill mode shares the labels out among the designs.
  if (FDesigns.empty())
    return;

  // However the run ends: the fills as they were, the hooks closed.
  struct Restore
  {
    TSheetPreviewGenerator* G;
    bool Scanlines;
    size_t Started = 0;
    ~Restore()
    {
      UseScanlines = Scanlines;
      G->FCanvas.reset();
      G->FPage.reset();
      // A failing end hook must not end the program on the way out; the
      // pages are made by then.
      for (size_t i = 0; i < Started; ++i)
        try {
          G->FDesigns[i]->EndPrintJob(true);
        } catch (...) {
        }
      G->FGenerating = false;
    }
  } Guard{this, UseScanlines};
  UseScanlines = true;

  for (TEinzelEtikett* Design : FDesigns) {
    Design->StartPrintJob(true);
    ++Guard.Started;
  }
  StartPage(true);
  Status();
  FGenerating = true;
  RunFillMode(Pages);
  FinishPage(Pages);
}
