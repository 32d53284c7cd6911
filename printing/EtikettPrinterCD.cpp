// The CD-region path of the label printer: the first design once per clip
// region of the sheet, directly or as a 300-dpi raster picture per region.
#include "printing/EtikettPrinter.h"

#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/PrinterSupport.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/MMRgn.h"
#include "document/SuchTabelle.h"
#include "platform/CanvasPrinter.h"
#include "platform/Services.h"
#include "printing/MemMapDIBSection.h"
#include "printing/PrintAnswers.h"
#include "printing/PrintChild.h"

#include <algorithm>

namespace {

QString CDMsg1(int Page) { return FormatLangText(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG1"), {Page}); }

bool IsClip(const TMMRgn& R) { return (R.Flags & rfClip) != 0; }

bool OffPage(platform::Canvas& Page, const TRect& Dest)
{
  return Dest.Left > Page.GetDeviceCaps(platform::HORZRES) || Dest.Right < 0 ||
         Dest.Top > Page.GetDeviceCaps(platform::VERTRES) || Dest.Bottom < 0;
}

} // namespace

void TEtikettPrinter::PrintCDRegions()
{
  if (Designs.empty()) {
    platform::ShowError(GetLangText(QStringLiteral("IDS_ETIKETTPRINTER3")));
    return;
  }
  TCILDruckDlgAnswers A;
  A.SelectionEnabled = Designs.front().Design->GetSelectedCount() > 0;
  OfferPaper();
  if (!PrintAnswers().ExecuteCILDruckDlg(A) || !TakePaper())
    return;
  AsBitmap = A.PrintStyle == 1;
  SelectedOnly = A.Range == prSelection;
  // Each figure prints within the region its centre lies in.
  if (!AskAboutWideBarcodes({Designs.front()}, nullptr, true))
    return;
  int Count = A.Copies;
  TakeCopies(Count);
  struct ResetOnExit
  {
    TEtikettPrinter* P;
    ~ResetOnExit() { P->Designs.front().Design->SuchTabelle->ResetCounters(); }
  } Reset{this};
  RunJob(CDMsg1(1), [&] {
    SetPosition(1);
    Total = Count;
    const TMMRgnList& Regions = Etikett->Regionen;
    for (int i = 1; i <= Count && !Cancelled(); ++i) {
      if (AsBitmap) {
        PrintCDRegionsAsBitmap();
      } else {
        for (int r = 0; r < Regions.Count() && !Cancelled(); ++r) {
          const TMMRgn& G = *Regions.GetItem(r);
          if (!IsClip(G))
            continue;
          Canvas->ClearRegions();
          Canvas->Regions.push_back(G.GetRgn(*Canvas));
          Canvas->Canvas->SelectClipRgn(&Canvas->Regions.back());
          PrintRegion(G.Name, [this] { PrintDesign(0); });
        }
      }
      SetCancelText(CDMsg1(i));
      if (i < Count) {
        NewSheet();
        SetPosition(1);
      }
    }
    Canvas->ClearRegions();
  });
}

void TEtikettPrinter::PrintCDRegionsAsBitmap()
{
  TMemMapDIBSection& Dib = GetMemMapDIB();
  std::unique_ptr<TRegionScaleCanvas> Saved = std::move(Canvas);
  FPrinterCanvas = Saved.get();
  struct PutBack
  {
    TEtikettPrinter* P;
    std::unique_ptr<TRegionScaleCanvas>& Saved;
    ~PutBack()
    {
      P->Canvas = std::move(Saved);
      P->FPrinterCanvas = nullptr;
    }
  } Back{this, Saved};
  Canvas = std::make_unique<TRegionScaleCanvas>(&Dib.Canvas());
  // Field texts and placeholders need the job on this canvas too.
  Canvas->LabelPrinter = this;
  Canvas->Turned = Saved->Turned;
  Canvas->Reset(sdScreen);
  Canvas->SetZoom(float(300.0L / platform::Screen().PixelsPerInchY()));
  // Each picture holds every clip region, but each region sent is one
  // printed label: the figures' label hooks run once per region, the
  // running number counts once per region, and every region is drawn, in
  // each picture it shows up in, as its own label (its running number, the
  // numbers of its counters). A neighbour's part in a picture then matches
  // the neighbour's own picture where the two overlap.
  TEinzelEtikett& Design = *Designs.front().Design;
  CurrentDesign = &Design;
  FindSuchValue(Design.SuchTabelle.get(), QStringLiteral("lfdNr"), FRasterFirstNumber);
  const TMMRgnList& Regions = Etikett->Regionen;
  FRasterLabels.clear();
  for (int r = 0; r < Regions.Count() && !Cancelled(); ++r) {
    const TMMRgn& G = *Regions.GetItem(r);
    if (!IsClip(G))
      continue;
    TRasterLabel L{&G, {}};
    SetRasterLabelNumber(int(FRasterLabels.size()));
    PrintRegion(G.Name, [&] {
      Design.SuchTabelle->SetValue(QStringLiteral("GesNr"), QString::number(Total));
      Design.BeforePrintLabel(false);
      L.State = Design.LabelState();
      L.Ready = true;
      Design.AfterPrintLabel(false);
    });
    FRasterLabels.push_back(std::move(L));
  }
  const std::vector<QByteArray> Reached = Design.LabelState();
  const int Sent = int(FRasterLabels.size());
  // A region whose label hooks failed has been told and is not sent.
  for (const TRasterLabel& L : FRasterLabels) {
    if (Cancelled())
      break;
    if (!L.Ready)
      continue;
    const TMMRgn& G = *L.Region;
    FRegionName = G.Name;
    PrintRegion(G.Name, [&] {
      RenderRegionBitmap(G.Left - G.Bleed, G.Top - G.Bleed, G.Right + G.Bleed, G.Bottom + G.Bleed);
    });
  }
  // The figures and the running number go on from the pass's last label.
  Design.SetLabelState(Reached);
  SetRasterLabelNumber(Sent);
  FRasterLabels.clear();
}

// The running number of the pass's label N (counted from 0): the number the
// pass began with, counted on N times.
void TEtikettPrinter::SetRasterLabelNumber(int N)
{
  TSuchTabelle& Table = *Designs.front().Design->SuchTabelle;
  Table.SetValue(QStringLiteral("lfdNr"), FRasterFirstNumber);
  for (int i = 0; i < N; ++i)
    Table.Increment(QStringLiteral("lfdNr"));
}

void TEtikettPrinter::RenderRegionBitmap(float L, float T, float R, float B)
{
  TMemMapDIBSection& Dib = GetMemMapDIB();
  platform::Canvas& DibCanvas = Dib.Canvas();
  Dib.Clear();
  // One millimetre of border around the region.
  L -= 1;
  T -= 1;
  Canvas->SetOriginX(-L);
  Canvas->SetOriginY(-T);
  // Every clip region is drawn as its own printed label (PrintCDRegionsAsBitmap).
  TEinzelEtikett& Design = *Designs.front().Design;
  for (size_t Label = 0; Label < FRasterLabels.size() && !Cancelled(); ++Label) {
    const TRasterLabel& L = FRasterLabels[Label];
    const TMMRgn& G = *L.Region;
    Canvas->ClearRegions();
    Canvas->Regions.push_back(G.GetRgn(*Canvas));
    DibCanvas.SelectClipRgn(&Canvas->Regions.back());
    SetRasterLabelNumber(int(Label));
    if (L.Ready)
      Design.SetLabelState(L.State);
    PrintRegion(G.Name, [this] { PrintLabel(0, false); });
  }
  DibCanvas.SelectClipRgn(nullptr);
  Canvas->ClearRegions();
  R += 1;
  B += 1;
  TRect Src(0, 0, Canvas->MMToPixels(R - L), Canvas->MMToPixels(B - T));
  TRect Dest = FPrinterCanvas->RectToDevice(L, T, R, B);
  // What lies beyond the bitmap is not sent, and the destination shrinks
  // with it (a region wider than 169.33 mm is cut, not squeezed).
  if (Src.Right > TMemMapDIBSection::Width) {
    Dest.Right = Dest.Left + MulDiv(Dest.Width(), TMemMapDIBSection::Width, Src.Width());
    Src.Right = TMemMapDIBSection::Width;
  }
  if (Src.Bottom > TMemMapDIBSection::Height) {
    Dest.Bottom = Dest.Top + MulDiv(Dest.Height(), TMemMapDIBSection::Height, Src.Height());
    Src.Bottom = TMemMapDIBSection::Height;
  }
  if (Cancelled())
    return;
  // A region off the page is skipped; one that does not come out is told.
  if (!Dib.DrawTo(*FPrinterCanvas->Canvas, Dest, Src) && !OffPage(*FPrinterCanvas->Canvas, Dest))
    FFailedRegions << FRegionName;
}

void TEtikettPrinter::PrintRegion(const QString& Name, const std::function<void()>& Body)
{
  // The printer's own failures end the job; a region that cannot be drawn
  // is told after the job, and the other regions still print.
  struct RegionOnExit
  {
    QString& Current;
    QString Outer;
    ~RegionOnExit() { Current = Outer; }
  } Back{FPrintingRegion, FPrintingRegion};
  FPrintingRegion = Name;
  try {
    Body();
  } catch (const platform::PrinterError&) {
    throw;
  } catch (const std::exception& E) {
    const auto* X = dynamic_cast<const Exception*>(&E);
    const QString Failure = Name + QStringLiteral(": ") + (X ? X->Message() : QString::fromUtf8(E.what()));
    if (!FFailedRegions.contains(Failure))
      FFailedRegions << Failure;
  }
}
