#pragma once

#include "core/ui/LocalizerForm.h"
#include "printing/SerialPreview.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;
class TEtikett;
class TPositionPreview;
class TPrinterPage;
class TPrintChild;
class TVXCtrlFocus;
class TZRTIntegerEdit;

// "Seriendruck": the wizard of serial printing. It shows the pages that
// matter for the document (printer; design; which records and how many
// labels of each; the positions already used on the first sheet) and can
// make a preview of the whole run. "Drucken" on the last page means OK. A
// range that names no record (its end before its start) is refused, for
// the print and the preview alike.
class TDatasetDruckDlg : public TLocalizerForm
{
  Q_OBJECT
public:
  enum : uint8_t { pgDesign = 2, pgAnzahl = 4, pgPositionen = 8 };

  explicit TDatasetDruckDlg(QWidget* Parent = nullptr);
  ~TDatasetDruckDlg() override;

  // The dialog keeps a copy of the sheet; a sheet of one label drops the
  // positions page.
  void SetEtikett(const TEtikett& Sheet);
  void FitPreview();
  void UpdateOffsetLabels();
  // 0 all records, 1 a record range, 2 a page range.
  int GetRecordMode() const;
  void SetRecordMode(int Mode);
  int GetRecordFrom() const;
  int GetRecordTo() const;
  int GetPageFrom() const;
  int GetPageTo() const;
  int GetCopies() const;
  // Value and the lower (From) or upper (To) limit of both edits of a range.
  void SetRecordFrom(int Value);
  void SetRecordTo(int Value);
  void SetPageFrom(int Value);
  void SetPageTo(int Value);
  // The records of the run: the record range 1 .. Count, the pages they
  // fill; the last page follows the copies and the used positions of the
  // first sheet (a page end the user typed keeps its value).
  void SetRecordCount(int Count);
  // What the dialog answers now.
  TSerialPrintAnswers Answers() const;
  void ShowPage(int Index);
  void AfterLocalize() override;
  int CurrentPage() const { return FCurrentPage; }
  // The panels shown, in order (built when the form is first shown).
  const QList<QWidget*>& PageList() const { return FPageList; }

  QString Pattern;
  uint8_t Pages = pgDesign | pgAnzahl | pgPositionen;
  // The document window; null hides "Druckvorschau".
  TPrintChild* Child = nullptr;
  bool Generating = false;
  bool StopPreview = false;

  QWidget* panDrucker;
  QLabel* lblDrucker;
  QComboBox* cbDrucker;
  QPushButton* BtnDruckerEinrichten;
  QLabel* lblDruckposition;
  QLabel* lblDruckpositionHorz;
  QLabel* lblDruckpositionVert;
  QPushButton* BtnDruckpositionAendern;
  QCheckBox* cbUseScanlines;
  QLabel* lblUseScanlines;
  QWidget* panDesign;
  QLabel* Label6;
  QListWidget* lbDesign;
  QWidget* panAnzahl;
  QLabel* Label1;
  QRadioButton* rbDatensaetzeAlle;
  QRadioButton* rbDatensaetzeVonBis;
  TZRTIntegerEdit* edDSVon;
  QLabel* Label2;
  TZRTIntegerEdit* edDSBis;
  QRadioButton* rbSeiteVonBis;
  TZRTIntegerEdit* edSeiteVon;
  QLabel* Label8;
  TZRTIntegerEdit* edSeiteBis;
  QLabel* Label3;
  TZRTIntegerEdit* edAnzahl;
  QLabel* Label4;
  QWidget* panEtikettenauswahl;
  QLabel* Label5;
  QLabel* Label7;
  TPositionPreview* pbPreview;
  QPushButton* BtnKeinsFehlt;
  QPushButton* BtnAlleFehlen;
  QWidget* panBottom;
  QPushButton* BtnDruckvorschau;
  QPushButton* BtnZurueck;
  QPushButton* BtnWeiter;
  QPushButton* BtnAbbrechen;
  TVXCtrlFocus* VXCtrlFocus1;

  void BtnWeiterClick();
  void BtnZurueckClick();
  void cbDruckerChange();
  void BtnDruckerEinrichtenClick();
  void BtnDruckpositionAendernClick();
  void cbUseScanlinesClick();
  void BtnKeinsFehltClick();
  void BtnAlleFehlenClick();
  void BtnDruckvorschauClick();
  // Closing is refused while preview pages are made; the generation is
  // asked to stop in every case.
  bool FormCloseQuery();

protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void reject() override;

private:
  void FormShow();
  // True when the range chosen names records to print; else the user is
  // told why, on the count page, with the keyboard in the range's end.
  bool CheckRange();
  void UpdatePageTo();

  std::unique_ptr<TPrinterPage> FPrinterPage;
  std::unique_ptr<TEtikett> Etikett;
  QList<QWidget*> FPageList;
  int FCurrentPage = -1;
  int FRecordCount = 0;
  // The user typed the page end: the run's last page no longer sets it.
  bool FPageToTyped = false;
  bool FShown = false;
  TSerialPreviewGenerator* FGenerator = nullptr;
};

// The last page of a serial run: Records records of Copies labels each on
// sheets of Positions labels, the first sheet's used positions of Pattern
// skipped; at least 1.
int SerialLastPage(int Records, int Copies, int Positions, const QString& Pattern = QString());
