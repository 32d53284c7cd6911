#include "pictures/ui/GrafikKatalog.h"

#include "core/Exception.h"
#include "core/FileUtils.h"
#include "core/Localizer.h"
#include "core/Numerics.h"
#include "core/PictureHelpers.h"
#include "core/PictureLoad.h"
#include "core/RegIniFile.h"
#include "core/ScaleCanvas.h"
#include "core/TextLayout.h"
#include "pictures/PicFileList.h"
#include "pictures/ui/DlgGrafikenDrucken.h"
#include "platform/CanvasPrinter.h"
#include "platform/DateFormat.h"
#include "platform/Services.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const QString kSection = QStringLiteral("Lumare");

// The PDF printer's file dialog starts in the folder the file dialogs used
// last, and a catalogue written elsewhere makes its folder that one.
void KatalogPreparePdfDialog(platform::PrinterDevice& Printer)
{
  Printer.SetPdfDialog(GetLangText(QStringLiteral("IDS_PDFPRINTER")), QString(), LastFileFolder());
}

void KatalogKeepPdfFolder(platform::PrinterDevice& Printer)
{
  const QString File = Printer.PdfFileName();
  if (Printer.DeviceName() == platform::PdfPrinterName() && !File.isEmpty())
    KeepLastFileFolder(QFileInfo(File).absolutePath());
}

void SortNames(QStringList& L)
{
  QCollator c;
  c.setCaseSensitivity(Qt::CaseInsensitive);
  std::stable_sort(L.begin(), L.end(),
                   [&](const QString& A, const QString& B) { return c.compare(A, B) < 0; });
}

bool IsMarker(const QString& S) { return S.endsWith(QLatin1Char('.')); }

QString AppTitle()
{
  const QString t = platform::ApplicationTitle();
  return t.isEmpty() ? QCoreApplication::applicationName() : t;
}

} // namespace

void TGrafikDruckSettings::ReadPrintSettings()
{
  TVXRegIniFile& ini = GetRegIniFile();
  RandLinks = ini.ReadFloat(kSection, QStringLiteral("RandLinks"), 20);
  RandOben = ini.ReadFloat(kSection, QStringLiteral("RandOben"), 10);
  RandRechts = ini.ReadFloat(kSection, QStringLiteral("RandRechts"), 10);
  RandUnten = ini.ReadFloat(kSection, QStringLiteral("RandUnten"), 10);
  Aufloesung = ini.ReadInteger(kSection, QStringLiteral("Aufloesung"), 0);
  NumCellsX = ini.ReadInteger(kSection, QStringLiteral("NumCellsX"), 3);
  DrawStyle = ini.ReadInteger(kSection, QStringLiteral("DrawStyle"), 0);
  FileNames = ini.ReadBool(kSection, QStringLiteral("FileNames"), true);
  SubDirs = ini.ReadBool(kSection, QStringLiteral("SubDirs"), true);
  SinglePage = ini.ReadBool(kSection, QStringLiteral("SinglePage"), false);
  AskForPage = ini.ReadBool(kSection, QStringLiteral("AskForPage"), false);
}

void TGrafikDruckSettings::WritePrintSettings() const
{
  TVXRegIniFile& ini = GetRegIniFile();
  ini.WriteFloat(kSection, QStringLiteral("RandLinks"), RandLinks);
  ini.WriteFloat(kSection, QStringLiteral("RandOben"), RandOben);
  ini.WriteFloat(kSection, QStringLiteral("RandRechts"), RandRechts);
  ini.WriteFloat(kSection, QStringLiteral("RandUnten"), RandUnten);
  ini.WriteInteger(kSection, QStringLiteral("Aufloesung"), Aufloesung);
  ini.WriteInteger(kSection, QStringLiteral("NumCellsX"), NumCellsX);
  ini.WriteInteger(kSection, QStringLiteral("DrawStyle"), DrawStyle);
  ini.WriteBool(kSection, QStringLiteral("FileNames"), FileNames);
  ini.WriteBool(kSection, QStringLiteral("SubDirs"), SubDirs);
  ini.WriteBool(kSection, QStringLiteral("SinglePage"), SinglePage);
  ini.WriteBool(kSection, QStringLiteral("AskForPage"), AskForPage);
}

bool ComputePageGeometry(const TGrafikDruckSettings& S, int Entries, TGrafikPageGeometry& G)
{
  const int cells = std::max(1, S.NumCellsX);
  G.CellW = (210 - S.RandLinks - S.RandRechts) / cells;
  G.CellH = G.CellW * (S.FileNames ? 1.25 : 1.05);
  G.Rows = G.CellH > 0 ? Trunc((297 - S.RandOben - S.RandUnten - 5 - 5) / G.CellH) : 0;
  if (G.Rows <= 0) {
    G.Rows = 0;
    G.Pages = 0;
    return false;
  }
  G.Pages = (std::max(Entries, 1) - 1) / (G.Rows * cells) + 1;
  G.Left = S.RandLinks;
  G.Top = S.RandOben + (297 - S.RandOben - S.RandUnten - G.Rows * G.CellH) / 2;
  return true;
}

void CollectFolderFiles(QStringList& List, const QString& Folder, bool SubDirs)
{
  static const char* const patterns[] = {"bmp", "wmf", "tif", "jpg", "pcx", "emf", "gif", "png"};
  const QDir dir(Folder);
  const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const char* p : patterns) {
    QStringList names;
    for (const QString& n : files) {
      if (n.startsWith(QLatin1Char('.')) || !PictureNameMatches(n, QLatin1String(p)))
        continue;
      names.append(JoinPath(Folder, n));
    }
    SortNames(names);
    List.append(names);
  }
  if (!SubDirs)
    return;
  QStringList subs;
  for (const QString& n : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    const QString path = JoinPath(Folder, n);
    if (n.startsWith(QLatin1Char('.')) || QFileInfo(path).isSymLink())
      continue;
    subs.append(path);
  }
  SortNames(subs);
  for (const QString& s : subs) {
    List.append(JoinPath(s, QStringLiteral(".")));
    const int count = int(List.size());
    CollectFolderFiles(List, s, SubDirs);
    if (List.size() == count)
      List.removeLast();
  }
}

QStringList CollectPrintFiles(const QString& Root, bool SubDirs)
{
  QStringList list;
  CollectFolderFiles(list, Root, SubDirs);
  for (int i = int(list.size()) - 2; i >= 0; --i)
    if (IsMarker(list[i]) && IsMarker(list[i + 1]))
      list.removeAt(i);
  return list;
}

// ---------------------------------------------------------------------------

bool TGrafikKatalog::Cancelled() const { return FCancelled || (FProgress && FProgress->Cancelled); }

void TGrafikKatalog::Cancel() { FCancelled = true; }

double TGrafikKatalog::ResolutionFactor() const
{
  switch (Settings.Aufloesung) {
  case 0: return 2.0;
  case 1:
  case 2: return 1.0;
  default: return std::max(1.0, platform::ApplicationPrinter().GetDeviceCaps(platform::LOGPIXELSX) / 150.0);
  }
}

void TGrafikKatalog::DrawPageLeftTexts(const QString& Top, const QString& Middle, const QString& Bottom)
{
  platform::Canvas& c = *FCanvas->Canvas;
  const TRect area = FCanvas->RectToDevice(float(Settings.RandLinks), float(Settings.RandOben),
                                           float(210 - Settings.RandRechts), float(297 - Settings.RandUnten));
  platform::Font f;
  f.SetPixelsPerInch(c.GetDeviceCaps(platform::LOGPIXELSY));
  f.SetSize(8);
  f.SetStyle(platform::fsItalic);
  c.SetFont(f);
  DrawTextBlock(c, Top, area, 0, 0);
  DrawTextBlock(c, Middle, area, 0, 1);
  DrawTextBlock(c, Bottom, area, 0, 2);
  c.GetPen().Width = FCanvas->MMToPixels(0.25f);
  const int y = FCanvas->YToDevice(float(Settings.RandOben + 0.7)) + c.TextHeight(QStringLiteral("Xy"));
  c.MoveTo(FCanvas->XToDevice(float(Settings.RandLinks)), y);
  c.LineTo(FCanvas->XToDevice(float(210 - Settings.RandRechts)), y);
  c.GetPen().Width = 1;
  c.GetFont().SetStyle(0);
}

void TGrafikKatalog::DrawPageRightTexts(const QString& Top, const QString& Middle, const QString& Bottom)
{
  platform::Canvas& c = *FCanvas->Canvas;
  const TRect area = FCanvas->RectToDevice(float(Settings.RandLinks), float(Settings.RandOben),
                                           float(210 - Settings.RandRechts), float(297 - Settings.RandUnten));
  platform::Font f;
  f.SetPixelsPerInch(c.GetDeviceCaps(platform::LOGPIXELSY));
  f.SetSize(8);
  c.SetFont(f);
  DrawTextBlock(c, Top, area, 2, 0);
  DrawTextBlock(c, Middle, area, 2, 1);
  DrawTextBlock(c, Bottom, area, 2, 2);
  c.GetPen().Width = FCanvas->MMToPixels(0.25f);
  const int y = FCanvas->YToDevice(float(297 - Settings.RandUnten - 1)) - c.TextHeight(QStringLiteral("Xy"));
  c.MoveTo(FCanvas->XToDevice(float(Settings.RandLinks)), y);
  c.LineTo(FCanvas->XToDevice(float(210 - Settings.RandRechts)), y);
  c.GetPen().Width = 1;
}

void TGrafikKatalog::DrawPageTexts(int Page)
{
  DrawPageLeftTexts(AppTitle(), QString(), Folder);
  DrawPageRightTexts(platform::ShortDateText(platform::Clock().Now().date()), QString(),
                     GetLangText(QStringLiteral("IDS_DLGSELGRAFIK29")) + QStringLiteral(" %1").arg(Page));
}

void TGrafikKatalog::DrawPrintCell(const QString& FileName, int DrawStyle, double X, double Y, double W,
                                   double H)
{
  platform::Canvas& c = *FCanvas->Canvas;
  const double s = 0.94 * W;
  const double x1 = X + 0.03 * W, y1 = Y + 0.03 * W;
  const TRect q = {FCanvas->XToDevice(float(x1)), FCanvas->YToDevice(float(y1)),
                   FCanvas->XToDevice(float(x1 + s)), FCanvas->YToDevice(float(y1 + s))};
  const int d = FCanvas->MMToPixels(float(s * 0.06 / 2));
  const int side = FCanvas->MMToPixels(float(s));
  auto fitFont = [&](const QString& Sample) {
    platform::Font f;
    f.SetPixelsPerInch(c.GetDeviceCaps(platform::LOGPIXELSY));
    int size = 8;
    f.SetSize(size);
    c.SetFont(f);
    while (c.TextWidth(Sample) >= side && size > 1) {
      f.SetSize(--size);
      c.SetFont(f);
    }
  };
  auto shadowAndFrame = [&](bool Picture) {
    if (DrawStyle == 2) {
      c.GetPen().Style = platform::PenStyle::Clear;
      c.GetBrush().Color = clSilver;
      c.GetBrush().Style = platform::BrushStyle::Solid;
      c.Rectangle(q.Left + d, q.Top + d, q.Right + d, q.Bottom + d);
      c.GetBrush().Color = clWhite;
      c.GetPen().Style = platform::PenStyle::Solid;
    }
    if (DrawStyle == 1 || DrawStyle == 2) {
      c.GetBrush().Color = clWhite;
      c.GetBrush().Style = platform::BrushStyle::Solid;
      if (Picture)
        c.Rectangle(q.Left, q.Top, q.Right + 1, q.Bottom + 1);
      else
        c.Rectangle(q.Left, q.Top, q.Right, q.Bottom);
    }
  };
  if (IsMarker(FileName)) {
    fitFont(QStringLiteral("XXXXXXXXXX.XXX"));
    QString t = FileName;
    t.chop(1); // the dot
    if (t.endsWith(QLatin1Char('/')))
      t.chop(1);
    const QString root = Folder.endsWith(QLatin1Char('/')) ? Folder : Folder + QLatin1Char('/');
    if (t.startsWith(root))
      t = t.mid(root.size());
    t.replace(QLatin1Char('/'), QStringLiteral("/\r\n"));
    shadowAndFrame(false);
    c.GetBrush().Style = platform::BrushStyle::Clear;
    DrawTextBlock(c, t, {q.Left + 1, q.Top + 1, q.Right - 1, q.Bottom - 1}, 1, 1);
    c.GetBrush().Style = platform::BrushStyle::Solid;
    return;
  }
  const int g = side;
  const double l = g / 1.05;
  const double f = ResolutionFactor();
  platform::Dib dib;
  try {
    dib = LoadPictureThumbDIB(FileName, Trunc(l / f), Trunc(l / f));
  } catch (const Exception&) {
    dib = {};
  }
  shadowAndFrame(true);
  if (!dib.IsNull()) {
    int w = dib.Width(), h = dib.Height();
    FitIntoBox(w, h, Trunc(l), Trunc(l));
    platform::StretchDIBBlt(c, FCanvas->XToDevice(float(x1)) + (g - w) / 2,
                            FCanvas->YToDevice(float(y1)) + (g - h) / 2, w, h, dib, 0, 0, dib.Width(),
                            dib.Height(), platform::SRCCOPY);
  } else {
    // A picture that cannot be read says so in its square, as choosing it
    // in the chooser would, rather than leave it empty.
    fitFont(QStringLiteral("XXXXXXXXXXXXXXXX"));
    c.GetBrush().Style = platform::BrushStyle::Clear;
    DrawTextBlock(c, GetLangText(QStringLiteral("IDS_CANNOTREADPICT")),
                  {q.Left + 1, q.Top + 1, q.Right - 1, q.Bottom - 1}, 1, 1);
    c.GetBrush().Style = platform::BrushStyle::Solid;
  }
  if (Settings.FileNames) {
    fitFont(QStringLiteral("XXXXXXXXXXXXXXXX"));
    const TRect band = {FCanvas->XToDevice(float(x1)), FCanvas->YToDevice(float(y1 + s + 2)),
                        FCanvas->XToDevice(float(x1 + s)), FCanvas->YToDevice(float(Y + H - 0.03 * W))};
    QString name = QFileInfo(FileName).fileName();
    // One line, cut with an ellipsis.
    const int width = band.Right - band.Left;
    if (c.TextWidth(name) > width) {
      while (!name.isEmpty() && c.TextWidth(name + QStringLiteral("...")) > width)
        name.chop(1);
      name += QStringLiteral("...");
    }
    c.GetBrush().Style = platform::BrushStyle::Clear;
    const int tw = c.TextWidth(name);
    c.TextOut(band.Left + (width - tw) / 2, band.Top, name);
    c.GetBrush().Style = platform::BrushStyle::Solid;
    c.GetFont().SetSize(10);
  }
}

void TGrafikKatalog::Print()
{
  platform::PrinterDevice& printer = platform::ApplicationPrinter();
  // The chooser is disabled while the job runs, and a window of its would be
  // too: the progress window belongs to the chooser's owner, and is modal
  // over the (modal) chooser, so that its Abbrechen and Escape reach it.
  QWidget* owner = Chooser && Chooser->parentWidget() ? Chooser->parentWidget()->window() : nullptr;
  TDlgGrafikDruckAbbrechen progress(owner);
  progress.setWindowModality(Qt::ApplicationModal);
  FProgress = &progress;
  FCancelled = false;
  if (Chooser)
    Chooser->setEnabled(false);
  struct Restore
  {
    TGrafikKatalog* K;
    platform::PrinterDevice& P;
    ~Restore()
    {
      // Only an error leaves a job open here: nothing half done goes to
      // the printer, and nothing may throw on the way out.
      if (P.Printing())
        P.Abort();
      if (K->Chooser)
        K->Chooser->setEnabled(true);
      K->FProgress = nullptr;
    }
  } restore{this, printer};
  progress.lGrafik->setText(GetLangText(QStringLiteral("IDS_DLGSELGRAFIK28")));
  progress.lSeite->clear();
  progress.Progressbar->setValue(0);
  progress.show();
  progress.repaint();

  const QStringList list = CollectPrintFiles(Folder, Settings.SubDirs);
  if (list.isEmpty())
    return;
  const int n = int(list.size());
  TGrafikPageGeometry g;
  if (!ComputePageGeometry(Settings, n, g))
    throw Exception(progress.GetFormText(QStringLiteral("KeineBildzeile")));
  int page = 1, col = 0, row = 0;
  const bool split = Settings.SinglePage || Settings.AskForPage;
  printer.SetTitle(split
                     ? AppTitle() + GetLangText(QStringLiteral("IDS_DLGSELGRAFIK29")) + QStringLiteral(" 1")
                     : AppTitle());
  progress.lGrafik->setText(GetLangText(QStringLiteral("IDS_DLGSELGRAFIK30")));
  progress.lSeite->setText(GetLangText(QStringLiteral("IDS_DLGSELGRAFIK30")));
  if (printer.Printing())
    printer.EndDoc();
  KatalogPreparePdfDialog(printer);
  printer.BeginDoc();
  if (printer.Aborted())
    return;
  TScaleCanvas canvas(printer.GetCanvas());
  canvas.Reset(sdPrinter);
  FCanvas = &canvas;
  struct ClearCanvas
  {
    TScaleCanvas*& C;
    ~ClearCanvas() { C = nullptr; }
  } clear{FCanvas};
  DrawPageTexts(page);
  for (int i = 0; i < n; ++i) {
    progress.lGrafik->setText(FormatLangText(QStringLiteral("IDS_DLGSELGRAFIK26"), {i + 1, n}));
    progress.lSeite->setText(FormatLangText(QStringLiteral("IDS_DLGSELGRAFIK27"), {page, g.Pages}));
    progress.Progressbar->setValue(MulDiv(100, i, n));
    if (OnProgress)
      OnProgress(i);
    QCoreApplication::processEvents();
    if (Cancelled()) {
      printer.Abort();
      return;
    }
    DrawPrintCell(list[i], Settings.DrawStyle, g.Left + col * g.CellW, g.Top + row * g.CellH, g.CellW,
                  g.CellH);
    if (i == n - 1) {
      progress.lGrafik->setText(GetLangText(QStringLiteral("IDS_DLGSELGRAFIK33")));
      progress.lSeite->setText(FormatLangText(QStringLiteral("IDS_DLGSELGRAFIK31"), {page}));
      progress.Progressbar->setValue(100);
      printer.EndDoc();
      KatalogKeepPdfFolder(printer);
      return;
    }
    if (col + 1 < Settings.NumCellsX) {
      ++col;
      continue;
    }
    col = 0;
    if (++row == g.Rows) {
      progress.lSeite->setText(FormatLangText(QStringLiteral("IDS_DLGSELGRAFIK31"), {page}));
      row = 0;
      ++page;
      if (split) {
        printer.EndDoc();
        KatalogKeepPdfFolder(printer);
        if (Settings.AskForPage)
          platform::Messages().MessageBox(GetLangText(QStringLiteral("IDS_DLGSELGRAFIK32")), AppTitle(),
                                          platform::MsgType::Information, platform::mbYes);
        printer.SetTitle(AppTitle() + QStringLiteral(" %1").arg(page));
        KatalogPreparePdfDialog(printer);
        printer.BeginDoc();
        if (printer.Aborted())
          return;
        canvas.Canvas = printer.GetCanvas();
        canvas.Reset(sdPrinter);
      } else {
        printer.NewPage();
      }
      DrawPageTexts(page);
    }
  }
}
