/*
 * Builds the settings dialog for printing a picture catalogue, the small window shown while it
 * prints, and ExecutePrintSettings, which runs the dialog. ExecutePrintSettings sets A4 paper,
 * remembers the application printer's index, then calls Fill to copy the settings into the
 * widgets. Fill also raises the margins to the printer's minimum. On OK, Take copies the widgets
 * back into the settings; on Cancel, the old printer index is restored. Picking a printer in the
 * combo switches the application printer at once, takes over its paper and applies its margins
 * again. The progress window only records a cancel request in Cancelled, for the code running the
 * job to read.
 */
#include "pictures/ui/DlgGrafikenDrucken.h"

#include "core/PrinterSupport.h"
#include "core/ui/CommandWrapper.h"
#include "core/ui/FormUtils.h"
#include "core/ui/KVSpinEdit.h"
#include "core/ui/ZRTValidateEdit.h"
#include "core/ui/kEnterAsTab.h"
#include "pictures/ui/GrafikKatalog.h"
#include "platform/CanvasPrinter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Returns the widget it was given, so one expression can create a widget, name it and use it.
template <typename T>
T* Named(T* W, const char* Name)
{
  W->setObjectName(QString::fromLatin1(Name));
  return W;
}

// Stacks one radio button per item, 22 px apart, from y = 22. Each button's id is its position in
// Items, so checkedId() and button() map directly to the stored indices. For example, "mit Rahmen"
// has id 1. The QButtonGroup is handed back through Group and is parented to the box, so it is
// deleted with it.
QGroupBox* RadioGroup(QWidget* Parent, const char* Name, const QString& Title, const QStringList& Items,
                      QButtonGroup*& Group, const QRect& R)
{
  auto* g = Named(new QGroupBox(Title, Parent), Name);
  g->setGeometry(R);
  Group = new QButtonGroup(g);
  for (int i = 0; i < Items.size(); ++i) {
    auto* b = new QRadioButton(Items[i], g);
    b->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(Name)).arg(i));
    b->setGeometry(10, 22 + 22 * i, R.width() - 20, 20);
    Group->addButton(b, i);
  }
  return g;
}

// Margin fields are in centimetres and limited to 0 to 5. Each is 60×24 px at X, Y.
TZRTFloatEdit* MarginEdit(QWidget* Parent, const char* Name, int X, int Y)
{
  auto* e = Named(new TZRTFloatEdit(Parent), Name);
  e->setGeometry(X, Y, 60, 24);
  e->LowerLimit = 0;
  e->UpperLimit = 5;
  SetFormChecks(*e);
  return e;
}

} // namespace

// Builds a fixed layout, so widgets are placed by absolute geometry. The printer list is filled
// once here, not each time the dialog opens.
TDlgGrafikenDrucken::TDlgGrafikenDrucken(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgGrafikenDrucken"));
  setWindowTitle(QStringLiteral("Drucken"));
  setFixedSize(560, 420);
  QFont f = font();
  AssignStatusFont(f);
  setFont(f);

  GroupBox2 = Named(new QGroupBox(QStringLiteral("Optionen"), this), "GroupBox2");
  GroupBox2->setGeometry(8, 8, 270, 110);
  Named(new QLabel(QStringLiteral("Anzahl Bilder pro Zeile:"), GroupBox2), "Label2")
    ->setGeometry(10, 26, 170, 20);
  spinAnzahlBilder = Named(new TKVSpinEdit(GroupBox2), "spinAnzahlBilder");
  spinAnzahlBilder->setGeometry(190, 24, 60, 24);
  spinAnzahlBilder->MinValue = 1;
  spinAnzahlBilder->MaxValue = 30;
  cbDateinamen = Named(new QCheckBox(QStringLiteral(" Dateinamen mitdrucken"), GroupBox2), "cbDateinamen");
  cbDateinamen->setGeometry(10, 54, 250, 20);
  cbUnterverzeichnisse = Named(new QCheckBox(QStringLiteral(" Unterverzeichnisse einschließen"), GroupBox2),
                               "cbUnterverzeichnisse");
  cbUnterverzeichnisse->setGeometry(10, 80, 250, 20);

  rgDarstellung = RadioGroup(
    this, "rgDarstellung", QStringLiteral("Darstellung"),
    {QStringLiteral("einfach"), QStringLiteral("mit Rahmen"), QStringLiteral("mit Rahmen und Schatten")},
    Darstellung, QRect(286, 8, 266, 110));

  GroupBox1 = Named(new QGroupBox(QStringLiteral("Seitenränder in cm"), this), "GroupBox1");
  GroupBox1->setGeometry(8, 126, 270, 90);
  Named(new QLabel(QStringLiteral("links:"), GroupBox1), "Label1")->setGeometry(10, 26, 50, 20);
  edRandli = MarginEdit(GroupBox1, "edRandli", 64, 24);
  Named(new QLabel(QStringLiteral("rechts:"), GroupBox1), "Label3")->setGeometry(140, 26, 50, 20);
  edRandre = MarginEdit(GroupBox1, "edRandre", 196, 24);
  Named(new QLabel(QStringLiteral("oben:"), GroupBox1), "Label4")->setGeometry(10, 56, 50, 20);
  edRandob = MarginEdit(GroupBox1, "edRandob", 64, 54);
  Named(new QLabel(QStringLiteral("unten:"), GroupBox1), "Label5")->setGeometry(140, 56, 50, 20);
  edRandun = MarginEdit(GroupBox1, "edRandun", 196, 54);

  GroupBox3 = Named(new QGroupBox(QStringLiteral("Drucker"), this), "GroupBox3");
  GroupBox3->setGeometry(286, 126, 266, 90);
  cbDrucker = Named(new QComboBox(GroupBox3), "cbDrucker");
  cbDrucker->setGeometry(10, 24, 246, 24);
  // Sorted by the names shown; each item keeps its device name.
  // Queues added or deleted since the program started.
  RefreshPrinterList();
  // The combo is built from this sorted copy. cbDruckerChange looks names up in the unsorted list,
  // so a combo index is never used as a printer index.
  QStringList printers = platform::ApplicationPrinter().InstalledPrinters();
  std::sort(printers.begin(), printers.end(), [](const QString& A, const QString& B) {
    return PrinterDisplayName(A).compare(PrinterDisplayName(B), Qt::CaseInsensitive) < 0;
  });
  for (const QString& name : printers)
    cbDrucker->addItem(PrinterDisplayName(name), name);
  BtnDruckerEinrichten =
    Named(new QPushButton(QStringLiteral("Einrichten..."), GroupBox3), "BtnDruckerEinrichten");
  BtnDruckerEinrichten->setGeometry(156, 56, 100, 25);

  rgAufloesung = RadioGroup(this, "rgAufloesung", QStringLiteral("Auflösung"),
                            {QStringLiteral("niedrig (schnell)"), QStringLiteral("mittel (langsam)"),
                             QStringLiteral("hoch (sehr langsam, viel Speicher)")},
                            Aufloesung, QRect(8, 224, 544, 94));

  GroupBox4 = Named(new QGroupBox(QStringLiteral("Druckdatei Optionen"), this), "GroupBox4");
  GroupBox4->setGeometry(8, 322, 544, 58);
  cbSinglePage =
    Named(new QCheckBox(QStringLiteral("Jede Seite als eigenen Druckjob generieren (bei Spool Problemen)"),
                        GroupBox4),
          "cbSinglePage");
  cbSinglePage->setGeometry(10, 18, 524, 18);
  cbAskForPage = Named(
    new QCheckBox(QStringLiteral("Druckstart jeder Seite erfragen (bei Festplattenspeicherplatzproblemen)"),
                  GroupBox4),
    "cbAskForPage");
  cbAskForPage->setGeometry(10, 37, 524, 18);

  BtnOK = Named(new QPushButton(QStringLiteral("OK"), this), "BtnOK");
  BtnOK->setGeometry(372, 388, 85, 25);
  BtnOK->setDefault(true);
  BtnAbbrechen = Named(new QPushButton(QStringLiteral("Abbrechen"), this), "BtnAbbrechen");
  BtnAbbrechen->setGeometry(465, 388, 85, 25);
  kEnterAsTab1 = new TkEnterAsTab(this);
  kEnterAsTab1->setObjectName(QStringLiteral("kEnterAsTab1"));

  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
  // QComboBox::activated fires only on a user's choice, not on setCurrentIndex. Because of that,
  // Fill selecting the current printer does not switch printers or apply margins a second time.
  connect(cbDrucker, &QComboBox::activated, this, [this] { RunCommand([this] { cbDruckerChange(); }); });
  connect(BtnDruckerEinrichten, &QPushButton::clicked, this,
          [this] { RunCommand([this] { BtnDruckerEinrichtenClick(); }); });
  Loaded();
}

// Settings hold margins in millimetres and the fields show centimetres, so a stored 20 shows as 2.
// Take multiplies by 10 on the way back.
void TDlgGrafikenDrucken::Fill(const TGrafikDruckSettings& S)
{
  edRandli->SetValue(S.RandLinks / 10);
  edRandre->SetValue(S.RandRechts / 10);
  edRandob->SetValue(S.RandOben / 10);
  edRandun->SetValue(S.RandUnten / 10);
  cbDateinamen->setChecked(S.FileNames);
  cbUnterverzeichnisse->setChecked(S.SubDirs);
  cbSinglePage->setChecked(S.SinglePage);
  cbAskForPage->setChecked(S.AskForPage);
  spinAnzahlBilder->SetValue(S.NumCellsX);
  // An out-of-range stored style or resolution is clamped to the nearest button, so 5 checks
  // button 2 and -1 checks button 0.
  if (auto* b = Darstellung->button(std::clamp(S.DrawStyle, 0, 2)))
    b->setChecked(true);
  if (auto* b = Aufloesung->button(std::clamp(S.Aufloesung, 0, 2)))
    b->setChecked(true);
  // If the application printer's device is not in the list, findData gives -1 and the combo shows
  // no printer.
  cbDrucker->setCurrentIndex(cbDrucker->findData(platform::ApplicationPrinter().DeviceName()));
  // Runs last, so margins loaded from the settings are checked against the current printer.
  ApplyPrinterMargins();
}

// A group with nothing checked reports -1 from checkedId(), which is stored as 0.
void TDlgGrafikenDrucken::Take(TGrafikDruckSettings& S) const
{
  S.RandLinks = edRandli->GetValue() * 10;
  S.RandRechts = edRandre->GetValue() * 10;
  S.RandOben = edRandob->GetValue() * 10;
  S.RandUnten = edRandun->GetValue() * 10;
  S.FileNames = cbDateinamen->isChecked();
  S.SubDirs = cbUnterverzeichnisse->isChecked();
  S.SinglePage = cbSinglePage->isChecked();
  S.AskForPage = cbAskForPage->isChecked();
  S.NumCellsX = spinAnzahlBilder->GetValue();
  S.DrawStyle = std::max(0, Darstellung->checkedId());
  S.Aufloesung = std::max(0, Aufloesung->checkedId());
}

// Each margin is only ever raised to the printer's unprintable border, never lowered. For example,
// a left border of 4 mm makes a 0.3 cm margin 0.4 cm, while 1.5 cm stays as it is.
void TDlgGrafikenDrucken::ApplyPrinterMargins()
{
  TPrinterBorders b;
  GetPrinterSupport().GetPrinterBorders(b);
  const auto raise = [](TZRTFloatEdit* E, float MM) {
    if (E->GetValue() < MM / 10)
      E->SetValue(MM / 10);
  };
  raise(edRandli, b.LeftMM);
  raise(edRandre, b.RightMM);
  raise(edRandob, b.TopMM);
  raise(edRandun, b.BottomMM);
}

// Switches the application printer immediately, which is why ExecutePrintSettings has to undo it
// on Cancel. A device that is no longer installed gives i < 0 and changes nothing. The printer
// index is set first so that the paper and margin steps read the new printer.
void TDlgGrafikenDrucken::cbDruckerChange()
{
  platform::PrinterDevice& p = platform::ApplicationPrinter();
  const int i = p.InstalledPrinters().indexOf(cbDrucker->currentData().toString());
  if (i < 0)
    return;
  p.SetPrinterIndex(i);
  GetPrinterSupport().TakeOverPaper();
  ApplyPrinterMargins();
}

// Opens the property sheet of the printer currently chosen, which cbDruckerChange has already made
// the application printer.
void TDlgGrafikenDrucken::BtnDruckerEinrichtenClick() { GetPrinterSupport().ShowProperties(); }

// ---------------------------------------------------------------------------

TDlgGrafikDruckAbbrechen::TDlgGrafikDruckAbbrechen(QWidget* Parent) : TLocalizerForm(Parent)
{
  setObjectName(QStringLiteral("DlgGrafikDruckAbbrechen"));
  setWindowTitle(QStringLiteral("Grafiken drucken"));
  // The title bar has no close button. Escape goes through reject() to the cancel flag, so the
  // window itself stays open.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(400, 190);
  Label1 =
    Named(new QLabel(QStringLiteral("Das Drucken vieler Grafiken kann je nach Größe der Einzelbilder sehr "
                                    "lange dauern."),
                     this),
          "Label1");
  Label1->setWordWrap(true);
  Label1->setGeometry(10, 8, 380, 36);
  GroupBox1 = Named(new QGroupBox(this), "GroupBox1");
  GroupBox1->setGeometry(10, 48, 380, 64);
  lGrafik = Named(new QLabel(GroupBox1), "lGrafik");
  lGrafik->setGeometry(10, 10, 360, 20);
  lSeite = Named(new QLabel(GroupBox1), "lSeite");
  lSeite->setGeometry(10, 34, 360, 20);
  Progressbar = Named(new QProgressBar(this), "Progressbar");
  // The bar runs from 0 to 100, as a percentage.
  Progressbar->setRange(0, 100);
  Progressbar->setGeometry(10, 120, 380, 20);
  BtnAbbrechen = Named(new QPushButton(QStringLiteral("Abbrechen"), this), "BtnAbbrechen");
  BtnAbbrechen->setGeometry(158, 152, 85, 25);
  // The click only sets Cancelled; the dialog is not closed here.
  connect(BtnAbbrechen, &QPushButton::clicked, this, [this] { BtnAbbrechenClick(); });
  Loaded();
}

void TDlgGrafikDruckAbbrechen::BeforeLocalize()
{
  // Raised when not one row of cells fits between the margins.
  AddDefaultText(
    QStringLiteral("KeineBildzeile"),
    QStringLiteral("Auf die Seite passt keine Bildzeile. Bitte verkleinern Sie die Ränder oben und "
                   "unten oder drucken Sie mehr Bilder pro Zeile."));
}

// ---------------------------------------------------------------------------

int ExecutePrintSettings(TGrafikDruckSettings& S, QWidget* Owner)
{
  // Sets A4 in millimetres before the dialog opens, so the paper and margins read in Fill refer to
  // A4.
  GetPrinterSupport().SetCustomPaperSize(210, 297);
  platform::PrinterDevice& p = platform::ApplicationPrinter();
  // Saved because choosing a printer in the dialog changes the application printer before OK or
  // Cancel.
  const int before = p.PrinterIndex();
  TDlgGrafikenDrucken dlg(Owner);
  dlg.Fill(S);
  const int result = dlg.exec();
  // On Cancel, S is left untouched, and the printer is reset only if it was changed.
  if (result == QDialog::Accepted)
    dlg.Take(S);
  else if (p.PrinterIndex() != before)
    p.SetPrinterIndex(before);
  return result;
}
