#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
class TScaleCanvas;

// Settings of the picture catalogue (section "Lumare").
struct TGrafikDruckSettings
{
  double RandLinks = 20, RandOben = 10, RandRechts = 10, RandUnten = 10;
  int Aufloesung = 0;
  int NumCellsX = 3;
  int DrawStyle = 0; // 0 plain, 1 frame, 2 frame and shadow
  bool FileNames = true;
  bool SubDirs = true;
  bool SinglePage = false;
  bool AskForPage = false;

  void ReadPrintSettings();
  void WritePrintSettings() const;
};

// Cells of an A4 portrait page, millimetres.
struct TGrafikPageGeometry
{
  double CellW = 0, CellH = 0, Left = 0, Top = 0;
  int Rows = 0;
  int Pages = 0;
};

// False when not one row fits (no page can be made then).
bool ComputePageGeometry(const TGrafikDruckSettings& S, int Entries, TGrafikPageGeometry& G);

// Picture files of Folder (sorted per pattern) and, with SubDirs, a folder
// marker ("<sub-folder>/.") before each sub-folder's entries.
void CollectFolderFiles(QStringList& List, const QString& Folder, bool SubDirs);
// As above from Root; markers directly followed by another marker go.
QStringList CollectPrintFiles(const QString& Root, bool SubDirs);

// Prints the catalogue of a folder on the program's printer: the page
// texts, one cell per picture or folder marker, one or many jobs.
class TGrafikKatalog
{
public:
  TGrafikDruckSettings Settings;
  // The chooser's folder.
  QString Folder;
  // Disabled while printing.
  QWidget* Chooser = nullptr;
  // Called after each cell's labels were set (tests cancel from here).
  std::function<void(int Index)> OnProgress;

  // The whole run; the settings dialog is the caller's. Rows = 0 raises
  // before any page is begun.
  void Print();
  bool Cancelled() const;
  void Cancel();

  void DrawPageLeftTexts(const QString& Top, const QString& Middle, const QString& Bottom);
  void DrawPageRightTexts(const QString& Top, const QString& Middle, const QString& Bottom);
  void DrawPrintCell(const QString& FileName, int DrawStyle, double X, double Y, double W, double H);
  // Picture pixels are divided by this when loading.
  double ResolutionFactor() const;

private:
  void DrawPageTexts(int Page);
  TScaleCanvas* FCanvas = nullptr;
  bool FCancelled = false;
  class TDlgGrafikDruckAbbrechen* FProgress = nullptr;
};
