#pragma once

#include "printing/SerialPreview.h"

#include <QString>
#include <QStringList>

#include <cstdint>

#include <memory>
#include <vector>

class TEinzelEtikett;
class TEtikett;
class TPrintChild;

// The questions the label printer asks before a job, and the cancel window
// it shows while one runs. The print dialogs implement them
// (TVXDruckDlg, TCILDruckDlg, TDlgDruckauswahl); tests install fakes.
// Without an installation every question is answered with Cancel.

// What is printed of the designs.
enum TPrintRange { prAll = 0, prSelection = 1, prPages = 2 };

// The printer dialog of sheets of one label (TVXDruckDlg).
struct TDruckDlgAnswers
{
  // Shown with: "Markierung" when the design has selected figures, the
  // page range when the document has several designs (From 1, To the
  // number of designs).
  bool SelectionEnabled = false;
  bool PagesEnabled = false;
  int From = 1;
  int To = 1;
  // Answered: the range, its pages and the copies (1 to 1000).
  TPrintRange Range = prAll;
  int Copies = 1;
};

// The printer dialog of CD sheets printed region by region (TCILDruckDlg).
struct TCILDruckDlgAnswers
{
  bool SelectionEnabled = false;
  // 0 "Tintenstrahldrucker" (direct), 1 "Laserdrucker (und bei
  // Druckproblemen)" (each region as a raster picture).
  int PrintStyle = 0;
  TPrintRange Range = prAll;
  int Copies = 1;
};

// The print selection dialog of sheets of several labels
// (TDlgDruckauswahl).
struct TDruckauswahlAnswers
{
  // Shown with: the sheet (the dialog keeps a copy) and the design
  // captions in tab order, all of them selected.
  const TEtikett* Etikett = nullptr;
  QStringList Designs;
  // The designs of those captions, for the dialog's preview (not owned).
  std::vector<TEinzelEtikett*> DesignObjects;
  // Answered: which designs print (one entry per caption), the count as
  // labels per design or as sheets, the start mask of the first sheet (one
  // character per position, '1' free, '0' used) and keep-together.
  std::vector<bool> Selected;
  bool CountIsSheets = false;
  int LabelCount = 1;
  int SheetCount = 1;
  QString Pattern;
  bool KeepTogether = false;
};

// The serial print dialog (TDatasetDruckDlg): one design printed once or
// several times per record.
struct TDatasetDruckAnswers
{
  enum : uint8_t { pgDesign = 2, pgAnzahl = 4, pgPositionen = 8 };
  // Shown with: the sheet (the dialog keeps a copy), the design captions
  // (the first one selected), the number of records, and the optional pages
  // (design, count, positions) that matter for the document. Child is the
  // document window a preview is made of (its designs and records); null
  // hides "Druckvorschau".
  const TEtikett* Etikett = nullptr;
  QStringList Designs;
  int RecordCount = 0;
  uint8_t Pages = pgDesign | pgAnzahl | pgPositionen;
  TPrintChild* Child = nullptr;
  // Answered: the design (index into Designs), which records, how many
  // labels of each, and the start mask of the first sheet.
  int Design = 0;
  TSerialPrintAnswers Serial;
};

// The window that shows how far the job is; its Cancel button aborts the
// printer's job (platform::ApplicationPrinter().Abort()).
class TPrintCancelWindow
{
public:
  virtual ~TPrintCancelWindow() = default;
  // Shows Text at once and lets a click on Cancel through.
  virtual void SetText(const QString& Text) = 0;
};

class TPrintAnswers
{
public:
  virtual ~TPrintAnswers() = default;
  // True on OK, with the answers filled in.
  virtual bool ExecuteDruckDlg(TDruckDlgAnswers& /*A*/) { return false; }
  virtual bool ExecuteCILDruckDlg(TCILDruckDlgAnswers& /*A*/) { return false; }
  virtual bool ExecuteDruckauswahl(TDruckauswahlAnswers& /*A*/) { return false; }
  virtual bool ExecuteDatasetDruckDlg(TDatasetDruckAnswers& /*A*/) { return false; }
  // A cancel window, shown; the default shows nothing.
  virtual std::unique_ptr<TPrintCancelWindow> CreateCancelWindow();
};

TPrintAnswers& PrintAnswers();
// Takes ownership; nullptr restores the default.
void SetPrintAnswers(std::unique_ptr<TPrintAnswers> Answers);
