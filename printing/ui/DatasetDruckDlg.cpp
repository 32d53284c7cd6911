/*
 * Runs the serial-print wizard: the constructor builds four panels that share one rectangle above
 * the button bar, and FormShow chooses which of them make up FPageList from the Pages bits.
 * ShowPage walks that list. "Weiter" checks the record or page range through CheckRange whenever
 * it leaves the count page and again on the last page before accept. Pattern, FRecordCount and the
 * copies edit feed UpdatePageTo, which keeps the page-range limits in step with the run's last
 * page. A preview run sets Generating and FGenerator for its whole length, and closeEvent and
 * reject both refuse to close while it runs.
 */
#include "printing/ui/DatasetDruckDlg.h"

#include "core/FillData.h"
#include "core/Localizer.h"
#include "core/PrinterSupport.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/VXCtrlFocus.h"
#include "core/ui/ZRTValidateEdit.h"
#include "document/Etikett.h"
#include "platform/CanvasPrinter.h"
#include "platform/Services.h"
#include "printing/CardWords.h"
#include "printing/PositionPattern.h"
#include "printing/PrintChild.h"
#include "printing/PrinterChoice.h"
#include "printing/ui/FormBuild.h"
#include "printing/ui/PositionPreview.h"
#include "printing/ui/PreviewProgressDlg.h"
#include "printing/ui/PrinterPage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

int SerialLastPage(int Records, int Copies, int Positions, const QString& Pattern)
{
  // The product is taken in long long so that a large record count times up to 1000 copies cannot
  // overflow int. Negative records count as 0 and copies below 1 as 1. For example, 250 records
  // with 3 copies give 750 labels.
  const long long Labels = (long long)std::max(0, Records) * std::max(1, Copies);
  return SerialPageCount(Labels, Positions, Pattern);
}

namespace {

// Every wizard page has the same geometry and is filled with the button colour. Each starts hidden
// and disabled, and ShowPage enables and shows only the current one.
QWidget* Panel(QWidget* Parent, const char* Name)
{
  auto* P = Place(new QWidget(Parent), Name, 0, 0, 450, 304);
  P->setAutoFillBackground(true);
  QPalette Pal = P->palette();
  Pal.setColor(QPalette::Window, Pal.color(QPalette::Button));
  P->setPalette(Pal);
  P->hide();
  P->setEnabled(false);
  return P;
}

// The value and lower limit start at 1. Callers change the limits later, through SetRecordFrom and
// the other setters or, for edAnzahl, an upper limit.
TZRTIntegerEdit* NumberEdit(QWidget* Parent, const char* Name, int X, int Y)
{
  auto* E = Place(new TZRTIntegerEdit(Parent), Name, X, Y, 60, 22);
  SetFormChecks(*E);
  E->LowerLimit = 1;
  E->SetValue(1);
  return E;
}

} // namespace

TDatasetDruckDlg::TDatasetDruckDlg(QWidget* Parent)
  : TLocalizerForm(Parent), Etikett(std::make_unique<TEtikett>())
{
  setObjectName(QStringLiteral("DatasetDruckDlg"));
  setWindowTitle(QStringLiteral("Seriendruck"));
  QFont F = font();
  AssignStatusFont(F);
  setFont(F);
  setFixedSize(450, 350);

  // The printer.
  panDrucker = Panel(this, "panDrucker");
  lblDrucker = PlaceText<QLabel>(panDrucker, "lblDrucker", "Drucker:", 16, 16, 300, 16);
  MakeBold(lblDrucker);
  cbDrucker = Place(new QComboBox(panDrucker), "cbDrucker", 16, 36, 290, 24);
  BtnDruckerEinrichten =
    PlaceText<QPushButton>(panDrucker, "BtnDruckerEinrichten", "Einrichten...", 318, 35, 120, 26);
  lblDruckposition = PlaceText<QLabel>(panDrucker, "lblDruckposition", "Druckposition:", 16, 84, 300, 16);
  MakeBold(lblDruckposition);
  lblDruckpositionHorz = PlaceText<QLabel>(panDrucker, "lblDruckpositionHorz", "", 16, 106, 290, 16);
  lblDruckpositionVert = PlaceText<QLabel>(panDrucker, "lblDruckpositionVert", "", 16, 124, 290, 16);
  BtnDruckpositionAendern =
    PlaceText<QPushButton>(panDrucker, "BtnDruckpositionAendern", "Ändern...", 318, 102, 120, 26);
  cbUseScanlines =
    PlaceText<QCheckBox>(panDrucker, "cbUseScanlines", "Bitmaps zeilenweise ausgeben", 16, 176, 300, 20);
  lblUseScanlines =
    PlaceText<QLabel>(panDrucker, "lblUseScanlines", "(bei Druckproblemen)", 36, 196, 280, 16);

  // The design.
  panDesign = Panel(this, "panDesign");
  Label6 = PlaceText<QLabel>(panDesign, "Label6", "Welches Design soll gedruckt werden?", 16, 16, 420, 16);
  MakeBold(Label6);
  lbDesign = Place(new QListWidget(panDesign), "lbDesign", 16, 42, 290, 240);

  // Which records, how many labels of each.
  panAnzahl = Panel(this, "panAnzahl");
  Label1 =
    PlaceText<QLabel>(panAnzahl, "Label1", "Wieviele Etiketten sollen gedruckt werden?", 16, 16, 420, 16);
  MakeBold(Label1);
  rbDatensaetzeAlle =
    PlaceText<QRadioButton>(panAnzahl, "rbDatensaetzeAlle", "Alle Datensätze", 16, 48, 300, 20);
  rbDatensaetzeVonBis =
    PlaceText<QRadioButton>(panAnzahl, "rbDatensaetzeVonBis", "Datensatz von", 16, 80, 120, 20);
  edDSVon = NumberEdit(panAnzahl, "edDSVon", 140, 79);
  Label2 = PlaceText<QLabel>(panAnzahl, "Label2", "bis", 210, 82, 30, 16);
  edDSBis = NumberEdit(panAnzahl, "edDSBis", 244, 79);
  rbSeiteVonBis = PlaceText<QRadioButton>(panAnzahl, "rbSeiteVonBis", "Seite von", 16, 112, 120, 20);
  edSeiteVon = NumberEdit(panAnzahl, "edSeiteVon", 140, 111);
  Label8 = PlaceText<QLabel>(panAnzahl, "Label8", "bis", 210, 114, 30, 16);
  edSeiteBis = NumberEdit(panAnzahl, "edSeiteBis", 244, 111);
  Label3 = PlaceText<QLabel>(panAnzahl, "Label3", "Anzahl gleicher Etiketten", 16, 164, 420, 16);
  MakeBold(Label3);
  edAnzahl = NumberEdit(panAnzahl, "edAnzahl", 16, 188);
  // Matches the clamp to 1..1000 that UpdatePageTo and Answers apply to the copies.
  edAnzahl->UpperLimit = 1000;
  Label4 =
    PlaceText<QLabel>(panAnzahl, "Label4", "jeweils identische Etiketten werden gedruckt", 84, 191, 350, 16);

  // The positions already used.
  panEtikettenauswahl = Panel(this, "panEtikettenauswahl");
  Label5 = PlaceText<QLabel>(panEtikettenauswahl, "Label5", "Welche Etiketten fehlen auf dem ersten Bogen?",
                             16, 12, 430, 16);
  MakeBold(Label5);
  Label7 =
    PlaceText<QLabel>(panEtikettenauswahl, "Label7",
                      "Bitte markieren Sie die Etiketten, die auf dem ersten Bogen fehlen", 16, 44, 200, 48);
  Label7->setWordWrap(true);
  Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  pbPreview = new TPositionPreview(panEtikettenauswahl);
  pbPreview->setGeometry(234, 40, 200, 230);
  pbPreview->setCursor(Qt::PointingHandCursor);
  BtnKeinsFehlt =
    PlaceText<QPushButton>(panEtikettenauswahl, "BtnKeinsFehlt", "Kein Etikett fehlt", 16, 104, 150, 26);
  BtnAlleFehlen =
    PlaceText<QPushButton>(panEtikettenauswahl, "BtnAlleFehlen", "Alle  fehlen", 16, 136, 150, 26);

  // The buttons.
  panBottom = Place(new QWidget(this), "panBottom", 0, 304, 450, 46);
  BtnDruckvorschau = PlaceText<QPushButton>(panBottom, "BtnDruckvorschau", "Druckvorschau", 8, 10, 100, 26);
  BtnZurueck = PlaceText<QPushButton>(panBottom, "BtnZurueck", "Zurück", 190, 10, 80, 26);
  BtnWeiter = PlaceText<QPushButton>(panBottom, "BtnWeiter", "Drucken", 274, 10, 80, 26);
  BtnAbbrechen = PlaceText<QPushButton>(panBottom, "BtnAbbrechen", "Abbrechen", 362, 10, 80, 26);
  BtnWeiter->setDefault(true);
  for (QPushButton* B : {BtnZurueck, BtnAbbrechen, BtnDruckvorschau})
    B->setAutoDefault(false);

  VXCtrlFocus1 = new TVXCtrlFocus(this);
  VXCtrlFocus1->setObjectName(QStringLiteral("VXCtrlFocus1"));
  // Turns off the focus colouring for radio buttons and the scan-line check box by clearing
  // Change. Every other control keeps it.
  auto NoColour = [this](QObject*, QObject* Comp, bool& Change, QColor&) {
    if (qobject_cast<QRadioButton*>(Comp) || Comp == cbUseScanlines)
      Change = false;
  };
  VXCtrlFocus1->OnBeforeFocus = NoColour;
  VXCtrlFocus1->OnAfterFocus = NoColour;

  // Every button handler runs inside RunCommand rather than being connected directly.
  auto Wire = [this](QPushButton* B, void (TDatasetDruckDlg::*Handler)()) {
    connect(B, &QPushButton::clicked, this, [this, Handler] { RunCommand([&] { (this->*Handler)(); }); });
  };
  Wire(BtnWeiter, &TDatasetDruckDlg::BtnWeiterClick);
  Wire(BtnZurueck, &TDatasetDruckDlg::BtnZurueckClick);
  Wire(BtnDruckerEinrichten, &TDatasetDruckDlg::BtnDruckerEinrichtenClick);
  Wire(BtnDruckpositionAendern, &TDatasetDruckDlg::BtnDruckpositionAendernClick);
  Wire(BtnKeinsFehlt, &TDatasetDruckDlg::BtnKeinsFehltClick);
  Wire(BtnAlleFehlen, &TDatasetDruckDlg::BtnAlleFehlenClick);
  Wire(BtnDruckvorschau, &TDatasetDruckDlg::BtnDruckvorschauClick);
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  // Filling the list blocks its signals; only the user's choice changes the printer.
  connect(cbDrucker, &QComboBox::currentIndexChanged, this,
          [this] { RunCommand([&] { cbDruckerChange(); }); });
  connect(cbUseScanlines, &QCheckBox::clicked, this, [this] { RunCommand([&] { cbUseScanlinesClick(); }); });
  // Typing into a range's edits chooses that range; values the program
  // sets do not.
  for (TZRTIntegerEdit* E : {edDSVon, edDSBis})
    connect(E, &QLineEdit::textEdited, this, [this] { rbDatensaetzeVonBis->setChecked(true); });
  for (TZRTIntegerEdit* E : {edSeiteVon, edSeiteBis})
    connect(E, &QLineEdit::textEdited, this, [this] { rbSeiteVonBis->setChecked(true); });
  // Set only here and never cleared. Once the user has typed a page end, UpdatePageTo keeps that
  // value for the rest of the dialog's life unless the run gets shorter than it.
  connect(edSeiteBis, &QLineEdit::textEdited, this, [this] { FPageToTyped = true; });
  // A new copy count changes how many pages the run fills, so the page limits are computed again.
  connect(edAnzahl, &QLineEdit::textEdited, this, [this] { RunCommand([&] { UpdatePageTo(); }); });

  Loaded();

  // What the form does when it is made.
  Pattern = FreePositions(Etikett->Positions());
  // Must exist before UpdateOffsetLabels, which only forwards to it, and before FormShow fills the
  // printer list through it.
  FPrinterPage = std::make_unique<TPrinterPage>(*this, *cbDrucker, *cbUseScanlines, *lblDruckpositionHorz,
                                                *lblDruckpositionVert);
  UpdateOffsetLabels();
  SetRecordMode(0);
  SetRecordFrom(1);
  SetRecordTo(1);
  // The preview edits Pattern through this pointer. The callback below then brings the page range
  // up to date.
  pbPreview->Attach(Etikett.get(), &Pattern);
  // Used positions on the first sheet push the run's last page on.
  pbPreview->OnPatternChanged = [this] { UpdatePageTo(); };
  FitPreview();
  // The business-card edition speaks of cards.
  for (QLabel* L : {Label1, Label3, Label4, Label5, Label7})
    L->setText(CardWords(L->text()));
  BtnKeinsFehlt->setText(CardWords(BtnKeinsFehlt->text()));
  // Centres the dialog on the primary screen when one is available.
  if (const QScreen* S = QGuiApplication::primaryScreen())
    move(S->availableGeometry().center() - rect().center());
}

TDatasetDruckDlg::~TDatasetDruckDlg() = default;

void TDatasetDruckDlg::SetEtikett(const TEtikett& Sheet)
{
  // The dialog works on its own copy, so the caller's sheet is not changed by anything the dialog
  // does.
  Etikett->Assign(Sheet);
  FitPreview();
  // A new sheet can have a different number of positions, so the pattern is rebuilt rather than
  // kept.
  Pattern = FreePositions(Etikett->Positions());
  // FormShow builds the page list from Pages, so clearing this bit only takes effect when it
  // happens before the first show.
  if (Etikett->Positions() == 1)
    Pages &= uint8_t(~pgPositionen);
  UpdatePageTo();
}

void TDatasetDruckDlg::FitPreview() { pbPreview->update(); }

void TDatasetDruckDlg::UpdateOffsetLabels() { FPrinterPage->UpdateOffsetLabels(); }

int TDatasetDruckDlg::GetRecordMode() const
{
  if (rbDatensaetzeAlle->isChecked())
    return 0;
  // Any state other than the two checked buttons counts as a page range, including none checked.
  return rbDatensaetzeVonBis->isChecked() ? 1 : 2;
}

void TDatasetDruckDlg::SetRecordMode(int Mode)
{
  (Mode == 0 ? rbDatensaetzeAlle : Mode == 1 ? rbDatensaetzeVonBis : rbSeiteVonBis)->setChecked(true);
}

int TDatasetDruckDlg::GetRecordFrom() const { return edDSVon->GetValue(); }
int TDatasetDruckDlg::GetRecordTo() const { return edDSBis->GetValue(); }
int TDatasetDruckDlg::GetPageFrom() const { return edSeiteVon->GetValue(); }
int TDatasetDruckDlg::GetPageTo() const { return edSeiteBis->GetValue(); }
int TDatasetDruckDlg::GetCopies() const { return edAnzahl->GetValue(); }

// Sets the start's value and the lower limit of both edits. For example, SetRecordFrom(5) makes 5
// the smallest value either record edit accepts.
void TDatasetDruckDlg::SetRecordFrom(int Value)
{
  edDSVon->SetValue(Value);
  edDSVon->LowerLimit = Value;
  edDSBis->LowerLimit = Value;
}

// Sets the end's value and the upper limit of both edits, so neither record edit goes past it.
void TDatasetDruckDlg::SetRecordTo(int Value)
{
  edDSBis->SetValue(Value);
  edDSBis->UpperLimit = Value;
  edDSVon->UpperLimit = Value;
}

void TDatasetDruckDlg::SetPageFrom(int Value)
{
  edSeiteVon->SetValue(Value);
  edSeiteVon->LowerLimit = Value;
  edSeiteBis->LowerLimit = Value;
}

void TDatasetDruckDlg::SetPageTo(int Value)
{
  edSeiteBis->SetValue(Value);
  edSeiteBis->UpperLimit = Value;
  edSeiteVon->UpperLimit = Value;
}

void TDatasetDruckDlg::SetRecordCount(int Count)
{
  // A negative count is treated as 0. The range end and both upper limits end at the count, but
  // never below 1, so an empty source still shows 1 .. 1.
  FRecordCount = std::max(0, Count);
  SetRecordTo(1);
  SetRecordTo(std::max(1, FRecordCount));
  SetPageFrom(1);
  // The page range starts at 1 and ends at the last page that this record count fills.
  UpdatePageTo();
}

void TDatasetDruckDlg::UpdatePageTo()
{
  // Copies are clamped whatever is in the edit. The pattern adds pages because used positions on
  // the first sheet push labels on.
  const int Last =
    SerialLastPage(FRecordCount, std::clamp(GetCopies(), 1, 1000), Etikett->Positions(), Pattern);
  if (!FPageToTyped) {
    // Sets both the value and the upper limits to the run's last page.
    SetPageTo(Last);
    return;
  }
  // A page end the user typed stays; only a page the run no longer has
  // becomes its last one.
  edSeiteBis->UpperLimit = Last;
  edSeiteVon->UpperLimit = Last;
  if (GetPageTo() > Last)
    edSeiteBis->SetValue(Last);
}

TSerialPrintAnswers TDatasetDruckDlg::Answers() const
{
  // A snapshot of the controls at this moment. Later edits do not change a result already taken.
  TSerialPrintAnswers A;
  A.RecordMode = GetRecordMode();
  A.RecordFrom = GetRecordFrom();
  A.RecordTo = GetRecordTo();
  A.PageFrom = GetPageFrom();
  A.PageTo = GetPageTo();
  A.Copies = std::clamp(GetCopies(), 1, 1000);
  A.Pattern = Pattern;
  return A;
}

void TDatasetDruckDlg::showEvent(QShowEvent* Event)
{
  TLocalizerForm::showEvent(Event);
  // FormShow runs only on the first show. Later shows, for example after the dialog is hidden,
  // keep the current page and page list.
  if (!FShown) {
    FShown = true;
    RunCommand([&] { FormShow(); });
  }
}

void TDatasetDruckDlg::AfterLocalize()
{
  // The caption names the printer and the button the step, in the language
  // just set.
  if (FShown) {
    setWindowTitle(PrintDialogCaption());
    ShowPage(FCurrentPage);
  }
}

void TDatasetDruckDlg::FormShow()
{
  // The printer page always comes first, and the other panels follow in a fixed order when their
  // bit is set. For example, Pages == pgAnzahl gives printer, then count.
  FPageList = {panDrucker};
  if (Pages & pgDesign)
    FPageList << panDesign;
  if (Pages & pgAnzahl)
    FPageList << panAnzahl;
  if (Pages & pgPositionen)
    FPageList << panEtikettenauswahl;
  // Shows the first page before the printer list is filled.
  ShowPage(0);
  FPrinterPage->FillPrinters();
  FPrinterPage->ShowPrinter();
  // The preview needs both a document window and its data set. Without them the button stays
  // hidden.
  BtnDruckvorschau->setVisible(Child != nullptr && Child->DataSet() != nullptr);
}

void TDatasetDruckDlg::ShowPage(int Index)
{
  // Both range checks allow the first call, when FCurrentPage is still -1, and an index outside
  // the list, which hides every panel.
  if (FCurrentPage >= 0 && FCurrentPage < FPageList.size()) {
    FPageList[FCurrentPage]->setEnabled(false);
    FPageList[FCurrentPage]->hide();
  }
  FCurrentPage = Index;
  if (FCurrentPage >= 0 && FCurrentPage < FPageList.size()) {
    FPageList[FCurrentPage]->setEnabled(true);
    FPageList[FCurrentPage]->show();
  }
  BtnZurueck->setEnabled(FCurrentPage > 0);
  // When the list holds only the printer page, page 0 is already the last one, and the button
  // reads "Drucken" at once.
  BtnWeiter->setText(GetLangText(FCurrentPage >= FPageList.size() - 1 ? QStringLiteral("IDS_Drucken")
                                                                      : QStringLiteral("IDS_Weiter")));
}

bool TDatasetDruckDlg::CheckRange()
{
  // An empty answer means the range is accepted.
  const QString Why = SerialRangeRefusal(Answers(), FRecordCount, Etikett->Positions());
  if (Why.isEmpty())
    return true;
  // Only jumps to the count page when that page is part of the list.
  const int Count = int(FPageList.indexOf(panAnzahl));
  if (Count >= 0 && Count != FCurrentPage)
    ShowPage(Count);
  platform::Messages().MessageBox(Why, QString(), platform::MsgType::Warning, platform::mbOK);
  // Mode 1 puts the cursor in the record end. Modes 0 and 2 both use the page end.
  TZRTIntegerEdit* End = GetRecordMode() == 1 ? edDSBis : edSeiteBis;
  End->setFocus(Qt::OtherFocusReason);
  End->selectAll();
  return false;
}

void TDatasetDruckDlg::BtnWeiterClick()
{
  // The range is checked where it is left and where the run starts.
  const bool Last = FCurrentPage >= FPageList.size() - 1;
  if ((Last || FPageList.value(FCurrentPage) == panAnzahl) && !CheckRange())
    return;
  if (!Last)
    ShowPage(FCurrentPage + 1);
  else
    accept();
}

void TDatasetDruckDlg::BtnZurueckClick()
{
  if (FCurrentPage > 0)
    ShowPage(FCurrentPage - 1);
}

void TDatasetDruckDlg::cbDruckerChange() { FPrinterPage->PrinterChosen(); }

void TDatasetDruckDlg::BtnDruckerEinrichtenClick() { GetPrinterSupport().ShowProperties(); }

void TDatasetDruckDlg::BtnDruckpositionAendernClick() { FPrinterPage->ChangePosition(); }

// Copies the box into the shared UseScanlines setting. This happens only on the user's click, not
// when the program sets the box.
void TDatasetDruckDlg::cbUseScanlinesClick() { UseScanlines = cbUseScanlines->isChecked(); }

void TDatasetDruckDlg::BtnKeinsFehltClick()
{
  Pattern = FreePositions(Etikett->Positions());
  pbPreview->update();
  UpdatePageTo();
}

void TDatasetDruckDlg::BtnAlleFehlenClick()
{
  // One '0' for each position, so every position of the first sheet is marked as missing.
  Pattern = QString(Etikett->Positions(), QLatin1Char('0'));
  pbPreview->update();
  UpdatePageTo();
}

void TDatasetDruckDlg::BtnDruckvorschauClick()
{
  // Generating is set for the whole run, so a second click during a preview does nothing.
  if (!Child || !Child->DataSet() || Generating)
    return;
  // The preview shows what the print would do: a range that names no
  // record is refused as the print refuses it.
  if (!CheckRange())
    return;
  // With no row selected, currentRow gives -1, and the first design is used.
  const int Index = std::max(0, lbDesign->currentRow());
  // An index past the window's design count leaves no design to show, and nothing happens.
  TEinzelEtikett* Design = Index < Child->DesignCount() ? Child->Design(Index) : nullptr;
  if (!Design)
    return;
  // The generator lives on this stack frame. FGenerator points to it only while RunSerialPreview
  // runs.
  TSerialPreviewGenerator G(*Etikett, *Design, *Child->DataSet(), Child);
  G.Answers = Answers();
  Generating = true;
  StopPreview = false;
  FGenerator = &G;
  // The guard clears both fields on every way out, including an exception, so FormCloseQuery never
  // reaches a generator that is gone.
  struct Done
  {
    TDatasetDruckDlg* D;
    ~Done()
    {
      D->Generating = false;
      D->FGenerator = nullptr;
    }
  } Guard{this};
  RunSerialPreview(this, G);
}

bool TDatasetDruckDlg::FormCloseQuery()
{
  // The stop is asked for even when no preview runs. Closing is allowed only once Generating is
  // false again.
  StopPreview = true;
  if (FGenerator)
    FGenerator->Stop();
  return !Generating;
}

void TDatasetDruckDlg::closeEvent(QCloseEvent* Event)
{
  // Closing the window, Escape and "Abbrechen" all pass through FormCloseQuery, so none of them
  // closes the dialog during a preview.
  if (!FormCloseQuery()) {
    Event->ignore();
    return;
  }
  TLocalizerForm::closeEvent(Event);
}

void TDatasetDruckDlg::reject()
{
  if (!FormCloseQuery())
    return;
  TLocalizerForm::reject();
}
