/*
 * Helpers for barcode tests. They render a TVXBarcode to a bitmap at a chosen resolution, run the
 * external ZXingReader and zbarimg decoders on image files, and gather the decoded strings under
 * each file's name. They also measure dark and light runs along one pixel row, and record canvas
 * calls to sort the drawn polygons by colour and collect the text. PrinterResolution sets the
 * screen and printer resolution for its lifetime. A decoder that cannot be found on PATH marks the
 * test failed and yields empty results.
 */
#include "BarcodeTestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QXmlStreamReader>

#include "platform/CanvasRecording.h"

#include <algorithm>
#include <memory>
#include <vector>

// Screen and printer report the same resolution on both axes. The destructor clears the printer
// query, so the object must outlive any drawing that depends on it.
PrinterResolution::PrinterResolution(FakeServices& Fakes, int Dpi)
{
  Fakes.Screen->DpiX = Dpi;
  Fakes.Screen->DpiY = Dpi;
  SetPrinterDpiQuery([Dpi] { return TPrinterDpi{Dpi, Dpi}; });
}

PrinterResolution::~PrinterResolution() { SetPrinterDpiQuery(nullptr); }

// Pixels per millimetre is Dpi / 25.4, computed in long double and then narrowed to float; for
// example, 300 dpi gives about 11.811. Text antialiasing is turned off so glyph pixels are not
// blended with their background.
void SetupBitmapCanvas(TBmpScaleCanvas& C, int Dpi)
{
  C.Reset(sdScreen);
  C.SetPixelsPerMMX(float(Dpi / 25.4L));
  C.SetPixelsPerMMY(float(Dpi / 25.4L));
  C.Bitmap->SetTextAntialiasing(false);
}

// A 1×1 canvas is enough to measure the bounds. The scroll then places the bounds' top-left corner
// at (Margin, Margin), and the canvas is sized to the bounds plus Margin on every side. Example:
// bounds (10, 20)-(110, 70) with Margin 5 shift the scroll by 5 and 15 and give a 110×60 bitmap,
// which is filled white before drawing.
QImage RenderBarcode(TVXBarcode& B, int Dpi, int Margin)
{
  TBmpScaleCanvas c;
  SetupBitmapCanvas(c, Dpi);
  c.SetSize(1, 1);
  TRect r;
  B.GetBounds(c, r);
  c.SetScrollX(c.ScrollX + r.Left - Margin);
  c.SetScrollY(c.ScrollY + r.Top - Margin);
  c.SetSize(r.Right - r.Left + 2 * Margin, r.Bottom - r.Top + 2 * Margin);
  c.Canvas->GetBrush().Color = clWhite;
  c.Canvas->GetBrush().Style = platform::BrushStyle::Solid;
  c.Canvas->FillRect(TRect(0, 0, c.Bitmap->Width(), c.Bitmap->Height()));
  B.Draw(c);
  return c.Bitmap->Snapshot();
}

// ADD_FAILURE marks the test failed but lets it continue. The empty path it returns is what tells
// callers to skip running the tool.
QString BarcodeDecoders::Tool(const QString& Name, const QString& Package)
{
  const QString path = QStandardPaths::findExecutable(Name);
  if (path.isEmpty())
    ADD_FAILURE() << Name.toStdString() << " is missing: install the Debian package "
                  << Package.toStdString();
  return path;
}

namespace {

// Waits up to 120 seconds. On a timeout it records a failure, kills the process and waits for it
// to end. Only standard output is returned; standard error is kept on a separate channel and never
// read.
QByteArray Run(const QString& Program, const QStringList& Args, int* Exit = nullptr)
{
  QProcess p;
  p.setProcessChannelMode(QProcess::SeparateChannels);
  p.start(Program, Args);
  if (!p.waitForFinished(120000)) {
    ADD_FAILURE() << Program.toStdString() << " did not finish";
    p.kill();
    p.waitForFinished();
  }
  if (Exit)
    *Exit = p.exitCode();
  return p.readAllStandardOutput();
}

} // namespace

namespace {

QStringList ZXingArgs(const QStringList& Files, const QString& Formats)
{
  // This version stops on an assertion when it finds one symbol at two
  // scales or turned both ways; our symbols need neither search.
  QStringList args{QStringLiteral("-1"), QStringLiteral("-noscale"), QStringLiteral("-norotate")};
  if (!Formats.isEmpty())
    args << QStringLiteral("-format") << Formats;
  return args + Files;
}

// Each line is read as a path before the first space and data between the first and last double
// quote; a line lacking either is skipped. <GS> becomes character 29. Results are keyed by bare
// file name, so files with the same name in different folders share one list, and several symbols
// in one file are appended in order.
void ParseZXing(const QByteArray& Text, QMap<QString, QStringList>& Out)
{
  for (const QByteArray& line : Text.split('\n')) {
    const int sp = line.indexOf(' ');
    const int q1 = line.indexOf('"'), q2 = line.lastIndexOf('"');
    if (sp < 0 || q1 < 0 || q2 <= q1)
      continue;
    QString data = QString::fromUtf8(line.mid(q1 + 1, q2 - q1 - 1));
    data.replace(QStringLiteral("<GS>"), QString(QChar(29)));
    Out[QFileInfo(QString::fromUtf8(line.left(sp))).fileName()] << data;
  }
}

// XML output so ParseZbar can tie each result to its file. The settings turn on more symbologies
// and let interleaved 2 of 5 codes be as short as two characters.
QStringList ZbarArgs(const QStringList& Files)
{
  QStringList args{QStringLiteral("--nodbus"),        QStringLiteral("-q"),
                   QStringLiteral("--xml"),           QStringLiteral("-Sean2.enable"),
                   QStringLiteral("-Sean5.enable"),   QStringLiteral("-Supca.enable"),
                   QStringLiteral("-Supce.enable"),   QStringLiteral("-Si25.min-length=2"),
                   QStringLiteral("-Scodabar.enable")};
  return args + Files;
}

// Each source element's href sets the current file, and every data element after it is appended
// under that file until the next source. Data marked base64 is decoded and read as Latin-1.
void ParseZbar(const QByteArray& Text, QMap<QString, QStringList>& Out)
{
  QXmlStreamReader xml(Text);
  QString file;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("source"))
      file = QFileInfo(xml.attributes().value(QLatin1String("href")).toString()).fileName();
    if (xml.isStartElement() && xml.name() == QLatin1String("data")) {
      const bool base64 = xml.attributes().value(QLatin1String("format")) == QLatin1String("base64");
      const QString t = xml.readElementText();
      Out[file] << (base64 ? QString::fromLatin1(QByteArray::fromBase64(t.trimmed().toLatin1())) : t);
    }
  }
}

} // namespace

// Returns an empty map when the tool is missing or no files are given.
QMap<QString, QStringList> BarcodeDecoders::ZXing(const QStringList& Files, const QString& Formats)
{
  QMap<QString, QStringList> out;
  const QString tool = Tool(QStringLiteral("ZXingReader"), QStringLiteral("zxing-cpp-tools"));
  if (!tool.isEmpty() && !Files.isEmpty())
    ParseZXing(Run(tool, ZXingArgs(Files, Formats)), out);
  return out;
}

QMap<QString, QStringList> BarcodeDecoders::Zbar(const QStringList& Files)
{
  QMap<QString, QStringList> out;
  const QString tool = Tool(QStringLiteral("zbarimg"), QStringLiteral("zbar-tools"));
  if (!tool.isEmpty() && !Files.isEmpty())
    ParseZbar(Run(tool, ZbarArgs(Files)), out);
  return out;
}

// Unless both tools are found and Files is not empty, both output maps are left untouched.
void BarcodeDecoders::DecodeBoth(const QStringList& Files, const QString& Formats,
                                 QMap<QString, QStringList>& ZXingOut, QMap<QString, QStringList>& ZbarOut)
{
  const QString zxing = Tool(QStringLiteral("ZXingReader"), QStringLiteral("zxing-cpp-tools"));
  const QString zbar = Tool(QStringLiteral("zbarimg"), QStringLiteral("zbar-tools"));
  if (zxing.isEmpty() || zbar.isEmpty() || Files.isEmpty())
    return;
  // zbarimg reads the files in two halves; ZXingReader one file per process
  // (an assertion in this version ends a process on some pictures with many
  // partial reads, and a crash would lose the output of every other file).
  struct Job
  {
    std::unique_ptr<QProcess> P;
    bool IsZXing;
    QString File;
  };
  std::vector<Job> pending, running;
  // Files are split by alternating index: k = 0 takes 0, 2, 4 …, and k = 1 takes 1, 3, 5 …. With a
  // single file only one zbar job is created.
  for (int k = 0; k < 2; ++k) {
    QStringList part;
    for (int i = k; i < Files.size(); i += 2)
      part << Files[i];
    if (!part.isEmpty()) {
      Job j{std::make_unique<QProcess>(), false, QString()};
      j.P->setProgram(zbar);
      j.P->setArguments(ZbarArgs(part));
      pending.push_back(std::move(j));
    }
  }
  for (const QString& f : Files) {
    Job j{std::make_unique<QProcess>(), true, f};
    j.P->setProgram(zxing);
    j.P->setArguments(ZXingArgs({f}, Formats));
    pending.push_back(std::move(j));
  }
  // At least two processes run at once, even when the thread count is reported as 1 or 0.
  const size_t lanes = std::max(2, QThread::idealThreadCount());
  // Reversed so that pop_back hands out jobs in creation order: the zbar halves first, then one
  // ZXing job per file.
  std::reverse(pending.begin(), pending.end());
  while (!pending.empty() || !running.empty()) {
    // Free lanes are filled, then the oldest running job is waited for. A slow early job therefore
    // holds up new starts even if later jobs have already finished.
    while (!pending.empty() && running.size() < lanes) {
      running.push_back(std::move(pending.back()));
      pending.pop_back();
      running.back().P->start();
    }
    Job j = std::move(running.front());
    running.erase(running.begin());
    if (!j.P->waitForFinished(300000))
      ADD_FAILURE() << "a decoder did not finish";
    const QByteArray text = j.P->readAllStandardOutput();
    // A crash adds the marker to the file's list before any output it printed is parsed, so the
    // marker comes first.
    if (j.IsZXing && j.P->exitStatus() != QProcess::NormalExit)
      ZXingOut[QFileInfo(j.File).fileName()] << QStringLiteral("<ZXingReader crashed>");
    if (j.IsZXing)
      ParseZXing(text, ZXingOut);
    else
      ParseZbar(text, ZbarOut);
  }
}

// --raw prints only the data, with empty lines dropped here. Exit receives the exit code, but is
// left untouched when the tool is missing.
QStringList BarcodeDecoders::ZbarRaw(const QString& File, int& Exit)
{
  const QString tool = Tool(QStringLiteral("zbarimg"), QStringLiteral("zbar-tools"));
  if (tool.isEmpty())
    return {};
  const QByteArray text =
    Run(tool, {QStringLiteral("--nodbus"), QStringLiteral("-q"), QStringLiteral("--raw"), File}, &Exit);
  QStringList lines = QString::fromLatin1(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return lines;
}

// Run lengths from the first dark pixel to the last, alternating and starting with dark. For
// example, light, dark, dark, light, dark, light gives [2, 1, 1]. Because the span starts and ends
// dark, the count is odd. A row with no dark pixel gives an empty list.
QList<int> RowRuns(const QImage& Img, int Row)
{
  QList<int> runs;
  int first = -1, last = -1;
  for (int x = 0; x < Img.width(); ++x)
    if (IsDark(Img.pixel(x, Row))) {
      if (first < 0)
        first = x;
      last = x;
    }
  if (first < 0)
    return runs;
  bool dark = true;
  int n = 0;
  for (int x = first; x <= last; ++x) {
    if (IsDark(Img.pixel(x, Row)) == dark) {
      ++n;
    } else {
      runs << n;
      n = 1;
      dark = !dark;
    }
  }
  runs << n;
  return runs;
}

RecordedBarcode RecordBarcode(TVXBarcode& B, int Dpi, bool DoDraw, TRect* Bounds)
{
  platform::RecordingCanvas rc(platform::DT_RASDISPLAY, Dpi, Dpi, 100000, 100000);
  TScaleCanvas c(&rc);
  c.Reset(sdScreen);
  c.SetPixelsPerMMX(float(Dpi / 25.4L));
  c.SetPixelsPerMMY(float(Dpi / 25.4L));
  // Clearing after setup means the record begins with the barcode's own calls.
  rc.Clear();
  TRect r;
  if (DoDraw)
    B.Draw(c);
  else
    B.GetBounds(c, r);
  // r is filled only by GetBounds. When DoDraw is true, Bounds gets r as it was constructed.
  if (Bounds)
    *Bounds = r;
  RecordedBarcode out;
  // Brush, Pen and Font calls only update this current state and are not counted. Every other call
  // is counted. A polygon's box spans its x, y pairs and is filed by the first matching rule: red
  // pen, then solid black brush, then solid white brush; any other polygon is counted but not
  // kept. TextOut stores the text and its position together with the current font height and
  // escapement.
  TColor brush = clWhite, pen = clBlack;
  int brushStyle = 0;
  int fontHeight = 0, escapement = 0;
  for (const platform::CanvasCall& call : rc.Calls()) {
    if (call.Name == QLatin1String("Brush")) {
      brush = TColor(call.Args[0]);
      brushStyle = call.Args[1];
      continue;
    }
    if (call.Name == QLatin1String("Pen")) {
      pen = TColor(call.Args[0]);
      continue;
    }
    if (call.Name == QLatin1String("Font")) {
      fontHeight = call.Args[0];
      escapement = call.Args[1];
      continue;
    }
    ++out.Calls;
    if (call.Name == QLatin1String("Polygon")) {
      TRect box(call.Args[0], call.Args[1], call.Args[0], call.Args[1]);
      for (size_t i = 0; i + 1 < call.Args.size(); i += 2) {
        box.Left = std::min(box.Left, call.Args[i]);
        box.Right = std::max(box.Right, call.Args[i]);
        box.Top = std::min(box.Top, call.Args[i + 1]);
        box.Bottom = std::max(box.Bottom, call.Args[i + 1]);
      }
      if (pen == clRed)
        out.Red.push_back(box);
      else if (brushStyle == int(platform::BrushStyle::Solid) && brush == clBlack)
        out.Black.push_back(box);
      else if (brushStyle == int(platform::BrushStyle::Solid) && brush == clWhite)
        out.White.push_back(box);
    } else if (call.Name == QLatin1String("TextOut")) {
      out.Texts.push_back({call.Text, TPoint(call.Args[0], call.Args[1]), fontHeight, escapement});
    }
  }
  return out;
}
