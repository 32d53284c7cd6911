#include "printing/EtikettPrinter.h"

#include "core/Debug.h"
#include "core/DruckPositionData.h"
#include "core/Exception.h"
#include "core/Localizer.h"
#include "core/PrinterSupport.h"
#include "document/Align.h"
#include "document/Barcode.h"
#include "document/EinzelEtikett.h"
#include "document/Etikett.h"
#include "document/FigureGroup.h"
#include "document/MMRgn.h"
#include "platform/CanvasPainter.h"
#include "platform/CanvasPrinter.h"
#include "platform/Services.h"
#include "printing/CardWords.h"
#include "printing/DataSet.h"
#include "printing/PdfFolder.h"
#include "printing/PositionPattern.h"
#include "printing/PrintAnswers.h"
#include "printing/PrintChild.h"
#include "specials/VXBarcode.h"

#include <QLocale>

#include <algorithm>
#include <climits>

namespace {

QString Msg1(int Page) { return FormatLangText(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG1"), {Page}); }

QString Msg2(int Position, int Sheet)
{
  // The business-card edition prints cards.
  return FormatLangText(SpeaksOfCards() ? QStringLiteral("IDS_DRUCKEKARTE")
                                        : QStringLiteral("IDS_DLGDRUCKABBRECHENMSG2"),
                        {Position, Sheet});
}

QString Msg3() { return GetLangText(QStringLiteral("IDS_DLGDRUCKABBRECHENMSG3")); }

QString MessageOf(const std::exception& E)
{
  if (const auto* X = dynamic_cast<const Exception*>(&E))
    return X->Message();
  if (const auto* P = dynamic_cast<const platform::PrinterError*>(&E))
    return P->Message();
  return QString::fromUtf8(E.what());
}

// Whether P lies in the region R grown by Grow mm.
bool InRegionShape(const TMMRgn& R, TFloatPoint P, double Grow)
{
  const double L = std::min(R.Left, R.Right) - Grow, T = std::min(R.Top, R.Bottom) - Grow;
  const double Rt = std::max(R.Left, R.Right) + Grow, B = std::max(R.Top, R.Bottom) + Grow;
  if (R.Kind != 2)
    return P.X >= L && P.X <= Rt && P.Y >= T && P.Y <= B;
  const double A = (Rt - L) / 2, H = (B - T) / 2;
  if (!(A > 0 && H > 0))
    return false;
  const double X = (P.X - (L + Rt) / 2) / A, Y = (P.Y - (T + B) / 2) / H;
  return X * X + Y * Y <= 1;
}

// The clip region of the sheet a figure centred on C prints in (as its
// bleed lets it), or null.
const TMMRgn* PrintRegionAt(const TEtikett& E, TFloatPoint C)
{
  for (int i = 0; i < E.Regionen.Count(); ++i) {
    const TMMRgn* R = E.Regionen.GetItem(i);
    if ((R->Flags & rfClip) && InRegionShape(*R, C, R->Bleed))
      return R;
  }
  return nullptr;
}

// Whether the span a scanner needs of a laid-out barcode lies on the label
// (on Region, when given). Both shapes are convex: the span's ends decide.
// Turned: the barcode is placed as a landscape sheet prints it, a quarter
// turn from the design.
bool ScanSpanOnLabel(const TEtikett& E, const TVXBarcode& V, const TVXBarcode::TScanSpan& S, bool Turned,
                     const TMMRgn* Region)
{
  const TFloatPoint C{V.CenterX, V.CenterY};
  TFloatPoint Ends[2] = {RotateFloatPoint({S.Left, C.Y}, C, V.Angle()),
                         RotateFloatPoint({S.Right, C.Y}, C, V.Angle())};
  double RoomW = 0, RoomH = 0;
  AlignLabelExtent(E.Breite, E.Hoehe, E.Quer, RoomW, RoomH);
  // A hundredth of a millimetre spared for the float arithmetic.
  constexpr double Spare = 0.01;
  for (TFloatPoint P : Ends) {
    if (Turned)
      P = {-P.Y, P.X};
    const bool On = Region ? InRegionShape(*Region, P, Spare)
                           : P.X >= -Spare && P.X <= RoomW + Spare && P.Y >= -Spare && P.Y <= RoomH + Spare;
    if (!On)
      return false;
  }
  return true;
}

QString WidthText(float MM) { return QStringLiteral("%1 mm").arg(QLocale().toString(MM, 'f', 1)); }

// Runs its function on the way out of a scope, also on an error.
template <class F>
struct Finally
{
  F Fn;
  ~Finally() { Fn(); }
};
template <class F>
Finally(F) -> Finally<F>;

} // namespace

TEtikettPrinter::TEtikettPrinter(TPrintChild* AChild)
  : Child(AChild), FIdleCanvas(std::make_unique<platform::ImageCanvas>(0, 0))
{
  Canvas = std::make_unique<TRegionScaleCanvas>(FIdleCanvas.get());
  Canvas->LabelPrinter = this;
  ReadResolution();
  ReadPrintOffsets();
  ReadPhysicalOffsets();
  TakeSheet();
  TakeDesigns();
  SheetNo = 1;
  Position = 1;
  SheetCount = 0;
  LabelCount = 0;
  SelectedOnly = false;
  Total = 0;
  Pattern = QString(Etikett->Positions(), QLatin1Char('1'));
}

TEtikettPrinter::~TEtikettPrinter()
{
  // The figures must not keep a way to a job that is gone.
  if (Canvas)
    Canvas->LabelPrinter = nullptr;
}

platform::PrinterDevice& TEtikettPrinter::Printer() const { return platform::ApplicationPrinter(); }

bool TEtikettPrinter::Cancelled() { return Printer().Aborted(); }

void TEtikettPrinter::ReadResolution()
{
  ResolutionX = Printer().GetDeviceCaps(platform::LOGPIXELSX);
  ResolutionY = Printer().GetDeviceCaps(platform::LOGPIXELSY);
}

void TEtikettPrinter::ReadPrintOffsets()
{
  const TDruckPositionData D(false);
  OffsetX = D.OffsetX;
  OffsetY = D.OffsetY;
}

void TEtikettPrinter::ReadPhysicalOffsets()
{
  PhysOffsetX = Printer().GetDeviceCaps(platform::PHYSICALOFFSETX);
  PhysOffsetY = Printer().GetDeviceCaps(platform::PHYSICALOFFSETY);
}

void TEtikettPrinter::TakeSheet()
{
  Etikett = &Child->GetEtikett();
  // A landscape sheet prints every figure a quarter turn about the label's
  // corner.
  Canvas->Turned = Etikett->Quer;
}

void TEtikettPrinter::TakeDesigns()
{
  Designs.clear();
  for (int i = 0; i < Child->DesignCount(); ++i)
    Designs.push_back({Child->DesignCaption(i), Child->Design(i)});
}

void TEtikettPrinter::ApplyOrigin()
{
  Canvas->Reset(sdPrinter);
  Canvas->SetOriginX(float(OffsetX + LabelX));
  Canvas->SetOriginY(float(OffsetY + LabelY));
}

void TEtikettPrinter::SetPosition(int Pos)
{
  const TEtikett& E = *Etikett;
  const int Columns = std::max(1, E.AnzahlX);
  const int i = Pos - 1;
  const int c = i % Columns;
  const int r = i / Columns;
  LabelX = (double(E.Breite) + E.AbstandX) * c + E.RandLinks;
  LabelY = (double(E.Hoehe) + E.AbstandY) * r + E.RandOben;
  ApplyOrigin();

  // Neighbouring clips meet in the middle of the gap; the outer edges take
  // half the margin.
  const TLabelClip K = LabelClip(E, c, r, 0.5f);
  const float L = K.Left, T = K.Top, R = K.Right, B = K.Bottom;
  TPoint P[2] = {{Canvas->XToDevice(L), Canvas->YToDevice(T)}, {Canvas->XToDevice(R), Canvas->YToDevice(B)}};
  if (ResolutionX != ResolutionY)
    Canvas->Canvas->LPtoDP(P);
  const platform::Region Clip = platform::Region::CreateRectRgn(P[0].X, P[0].Y, P[1].X + 1, P[1].Y + 1);
  Canvas->Canvas->SelectClipRgn(&Clip);
  FClip = QRectF(QPointF(OffsetX + LabelX + L, OffsetY + LabelY + T),
                 QPointF(OffsetX + LabelX + R, OffsetY + LabelY + B));

  if (E.Quer) {
    LabelY += E.Hoehe;
    ApplyOrigin();
  }
}

int TEtikettPrinter::NextPosition()
{
  return NextMaskPosition(Position, SheetNo, Etikett->Positions(), Pattern, FWrapped);
}

int TEtikettPrinter::CountFreePositions() const
{
  // A first sheet with every position used counts as a fresh sheet.
  const int n = Etikett->Positions();
  return std::max(0, n) - UsedPositions(Pattern, n);
}

void TEtikettPrinter::ResetPens()
{
  platform::Canvas& C = *Canvas->Canvas;
  C.GetPen().Color = clWhite;
  C.GetBrush().Color = clWhite;
  C.GetPen().Color = clBlack;
  C.GetBrush().Color = clWhite;
}

void TEtikettPrinter::PrintLabel(int Index, bool WithCounters)
{
  CurrentDesign = Designs[size_t(Index)].Design;
  TSuchTabelle& Table = *CurrentDesign->SuchTabelle;
  if (WithCounters) {
    Table.SetValue(QStringLiteral("GesNr"), QString::number(Total));
    CurrentDesign->BeforePrintLabel(false);
  }
  if (SelectedOnly)
    CurrentDesign->PrintSelected(*Canvas);
  else
    CurrentDesign->PrintAll(*Canvas);
  ResetPens();
  if (OnLabelPrinted) {
    TPrintedLabel L;
    L.Sheet = SheetNo;
    L.Position = Position;
    L.Design = Index;
    L.OriginX = Canvas->OriginX;
    L.OriginY = Canvas->OriginY;
    L.Clip = FClip;
    FindSuchValue(&Table, QStringLiteral("lfdNr"), L.LfdNr);
    FindSuchValue(&Table, QStringLiteral("GesNr"), L.GesNr);
    OnLabelPrinted(L);
  }
  if (WithCounters) {
    CurrentDesign->AfterPrintLabel(false);
    Table.Increment(QStringLiteral("lfdNr"));
  }
}

void TEtikettPrinter::RemoveClip() { Canvas->Canvas->SelectClipRgn(nullptr); }

void TEtikettPrinter::NewSheet()
{
  // A cancelled job has no page to turn.
  if (Cancelled())
    return;
  RemoveClip();
  SetCancelText(Msg3());
  // The text let the user's Cancel through: the job has no page any more.
  if (Cancelled())
    return;
  Printer().NewPage();
  ++FPageNo;
  RemoveClip();
}

void TEtikettPrinter::NoteHookError(const char* Where, const QString& Message)
{
  GetDebug().Log(QStringLiteral("Fehler in TEtikettPrinter.") + QLatin1String(Where));
  if (!FHookErrors.contains(Message))
    FHookErrors << Message;
}

void TEtikettPrinter::StartPrintJob()
{
  for (const TPrintDesign& D : Designs) {
    try {
      D.Design->StartPrintJob(false);
    } catch (const std::exception& E) {
      NoteHookError("StartPrintJob", MessageOf(E));
    }
  }
}

void TEtikettPrinter::EndPrintJob(bool Delivered)
{
  for (const TPrintDesign& D : Designs) {
    try {
      // A job thrown away ends like a preview: its counters go back to
      // where it began and the document is not marked changed.
      D.Design->EndPrintJob(!Delivered);
    } catch (const std::exception& E) {
      NoteHookError("EndPrintJob", MessageOf(E));
    }
  }
}

void TEtikettPrinter::SetCancelText(const QString& Text)
{
  if (FCancelWindow)
    FCancelWindow->SetText(Text);
}

void TEtikettPrinter::AttachPrinterCanvas()
{
  platform::Canvas* Page = Printer().GetCanvas();
  if (!Page)
    throw platform::PrinterError(QStringLiteral("The printer has no page to draw on"));
  const bool Turned = Canvas->Turned;
  Canvas->LabelPrinter = nullptr;
  Canvas = std::make_unique<TRegionScaleCanvas>(Page);
  Canvas->LabelPrinter = this;
  Canvas->Turned = Turned;
}

void TEtikettPrinter::RunJob(const QString& FirstText, const std::function<void()>& Body)
{
  FHookErrors.clear();
  FFailedRegions.clear();
  FCutLabels.Clear();
  FCutRecords.Clear();
  FCutBarcodes.Clear();
  FUnreadLabels.clear();
  FUnreadRecords.clear();
  FDelivered = false;
  FPageNo = 1;
  FCancelWindow = PrintAnswers().CreateCancelWindow();
  SetCancelText(FirstText);
  Child->EnableMainWindow(false);
  Printer().SetTitle(platform::ApplicationTitle());
  PreparePdfDialog(Printer(), Child->DocumentFileName());
  bool Begun = false;
  try {
    Printer().BeginDoc();
    // No PDF file named, or a stopped queue the job was not to wait in:
    // nothing to print, nothing more to say.
    if (!Printer().Aborted()) {
      Begun = true;
      AttachPrinterCanvas();
      StartPrintJob();
      // The print dialogs may have moved the print position since the job
      // was made.
      ReadResolution();
      ReadPrintOffsets();
      ReadPhysicalOffsets();
      ApplyOrigin();
      Body();
    }
  } catch (...) {
    FinishJob(Begun, true);
    throw;
  }
  FinishJob(Begun, false);
}

void TEtikettPrinter::FinishJob(bool Begun, bool Failed)
{
  std::exception_ptr Pending;
  bool Delivered = false;
  if (Begun) {
    SetCancelText(Msg3());
    RemoveClip();
    // The figures hear how the job ended only once the printer has it.
    try {
      // A job that failed half-way is thrown away rather than half printed.
      if (Failed)
        Printer().Abort();
      else if (!Printer().Aborted()) {
        Printer().EndDoc();
        Delivered = true;
        KeepPdfFolder(Printer());
      }
    } catch (...) {
      if (!Failed)
        Pending = std::current_exception();
    }
    EndPrintJob(Delivered);
  }
  Child->EnableMainWindow(true);
  FCancelWindow.reset();
  FDelivered = Delivered;
  ShowJobErrors();
  if (Pending)
    std::rethrow_exception(Pending);
}

void TEtikettPrinter::ShowJobErrors()
{
  if (!FHookErrors.isEmpty())
    platform::ShowError(
      FormatLangText(QStringLiteral("IDS_ETIKETTPRINTER2"), {FHookErrors.join(QStringLiteral("\n"))}));
  if (!FFailedRegions.isEmpty())
    platform::ShowError(
      FormatLangText(QStringLiteral("IDS_ETIKETTPRINTER5"), {FFailedRegions.join(QStringLiteral(", "))}));
  FHookErrors.clear();
  FFailedRegions.clear();
  // Nothing of a job thrown away is on paper, cut or whole.
  if (FDelivered) {
    ShowCutTexts(QStringLiteral("IDS_ETIKETTPRINTER11"), FCutLabels);
    ShowRecords(QStringLiteral("IDS_ETIKETTPRINTER12"), false, FUnreadLabels);
  }
  FCutLabels.Clear();
  FUnreadLabels.clear();
}

void TEtikettPrinter::OfferPaper()
{
  const TEtikett& E = *Etikett;
  GetPrinterSupport().SetCustomPaperSize(E.SeitenBreite, E.SeitenHoehe);
}

bool TEtikettPrinter::TakePaper()
{
  // The dialogs may have put another printer in place of the one the page
  // was offered to.
  return TakeSheetPaper(Etikett->SeitenBreite, Etikett->SeitenHoehe);
}

void TEtikettPrinter::TakeCopies(int& Count)
{
  Printer().SetCopies(1);
  if (Count < GetPrinterSupport().GetMaxCopies()) {
    Printer().SetCopies(Count);
    Count = 1;
  }
}

bool TEtikettPrinter::AskAboutUnopenedSource()
{
  if (Child->DataSet() || !Child->DataSourceUnopened())
    return true;
  QStringList Fields;
  for (const TPrintDesign& P : Designs)
    for (const QString& Name : P.Design->RecordFields())
      if (!Fields.contains(Name, Qt::CaseInsensitive))
        Fields << Name;
  // Without fields the labels print the same with records or without.
  if (Fields.isEmpty())
    return true;
  const int Answer = platform::Messages().MessageBox(
    FormatLangText(QStringLiteral("IDS_ETIKETTPRINTER14"), {Fields.join(QStringLiteral(", "))}), QString(),
    platform::MsgType::Confirmation, platform::mbYes | platform::mbNo | platform::mbCancel);
  if (Answer == platform::mbNo)
    return true;
  return Answer == platform::mbYes && Child->ReopenDataSource();
}

bool TEtikettPrinter::AskAboutSilentServer()
{
  const QString Server = Child->SilentDataServer();
  if (Server.isEmpty())
    return true;
  return platform::Confirm(
    FormatLangText(QStringLiteral("IDS_ETIKETTPRINTER15"), {Server, Child->DataSet()->RecordCount()}));
}

bool TEtikettPrinter::AskAboutWideBarcodes(const std::vector<TPrintDesign>& Printed,
                                           const TRTFMergeSource* Record, bool ByRegion)
{
  QStringList Wide;
  for (const TPrintDesign& D : Printed) {
    for (TFigure* Top : D.Design->FigureList) {
      if (SelectedOnly && !Top->Selected)
        continue;
      // On CD regions a figure prints in the region its centre (a group's
      // for all its figures) lies in, and nowhere when in none.
      const TMMRgn* Region = nullptr;
      if (ByRegion) {
        Region = PrintRegionAt(*Etikett, {float(Top->CenterX), float(Top->CenterY)});
        if (!Region)
          continue;
      }
      ForEachFigure(*Top, [&](TFigure& F) {
        auto* B = dynamic_cast<TBarcode*>(&F);
        if (!B)
          return;
        TVXBarcode& V = B->Barcode();
        B->Recalc();
        const bool FromRecord = Record && !V.FieldName().isEmpty();
        const QString Own = V.Text();
        QString Shown = V.Text();
        if (FromRecord) {
          B->MergeRecord(*Record);
          Shown = V.FieldCaption();
          V.SetText(B->MergedText);
        }
        const TVXBarcode::TScanSpan S = V.IsValid() ? V.ScanSpan(*Canvas) : TVXBarcode::TScanSpan();
        if (FromRecord)
          V.SetText(Own);
        // Wherever its box is: the box takes the symbol's width after the
        // barcode dialog, so a symbol within its box may still reach past
        // the label.
        if (S.Width() <= 0 || ScanSpanOnLabel(*Etikett, V, S, false, Region))
          return;
        QString Name = BarcodeTypeNames().value(V.BarcodeType() & 0x7F) + QLatin1Char(' ') + Shown;
        if (Printed.size() > 1)
          Name = D.Caption + QStringLiteral(": ") + Name;
        Wide << Name + QStringLiteral(": ") + WidthText(S.Width());
      });
    }
  }
  if (Wide.isEmpty())
    return true;
  Wide.removeDuplicates();
  // The business-card edition prints cards.
  return platform::Confirm(FormatLangText(SpeaksOfCards() ? QStringLiteral("IDS_ETIKETTPRINTER16KARTE")
                                                          : QStringLiteral("IDS_ETIKETTPRINTER16"),
                                          {GetPrinterDpiX(), Wide.join(QStringLiteral("; "))}));
}

void TEtikettPrinter::Print()
{
  try {
    // The records a source lacks, or a server that is gone, are told before
    // anything prints.
    if (!AskAboutUnopenedSource())
      return;
    if (Child->DataSetOpen() && Child->DataSet()) {
      if (AskAboutSilentServer())
        PrintDataRecords();
    } else if (Etikett->Positions() == 1)
      PrintSingleLabels();
    else
      PrintSheets();
  } catch (const platform::PrinterError& E) {
    // A page past its room: what to close, where memory held elsewhere
    // left it none, includes the program's other documents.
    const QString Why = E.Refusal() ? PageRoomText(E, 0, Child->OtherDocuments()) : PrinterErrorText(E);
    platform::ShowError(FormatLangText(QStringLiteral("IDS_ETIKETTPRINTER1"), {Why}));
  }
}

void TEtikettPrinter::PrintSingleLabels()
{
  if (Child->ClipRingChecked() && Etikett->Regionen.HasClipRegions()) {
    PrintCDRegions();
    return;
  }
  if (Designs.empty()) {
    platform::ShowError(GetLangText(QStringLiteral("IDS_ETIKETTPRINTER3")));
    return;
  }
  int Active = Child->ActiveTabIndex();
  if (Active < 0 || Active >= int(Designs.size()))
    Active = 0;
  TDruckDlgAnswers A;
  A.SelectionEnabled = Designs[size_t(Active)].Design->GetSelectedCount() > 0;
  if (Designs.size() > 1) {
    A.PagesEnabled = true;
    A.From = 1;
    A.To = int(Designs.size());
  }
  OfferPaper();
  if (!PrintAnswers().ExecuteDruckDlg(A) || !TakePaper())
    return;
  SelectedOnly = A.Range == prSelection;
  {
    std::vector<TPrintDesign> Printed;
    for (int d = 0; d < int(Designs.size()); ++d)
      if (SelectedOnly ? d == Active : A.Range != prPages || (d + 1 >= A.From && d + 1 <= A.To))
        Printed.push_back(Designs[size_t(d)]);
    if (!AskAboutWideBarcodes(Printed, nullptr))
      return;
  }
  int Count = A.Copies;
  TakeCopies(Count);
  Finally Reset{[this] {
    if (!Designs.empty())
      Designs.front().Design->SuchTabelle->ResetCounters();
  }};
  RunJob(Msg1(1), [&] {
    SetPosition(1);
    Total = Count;
    // Every page has the label's clip.
    auto NextPage = [this] {
      NewSheet();
      SetPosition(1);
    };
    if (SelectedOnly) {
      for (int i = 1; i <= Count && !Cancelled(); ++i) {
        PrintDesign(Active);
        SetCancelText(Msg1(i));
        if (i < Count)
          NextPage();
      }
      return;
    }
    int From = 1, To = int(Designs.size());
    if (A.Range == prPages) {
      From = std::max(1, A.From);
      To = std::min(To, A.To);
    }
    for (int i = 1; i <= Count && !Cancelled(); ++i) {
      for (int d = From - 1; d <= To - 1 && !Cancelled(); ++d) {
        PrintDesign(d);
        if (!(d == To - 1 && i == Count))
          NextPage();
      }
      SetCancelText(Msg1(i));
    }
  });
}

bool TEtikettPrinter::RunSelectionDialog()
{
  TDruckauswahlAnswers A;
  A.Etikett = Etikett;
  for (const TPrintDesign& D : Designs) {
    A.Designs << D.Caption;
    A.DesignObjects.push_back(D.Design);
  }
  A.Selected.assign(Designs.size(), true);
  if (!PrintAnswers().ExecuteDruckauswahl(A))
    return false;
  for (int i = int(Designs.size()) - 1; i >= 0; --i)
    if (size_t(i) < A.Selected.size() && !A.Selected[size_t(i)])
      Designs.erase(Designs.begin() + i);
  CountIsSheets = A.CountIsSheets;
  if (CountIsSheets)
    SheetCount = A.SheetCount;
  else
    LabelCount = A.LabelCount;
  // A mask shorter than the sheet leaves the rest free.
  const int n = Etikett->Positions();
  Pattern = A.Pattern.left(n).leftJustified(n, QLatin1Char('1'));
  KeepTogether = A.KeepTogether;
  return true;
}

void TEtikettPrinter::NextLabel(int LastSheet)
{
  Position = NextPosition();
  if (FWrapped) {
    ++SheetNo;
    if (SheetNo <= LastSheet)
      NewSheet();
  }
  SetPosition(Position);
}

void TEtikettPrinter::PrintAt(int Index)
{
  SetCancelText(Msg2(Position, SheetNo));
  PrintDesign(Index);
  RemoveClip();
}

void TEtikettPrinter::ResetAllCounters()
{
  for (const TPrintDesign& D : Designs)
    D.Design->SuchTabelle->ResetCounters();
}

void TEtikettPrinter::PrintSheets()
{
  OfferPaper();
  if (!RunSelectionDialog() || !TakePaper())
    return;
  // Every fill mode shares the labels out among the designs.
  if (Designs.empty()) {
    platform::ShowError(GetLangText(QStringLiteral("IDS_ETIKETTPRINTER3")));
    return;
  }
  if (!AskAboutWideBarcodes(Designs, nullptr))
    return;
  for (const TPrintDesign& D : Designs)
    D.Design->SuchTabelle->SetValue(QStringLiteral("lfdNr"), QStringLiteral("1"));
  Printer().SetOrientation(platform::poPortrait);
  Printer().SetCopies(1);
  Finally Reset{[this] { ResetAllCounters(); }};
  RunJob(Msg2(1, 1), [this] { RunFillMode(); });
}

void TEtikettPrinter::RunFillMode()
{
  const int D = int(Designs.size());
  const int n = Etikett->Positions();
  SheetNo = 1;
  Position = 0;
  if (CountIsSheets && KeepTogether) {
    // A: the sheets' free positions shared out, each design's labels
    // one after the other.
    Total = int(std::min<long long>(INT_MAX, (CountFreePositions() + (SheetCount - 1LL) * n) / D));
    for (int d = 0; d < D && !Cancelled(); ++d)
      for (int k = 0; k < Total && !Cancelled(); ++k) {
        NextLabel();
        PrintAt(d);
      }
  } else if (CountIsSheets) {
    // B: the sheets filled position by position, the designs in turn.
    const long long Labels = CountFreePositions() + (SheetCount - 1LL) * n;
    Total = int(std::clamp<long long>((Labels + D - 1) / D, 0, INT_MAX));
    NextLabel(SheetCount);
    int d = 0;
    while (SheetNo <= SheetCount && !Cancelled()) {
      PrintAt(d);
      d = (d + 1) % D;
      NextLabel(SheetCount);
    }
  } else if (KeepTogether) {
    // C: so many labels of each design, one design after the other.
    Total = LabelCount;
    for (int d = 0; d < D && !Cancelled(); ++d)
      for (int k = 0; k < LabelCount && !Cancelled(); ++k) {
        NextLabel();
        PrintAt(d);
      }
  } else {
    // D: so many labels of each design, the designs in turn.
    Total = LabelCount;
    const long long All = (long long)D * LabelCount;
    if (All <= 0)
      return;
    NextLabel();
    int d = 0;
    for (long long j = 0; j < All && !Cancelled(); ++j) {
      PrintAt(d);
      d = (d + 1) % D;
      if (j + 1 == All)
        break;
      Position = NextPosition();
      if (FWrapped) {
        ++SheetNo;
        NewSheet();
      }
      SetPosition(Position);
    }
  }
}

QString TEtikettPrinter::RecordEntry(const QString& FieldName, const QString& Value) const
{
  // A value of thousands of characters would not fit in the message.
  constexpr int Shown = 40;
  const QString Text = Value.size() > Shown ? Value.left(Shown) + QStringLiteral("...") : Value;
  return QStringLiteral("%1 (%2=%3)").arg(FRecordNo).arg(FieldName, Text);
}

void TEtikettPrinter::RecordRejected(const QString& FieldName, const QString& Value)
{
  if (FRecordNo <= 0 || FAccepted.contains(FieldName, Qt::CaseInsensitive))
    return;
  const QString Entry = RecordEntry(FieldName, Value);
  if (!FRejected.contains(Entry))
    FRejected << Entry;
}

void TEtikettPrinter::RecordCut(const QString& FieldName, const QString& Value)
{
  if (FRecordNo <= 0)
    return;
  const QString Entry = RecordEntry(FieldName, Value);
  if (!FCut.contains(Entry))
    FCut << Entry;
}

void TEtikettPrinter::TextCut(const QString& Lost)
{
  // Nothing is printed on a cancelled job: nothing is missing either.
  if (Cancelled())
    return;
  constexpr int Shown = 40;
  const QString Text = Lost.size() > Shown ? Lost.left(Shown) + QStringLiteral("...") : Lost;
  if (FRecordNo > 0) {
    FCutRecords.Add(QString::number(FRecordNo), Text);
    return;
  }
  const QString Place = FPrintingRegion.isEmpty() ? QString::number(Position) : FPrintingRegion;
  FCutLabels.Add(QStringLiteral("%1/%2").arg(FPageNo).arg(Place), Text);
}

void TEtikettPrinter::RecordBarcodePrinted(TScaleCanvas& Canvas, const TVXBarcode& Barcode)
{
  if (FRecordNo <= 0 || Cancelled())
    return;
  const TVXBarcode::TScanSpan S = Barcode.LastScanSpan();
  const auto* Page = dynamic_cast<const TRegionScaleCanvas*>(&Canvas);
  if (S.Width() <= 0 || ScanSpanOnLabel(*Etikett, Barcode, S, Page && Page->Turned, nullptr))
    return;
  constexpr int Shown = 40;
  const QString& Value = Barcode.Text();
  const QString Text = Value.size() > Shown ? Value.left(Shown) + QStringLiteral("...") : Value;
  FCutBarcodes.Add(QString::number(FRecordNo),
                   QStringLiteral("%1=%2: %3").arg(Barcode.FieldName(), Text, WidthText(S.Width())));
}

void TEtikettPrinter::PictureUnreadable()
{
  if (Cancelled())
    return;
  const QString Place = FRecordNo > 0
                          ? QString::number(FRecordNo)
                          : QStringLiteral("%1/%2").arg(FPageNo).arg(
                              FPrintingRegion.isEmpty() ? QString::number(Position) : FPrintingRegion);
  QStringList& Places = FRecordNo > 0 ? FUnreadRecords : FUnreadLabels;
  // The message lists the first 20 and then "...".
  if (Places.size() <= 20 && !Places.contains(Place))
    Places << Place;
}

void TEtikettPrinter::TCutTexts::Add(const QString& Place, const QString& Lost)
{
  if (Place != Last) {
    // A label drawn again later (a CD region in its neighbour's picture)
    // is not counted twice.
    if (Seen.contains(Place))
      return;
    Seen.insert(Place);
    Last = Place;
    LastTexts.clear();
    ++Count;
  } else if (LastTexts.contains(Lost)) {
    return;
  }
  // A label of many cut texts (a thousand arc texts on one CD ring) names
  // its first few, then "...".
  constexpr int TextsShown = 5;
  if (LastTexts.size() > TextsShown)
    return;
  // The texts of one label (or record) stand together.
  LastTexts << (LastTexts.size() == TextsShown ? QStringLiteral("...") : Lost);
  const QString Entry = QStringLiteral("%1 (%2)").arg(Place, LastTexts.join(QStringLiteral("; ")));
  if (LastTexts.size() > 1 && Count <= 20)
    Shown.last() = Entry;
  else if (Count <= 20)
    Shown << Entry;
}

void TEtikettPrinter::ShowCutTexts(const QString& Key, TCutTexts& Cut)
{
  if (Cut.Count == 0)
    return;
  QStringList L = Cut.Shown;
  if (Cut.Count > L.size())
    L << QStringLiteral("...");
  // One label a line: wrapped in a row, a text and the next label's number
  // would share a line and read as if they belonged together.
  const QString Text = FormatLangText(Key, {Cut.Count, QLatin1Char('\n') + L.join(QLatin1Char('\n'))});
  Cut.Clear();
  platform::ShowMessage(Text);
}

void TEtikettPrinter::ShowRecords(const QString& Key, bool Error, QStringList& Records)
{
  if (Records.isEmpty())
    return;
  QStringList L = Records.mid(0, 20);
  if (Records.size() > 20)
    L << QStringLiteral("...");
  // One record or label a line, as in the cut-text note: values hold
  // commas themselves ("Schmidt, Hans"), so a list joined by commas could
  // not be read back.
  const QString Text = FormatLangText(Key, {QLatin1Char('\n') + L.join(QLatin1Char('\n'))});
  Records.clear();
  if (Error)
    platform::ShowError(Text);
  else
    platform::ShowMessage(Text);
}

void TEtikettPrinter::PrintDataRecords()
{
  TDataSet* D = Child->DataSet();
  if (!D)
    return;
  if (Designs.empty()) {
    platform::ShowError(GetLangText(QStringLiteral("IDS_ETIKETTPRINTER3")));
    return;
  }
  if (D->RecordCount() <= 0) {
    platform::ShowMessage(GetLangText(QStringLiteral("IDS_ETIKETTPRINTER8")));
    return;
  }
  const int n = std::max(1, Etikett->Positions());
  TDatasetDruckAnswers A;
  A.Etikett = Etikett;
  for (const TPrintDesign& P : Designs)
    A.Designs << P.Caption;
  A.RecordCount = D->RecordCount();
  if (A.RecordCount == 1)
    A.Pages &= ~TDatasetDruckAnswers::pgAnzahl;
  if (Designs.size() < 2)
    A.Pages &= ~TDatasetDruckAnswers::pgDesign;
  A.Child = Child;
  OfferPaper();
  if (!PrintAnswers().ExecuteDatasetDruckDlg(A) || !TakePaper())
    return;

  // A mask shorter than the sheet leaves the rest free.
  Pattern = A.Serial.Pattern.left(n).leftJustified(n, QLatin1Char('1'));
  A.Serial.Pattern = Pattern;
  const int Index = std::clamp(A.Design, 0, int(Designs.size()) - 1);
  const int Copies = std::clamp(A.Serial.Copies, 1, 1000);
  A.Serial.Copies = Copies;
  const TSerialRecords Range = SerialRecordRange(A.Serial, D->RecordCount(), n);
  LabelCount = Range.Count;
  // A range that holds no record prints nothing, not even an empty page,
  // and says why.
  if (LabelCount <= 0) {
    platform::Messages().MessageBox(SerialRangeRefusal(A.Serial, D->RecordCount(), n), QString(),
                                    platform::MsgType::Warning, platform::mbOK);
    return;
  }
  if (A.Serial.RecordMode == 0)
    D->First();
  else
    D->SetRecNo(Range.Start);
  TEinzelEtikett* Design = Designs[size_t(Index)].Design;
  FAccepted.clear();
  {
    // Fields of the design the source lacks print empty: the user may stop
    // before the whole run comes out that way.
    TDBRecordValues Values;
    D->CurrentValues(Values);
    QStringList Missing;
    QString Unused;
    for (const QString& Name : Design->RecordFields())
      if (!Values.FieldText(Name, Unused))
        Missing << Name;
    if (!Missing.isEmpty() && !platform::Confirm(FormatLangText(QStringLiteral("IDS_ETIKETTPRINTER7"),
                                                                {Missing.join(QStringLiteral(", "))})))
      return;
    FAccepted = Missing;
    if (!AskAboutWideBarcodes({Designs[size_t(Index)]}, &Values))
      return;
  }
  Printer().SetOrientation(platform::poPortrait);
  Printer().SetCopies(1);
  FRejected.clear();
  FCut.clear();
  Finally Reset{[this] { FRecordNo = 0; }};
  RunJob(Msg2(1, 1), [&] {
    SheetNo = 1;
    Position = 0;
    TDBRecordValues Values;
    // A cancelled job ends at once: no further record is merged or drawn.
    for (int k = 0; k < LabelCount && !D->Eof() && !Cancelled(); ++k) {
      FRecordNo = D->RecNo();
      D->CurrentValues(Values);
      Design->MergeRecord(Values);
      Design->BeforePrintLabel(false);
      for (int c = 0; c < Copies && !Cancelled(); ++c) {
        NextLabel();
        SetCancelText(Msg2(Position, SheetNo));
        // Rich texts draw the record through their merge drawer.
        Child->SetDataPrinting(true);
        Finally Off{[this] { Child->SetDataPrinting(false); }};
        PrintLabel(Index, false);
        RemoveClip();
      }
      Design->AfterPrintLabel(false);
      D->Next();
    }
  });
  // What could not print, or printed cut short, is told only of a job that
  // came out: nothing of a cancelled one is on paper.
  if (FDelivered) {
    ShowRecords(QStringLiteral("IDS_ETIKETTPRINTER6"), true, FRejected);
    ShowRecords(QStringLiteral("IDS_ETIKETTPRINTER9"), false, FCut);
    ShowCutTexts(QStringLiteral("IDS_ETIKETTPRINTER10"), FCutRecords);
    ShowCutTexts(QStringLiteral("IDS_ETIKETTPRINTER17"), FCutBarcodes);
    ShowRecords(QStringLiteral("IDS_ETIKETTPRINTER13"), false, FUnreadRecords);
  }
  FRejected.clear();
  FCut.clear();
  FCutRecords.Clear();
  FCutBarcodes.Clear();
  FUnreadRecords.clear();
}
