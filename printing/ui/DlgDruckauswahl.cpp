/*
 * Builds and runs the four-page print wizard: the printer and its offset, the designs, the count
 * of labels or sheets, and the positions already used on the first sheet. The constructor lays the
 * pages out on a stacked widget and routes most buttons through RunCommand. It hands the printer
 * page to a TPrinterPage helper, which fills the printer list and the offset labels.
 * cmdWeiterClick and cmdZurueckClick move between pages, skipping page 1 when the list holds one
 * design and swapping "Weiter" for "Drucken" on the last page. The dialog keeps its own sheet and
 * the Pattern string; the position preview draws from both, and the sheet preview reads them
 * together with the answers of the count page.
 */
#include "printing/ui/DlgDruckauswahl.h"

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
#include "printing/PrinterChoice.h"
#include "printing/SheetPreview.h"
#include "printing/ui/FormBuild.h"
#include "printing/ui/PositionPreview.h"
#include "printing/ui/PreviewProgressDlg.h"
#include "printing/ui/PrinterPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <algorithm>

TDlgDruckauswahl::TDlgDruckauswahl(QWidget* Parent)
  : TLocalizerForm(Parent), Pattern(FreePositions(1024)), Etikett(std::make_unique<TEtikett>())
{
  setObjectName(QStringLiteral("DlgDruckauswahl"));
  setWindowTitle(QStringLiteral("Drucken"));
  QFont F = font();
  AssignStatusFont(F);
  setFont(F);
  setFixedSize(457, 344);

  nb = Place(new QStackedWidget(this), "nb", 0, 0, 457, 298);
  // Pages are added in order, so the stack index is the page number that cmdWeiterClick and
  // cmdZurueckClick count with.
  QWidget* Page[4];
  for (QWidget*& P : Page) {
    P = new QWidget(nb);
    nb->addWidget(P);
  }

  // Page 0: the printer.
  lblDrucker = PlaceText<QLabel>(Page[0], "lblDrucker", "Drucker:", 16, 16, 300, 16);
  MakeBold(lblDrucker);
  cbDrucker = Place(new QComboBox(Page[0]), "cbDrucker", 16, 36, 290, 24);
  BtnDruckerEinrichten =
    PlaceText<QPushButton>(Page[0], "BtnDruckerEinrichten", "Einrichten...", 318, 35, 120, 26);
  lblDruckposition = PlaceText<QLabel>(Page[0], "lblDruckposition", "Druckposition:", 16, 84, 300, 16);
  MakeBold(lblDruckposition);
  lblDruckpositionHorz = PlaceText<QLabel>(Page[0], "lblDruckpositionHorz", "", 16, 106, 290, 16);
  lblDruckpositionVert = PlaceText<QLabel>(Page[0], "lblDruckpositionVert", "", 16, 124, 290, 16);
  BtnDruckpositionAendern =
    PlaceText<QPushButton>(Page[0], "BtnDruckpositionAendern", "Ändern...", 318, 102, 120, 26);
  cbUseScanlines =
    PlaceText<QCheckBox>(Page[0], "cbUseScanlines", "Bitmaps zeilenweise ausgeben", 16, 176, 300, 20);
  lblUseScanlines = PlaceText<QLabel>(Page[0], "lblUseScanlines", "(bei Druckproblemen)", 36, 196, 280, 16);

  // Page 1: the designs.
  Label1 = PlaceText<QLabel>(Page[1], "Label1", "Welche Designs sollen gedruckt werden?", 16, 16, 420, 16);
  MakeBold(Label1);
  Label6 = PlaceText<QLabel>(Page[1], "Label6", "Bitte markieren Sie die zu druckenden Einzeldesigns", 16, 38,
                             420, 16);
  lbEtikett = Place(new QListWidget(Page[1]), "lbEtikett", 16, 62, 290, 220);
  lbEtikett->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cmdAlle = PlaceText<QPushButton>(Page[1], "cmdAlle", "alle", 318, 62, 120, 26);
  cmdActiveEtikett = PlaceText<QPushButton>(Page[1], "cmdActiveEtikett", "aktives Design", 318, 94, 120, 26);
  cmdActiveEtikett->hide();

  // Page 2: how many.
  Label2 = PlaceText<QLabel>(Page[2], "Label2", "Wieviele Designs sollen gedruckt werden?", 16, 16, 420, 16);
  MakeBold(Label2);
  rbNrLabels = PlaceText<QRadioButton>(Page[2], "rbNrLabels", "Anzahl Einzeldesigns", 16, 50, 300, 20);
  rbNrLabels->setChecked(true);
  edNrLabel = Place(new TZRTIntegerEdit(Page[2]), "edNrLabel", 36, 74, 60, 22);
  edNrLabel->SetValue(1);
  lLabel =
    PlaceText<QLabel>(Page[2], "lLabel", "Einzeldesigns werden von jedem Typ gedruckt", 104, 77, 340, 16);
  rbNrBoegen = PlaceText<QRadioButton>(Page[2], "rbNrBoegen", "Anzahl Bögen", 16, 112, 300, 20);
  edNrBoegen = Place(new TZRTIntegerEdit(Page[2]), "edNrBoegen", 36, 136, 60, 22);
  edNrBoegen->SetValue(1);
  lBoegen = PlaceText<QLabel>(Page[2], "lBoegen", "Bögen werden mit den ausgewählten Designs gefüllt", 104,
                              139, 340, 16);
  cbZusammenhalten =
    PlaceText<QCheckBox>(Page[2], "cbZusammenhalten", "Gleiche Designs zusammenhalten", 16, 184, 300, 20);
  cbZusammenhalten->setChecked(true);
  // As many as the copies of the other print dialogs. The fields are
  // checked when left and before the next page: the job starts from a page
  // without them, so closing the wizard does not check them again.
  for (TZRTIntegerEdit* E : {edNrLabel, edNrBoegen}) {
    SetFormChecks(*E, false);
    E->LowerLimit = 1;
    E->UpperLimit = 1000;
  }

  // Page 3: the positions already used.
  Label5 =
    PlaceText<QLabel>(Page[3], "Label5", "Welche Etiketten fehlen auf dem ersten Bogen?", 16, 12, 430, 16);
  MakeBold(Label5);
  Label7 = PlaceText<QLabel>(
    Page[3], "Label7", "Bitte markieren Sie die Etiketten, die auf dem ersten Bogen fehlen", 16, 44, 224, 48);
  Label7->setWordWrap(true);
  Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  cmdKeinsFehlt = PlaceText<QPushButton>(Page[3], "cmdKeinsFehlt", "Kein Etikett fehlt", 16, 104, 150, 26);
  cmdAlleFehlen = PlaceText<QPushButton>(Page[3], "cmdAlleFehlen", "Alle  fehlen", 16, 136, 150, 26);
  Label3 = PlaceText<QLabel>(Page[3], "Label3", "Achtung: Nicht mit gestanzten Papieren verwenden", 16, 250,
                             224, 32);
  Label3->setWordWrap(true);
  Label3->hide();
  Panel1 = Place(new QWidget(Page[3]), "Panel1", 256, 36, 185, 221);
  pbPreview = new TPositionPreview(Panel1);
  pbPreview->setGeometry(2, 1, 181, 219);
  pbPreview->setCursor(Qt::PointingHandCursor);

  // The buttons below the pages.
  BtnDruckvorschau = PlaceText<QPushButton>(this, "BtnDruckvorschau", "Druckvorschau", 8, 308, 100, 26);
  BtnDruckvorschau->hide();
  cmdZurueck = PlaceText<QPushButton>(this, "cmdZurueck", "Zurück", 196, 308, 80, 26);
  cmdWeiter = PlaceText<QPushButton>(this, "cmdWeiter", "Weiter", 280, 308, 80, 26);
  cmdDrucken = PlaceText<QPushButton>(this, "cmdDrucken", "Drucken", 280, 308, 80, 26);
  cmdAbbruch = PlaceText<QPushButton>(this, "cmdAbbruch", "Abbrechen", 368, 308, 80, 26);
  cmdWeiter->setDefault(true);
  for (QPushButton* B : {cmdZurueck, cmdDrucken, cmdAbbruch, BtnDruckvorschau})
    B->setAutoDefault(false);

  VXCtrlFocus1 = new TVXCtrlFocus(this);
  VXCtrlFocus1->setObjectName(QStringLiteral("VXCtrlFocus1"));
  // Radio buttons and the scan-line box keep their own colour.
  auto NoColour = [this](QObject*, QObject* Comp, bool& Change, QColor&) {
    if (qobject_cast<QRadioButton*>(Comp) || Comp == cbUseScanlines)
      Change = false;
  };
  VXCtrlFocus1->OnBeforeFocus = NoColour;
  VXCtrlFocus1->OnAfterFocus = NoColour;

  // Handler is captured by value in the slot, so the member pointer passed to Wire need not
  // outlive the call.
  auto Wire = [this](QPushButton* B, void (TDlgDruckauswahl::*Handler)()) {
    connect(B, &QPushButton::clicked, this, [this, Handler] { RunCommand([&] { (this->*Handler)(); }); });
  };
  Wire(cmdWeiter, &TDlgDruckauswahl::cmdWeiterClick);
  Wire(cmdZurueck, &TDlgDruckauswahl::cmdZurueckClick);
  Wire(cmdDrucken, &TDlgDruckauswahl::cmdDruckenClick);
  Wire(BtnDruckerEinrichten, &TDlgDruckauswahl::BtnDruckerEinrichtenClick);
  Wire(BtnDruckpositionAendern, &TDlgDruckauswahl::BtnDruckpositionAendernClick);
  Wire(cmdAlle, &TDlgDruckauswahl::cmdAlleClick);
  Wire(cmdKeinsFehlt, &TDlgDruckauswahl::cmdKeinsFehltClick);
  Wire(cmdAlleFehlen, &TDlgDruckauswahl::cmdAlleFehlenClick);
  Wire(BtnDruckvorschau, &TDlgDruckauswahl::BtnDruckvorschauClick);
  // Cancel closes the dialog directly with reject, not through RunCommand.
  connect(cmdAbbruch, &QPushButton::clicked, this, &QDialog::reject);
  connect(cbUseScanlines, &QCheckBox::clicked, this, [this] { RunCommand([&] { cbUseScanlinesClick(); }); });
  connect(rbNrLabels, &QRadioButton::clicked, this, [this] { RunCommand([&] { OptionClick(rbNrLabels); }); });
  connect(rbNrBoegen, &QRadioButton::clicked, this, [this] { RunCommand([&] { OptionClick(rbNrBoegen); }); });
  // With this filter, a key pressed in a count field reaches eventFilter before the field, which
  // can then switch the radio choice.
  edNrLabel->installEventFilter(this);
  edNrBoegen->installEventFilter(this);

  Loaded();

  // What the form does when it is made.
  nb->setCurrentIndex(0);
  cmdDrucken->hide();
  cmdZurueck->setEnabled(false);
  // Enables the label count and disables the sheet count, to match the radio button checked just
  // above.
  OptionClick(rbNrLabels);
  FPrinterPage = std::make_unique<TPrinterPage>(*this, *cbDrucker, *cbUseScanlines, *lblDruckpositionHorz,
                                                *lblDruckpositionVert);
  FPrinterPage->FillPrinters();
  // Connected only after FillPrinters, so filling the list does not call cbDruckerChange.
  connect(cbDrucker, &QComboBox::currentIndexChanged, this,
          [this] { RunCommand([&] { cbDruckerChange(); }); });
  FPrinterPage->ShowPrinter();
  cmdAlleFehlen->hide();
  // The preview draws from the dialog's sheet and Pattern through pointers, so changing either
  // shows after an update() of pbPreview.
  pbPreview->Attach(Etikett.get(), &Pattern);
  // Called once here, now that FPrinterPage exists, so the caption and the offset labels are set
  // as well as the card words.
  AfterLocalize();
}

void TDlgDruckauswahl::AfterLocalize()
{
  // The business-card edition speaks of cards, in the texts of the language
  // just set.
  for (QLabel* L : {Label5, Label7})
    L->setText(CardWords(L->text()));
  cmdKeinsFehlt->setText(CardWords(cmdKeinsFehlt->text()));
  // Before the constructor has made FPrinterPage, the caption and the offset labels are left as
  // they are.
  if (FPrinterPage) {
    setWindowTitle(PrintDialogCaption());
    UpdateOffsetLabels();
  }
}

TDlgDruckauswahl::~TDlgDruckauswahl() = default;

void TDlgDruckauswahl::SetEtikett(const TEtikett& Sheet)
{
  // Assign fills the dialog's own sheet, the one the preview is attached to; update() repaints the
  // preview with it.
  Etikett->Assign(Sheet);
  pbPreview->update();
}

void TDlgDruckauswahl::UpdateOffsetLabels() { FPrinterPage->UpdateOffsetLabels(); }

void TDlgDruckauswahl::cmdWeiterClick()
{
  int Page = nb->currentIndex();
  // Past page 2 "Weiter" is hidden; this guard keeps a late click from going beyond the last page.
  if (Page > 2)
    return;
  // A count out of its range keeps the page, with the range message.
  if (Page == 2)
    for (TZRTIntegerEdit* E : {edNrLabel, edNrBoegen}) {
      QChar Whole;
      if (E->isEnabled() && !E->ValidateInput(Whole))
        return;
    }
  cmdZurueck->setEnabled(true);
  ++Page;
  // One design: nothing to choose.
  if (Page == 1 && lbEtikett->count() == 1)
    ++Page;
  // Called before the page changes, so its focus test still sees the page being left.
  if (Page == 3)
    SwapNextButton(cmdWeiter, cmdDrucken);
  nb->setCurrentIndex(Page);
  if (Page == 2)
    FocusCount();
}

void TDlgDruckauswahl::FocusCount()
{
  // The count is what this page asks for: a number typed at once goes into
  // the count chosen, replacing it, not to the radio button or the button
  // the keyboard would stay on.
  for (TZRTIntegerEdit* E : {edNrLabel, edNrBoegen})
    if (E->isEnabled()) {
      E->setFocus(Qt::TabFocusReason);
      E->selectAll();
    }
}

void TDlgDruckauswahl::SwapNextButton(QPushButton* Hidden, QPushButton* Shown)
{
  // The keyboard leaving with the page or the button would land on a button
  // of the next page, which then takes Enter for itself while the other one
  // is drawn as the default: it goes to the button that takes the place of
  // the one it was on.
  const QWidget* Focus = QApplication::focusWidget();
  // Leaving is true when the keyboard is on the button being hidden or on any widget of the
  // current page.
  const bool Leaving = Focus && (Focus == Hidden || nb->currentWidget()->isAncestorOf(Focus));
  Shown->show();
  Shown->setDefault(true);
  if (Leaving)
    Shown->setFocus(Qt::OtherFocusReason);
  Hidden->hide();
}

void TDlgDruckauswahl::cmdZurueckClick()
{
  int Page = nb->currentIndex();
  if (Page == 0)
    return;
  // Called on every step back, before the page changes. From pages 1 and 2 it only makes "Weiter"
  // the default again, and it moves the keyboard there if the keyboard was on the page being left.
  SwapNextButton(cmdDrucken, cmdWeiter);
  --Page;
  // Example: from page 2 with one design, Page goes to 1 and then to 0, and the branch below
  // disables "Zurück".
  if (Page == 1 && lbEtikett->count() == 1)
    --Page;
  nb->setCurrentIndex(Page);
  if (Page == 2)
    FocusCount();
  if (Page == 0)
    cmdZurueck->setEnabled(false);
}

void TDlgDruckauswahl::cmdDruckenClick()
{
  // The scan-line setting is written only here, so Cancel leaves the stored one unchanged.
  WriteUseScanlines(cbUseScanlines->isChecked());
  accept();
}

void TDlgDruckauswahl::cbDruckerChange() { FPrinterPage->PrinterChosen(); }

void TDlgDruckauswahl::BtnDruckerEinrichtenClick() { GetPrinterSupport().ShowProperties(); }

void TDlgDruckauswahl::BtnDruckpositionAendernClick() { FPrinterPage->ChangePosition(); }

void TDlgDruckauswahl::cbUseScanlinesClick() { UseScanlines = cbUseScanlines->isChecked(); }

void TDlgDruckauswahl::cmdAlleClick() { lbEtikett->selectAll(); }

void TDlgDruckauswahl::OptionClick(QObject* Sender)
{
  // Any Sender other than the two radio buttons disables both counts.
  const bool Labels = Sender == rbNrLabels;
  const bool Sheets = Sender == rbNrBoegen;
  edNrLabel->setEnabled(Labels);
  lLabel->setEnabled(Labels);
  edNrBoegen->setEnabled(Sheets);
  lBoegen->setEnabled(Sheets);
}

void TDlgDruckauswahl::cmdKeinsFehltClick()
{
  // fill keeps the length of 1024 and sets every position to '1', the character the preview
  // padding also uses.
  Pattern.fill(QLatin1Char('1'));
  pbPreview->update();
}

void TDlgDruckauswahl::cmdAlleFehlenClick()
{
  Pattern.fill(QLatin1Char('0'));
  pbPreview->update();
}

void TDlgDruckauswahl::SetItemDesign(int Index, TEinzelEtikett* Design)
{
  // An Index out of range gives no item, and nothing is stored.
  if (QListWidgetItem* Item = lbEtikett->item(Index))
    Item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(Design)));
}

TEinzelEtikett* TDlgDruckauswahl::ItemDesign(int Index) const
{
  const QListWidgetItem* Item = lbEtikett->item(Index);
  // Null for an Index out of range or for an item that was never given a design, since an empty
  // QVariant yields a null void*.
  return Item ? static_cast<TEinzelEtikett*>(Item->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TDlgDruckauswahl::BtnDruckvorschauClick()
{
  // FPreviewing stays true until RunSheetPreview returns, so a second click made meanwhile starts
  // no second preview.
  if (FPreviewing)
    return;
  std::vector<TEinzelEtikett*> Chosen;
  for (int i = 0; i < lbEtikett->count(); ++i)
    if (lbEtikett->item(i)->isSelected() && ItemDesign(i))
      Chosen.push_back(ItemDesign(i));
  // As on paper: the labels are shared out among the designs.
  if (Chosen.empty()) {
    platform::ShowError(GetLangText(QStringLiteral("IDS_ETIKETTPRINTER3")));
    return;
  }
  TSheetPreviewGenerator G(*Etikett, std::move(Chosen));
  G.Answers.CountIsSheets = rbNrBoegen->isChecked();
  G.Answers.LabelCount = edNrLabel->GetValue();
  G.Answers.SheetCount = edNrBoegen->GetValue();
  G.Answers.KeepTogether = cbZusammenhalten->isChecked();
  const int n = Etikett->Positions();
  // Example: for a sheet of 24 positions, the first 24 characters of Pattern are taken. A shorter
  // Pattern would be padded to 24 with '1', and a sheet of more than 1024 positions is padded in
  // the same way.
  G.Answers.Pattern = Pattern.left(n).leftJustified(n, QLatin1Char('1'));
  FPreviewing = true;
  // Guard resets FPreviewing when the method leaves, also when RunSheetPreview throws.
  struct Done
  {
    bool& Flag;
    ~Done() { Flag = false; }
  } Guard{FPreviewing};
  RunSheetPreview(this, G);
}

bool TDlgDruckauswahl::eventFilter(QObject* Watched, QEvent* Event)
{
  // A key in a count field chooses that kind of count.
  if (Event->type() == QEvent::KeyPress) {
    // setChecked does not emit clicked, so OptionClick is called by hand to enable the field being
    // typed in.
    if (Watched == edNrLabel && !rbNrLabels->isChecked()) {
      rbNrLabels->setChecked(true);
      OptionClick(rbNrLabels);
    } else if (Watched == edNrBoegen && !rbNrBoegen->isChecked()) {
      rbNrBoegen->setChecked(true);
      OptionClick(rbNrBoegen);
    }
  }
  // The key is not consumed: it still reaches the field, so the typed character goes into the
  // count just chosen.
  return TLocalizerForm::eventFilter(Watched, Event);
}
