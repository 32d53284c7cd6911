// What documents of many figures of one kind cost in the label edition's
// own window: the growth of the resident set's peak (MiB) and the time
// of opening the document (open_MiB, open_s), of drawing its label at 400
// per cent in a 1280 x 1024 work area (draw_MiB, draw_s) and of printing
// that label to PDF through the print command (print_MiB, print_s,
// pdf_MB); peak_MiB is the peak of the three against the resident set
// before the document was opened. A document the program refuses shows
// opened 0 and the reason as the case's label.
//
// The kinds: rectangles (for comparison), short rich texts, rich texts of
// 25,000 short words, a 10 x 10 table of such cells, a table of a million
// cells as earlier versions saved them, counters, circle texts of an older
// version and arc texts of 20 letters (200,000, and as many as the figure
// bound takes, with arc texts of 10 and of 49,990 letters), filled auto
// shapes (the shape a new one has), one WordArt of 100 lines of 1,000
// letters, and WordArts of 20 letters, unfilled and filled over most of
// the label.
//
// Each document is written once by the program's own document code, its
// records one figure placed anew each time (QUIRA_BENCH_DIVIDE=N: each
// count divided by N, for a quick run such as the build's check). With
// QUIRA_BENCH_DOCS naming a folder, the documents are kept there and used
// again, so that a second run (one case each, --benchmark_filter) measures
// the program alone, as /usr/bin/time -v sees it (QUIRA_BENCH_MAKE_ONLY:
// the documents are made and nothing is measured):
//   QUIRA_BENCH_DOCS=/tmp/docs QUIRA_BENCH_MAKE_ONLY=1 bench_figurecosts
//   QUIRA_BENCH_DOCS=/tmp/docs /usr/bin/time -v bench_figurecosts --benchmark_filter=wordart_many
#include "BenchMain.h"
#include "LabelEditionRun.h"
#include "ManyFiguresDocument.h"

#include "tests/document/DocFileWindow.h"
#include "tests/document/RecordBytes.h"

#include "core/FileUtils.h"
#include "core/FillData.h"
#include "core/Localizer.h"
#include "document/AutoForm.h"
#include "document/EtikettFiler.h"
#include "document/RTFTabelle.h"
#include "document/RTFText.h"
#include "document/Rechteck.h"
#include "document/RotateRTFText.h"
#include "document/RotateText.h"
#include "document/Wordart.h"
#include "document/Zaehlerfeld.h"
#include "platform/CanvasObjects.h"
#include "platform/HeapPolicy.h"
#include "richtext/PixelWordart.h"
#include "richtext/RTFTabelleData.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The label: one of 200 x 150 mm on its sheet.
constexpr double LabelWidth = 200, LabelHeight = 150;

// The I-th of Count places spread over the label, as centres (figures of
// a size to read overlap where there are many).
void Spread(TFigure& F, int I, int Count, double W, double H)
{
  int Cols = 1;
  while (Cols * Cols < Count)
    ++Cols;
  const int Rows = (Count + Cols - 1) / Cols;
  const double DX = LabelWidth / Cols, DY = LabelHeight / Rows;
  F.SetWidth(W);
  F.SetHeight(H);
  F.SetCenterX(DX * (I % Cols + 0.5));
  F.SetCenterY(DY * (I / Cols + 0.5));
}

QString ShortWords(int Words)
{
  QString S;
  S.reserve(Words * 2);
  for (int i = 0; i < Words; ++i) {
    if (i > 0)
      S += QLatin1Char(' ');
    S += QChar(u'a' + i % 26);
  }
  return S;
}

QString Letters(int Count, int Offset = 0)
{
  QString S;
  for (int i = 0; i < Count; ++i)
    S += QChar(u'A' + (i + Offset) % 26);
  return S;
}

std::unique_ptr<TRTFText> MakeText(TestDocumentWindow& W, const QString& Text)
{
  auto T = std::make_unique<TRTFText>(&W.Ctx);
  T->TextProperties = {QStringLiteral("Arial"), 10, 0, clBlack};
  T->SetPlainText(Text);
  return T;
}

// A kind: Count figures like the one Make gives, spread over the label at
// Width x Height mm each.
struct TFigureCase
{
  const char* Name;
  int Count;
  double Width, Height;
  std::function<std::unique_ptr<TFigure>(TestDocumentWindow&)> Make;
  // What an earlier version would have written in the figure's place
  // (none: the record as written).
  std::function<QByteArray(const QByteArray& Record)> Patch = {};
};

// The lines of a WordArt record of one line "X" replaced by Lines: the
// record an earlier version wrote, which this one refuses to write.
QByteArray WithWordartLines(const QByteArray& Record, const QStringList& Lines)
{
  const QByteArray One = RecordBytes().Integer(TWordart::RecordVersion).Integer(1).String("X").B;
  const qsizetype At = Record.indexOf(One);
  if (At < 0)
    return Record;
  RecordBytes New;
  New.Integer(TWordart::RecordVersion).Integer(int32_t(Lines.size()));
  for (const QString& L : Lines)
    New.String(L.toLatin1());
  return Record.left(At) + New.B + Record.mid(At + One.size());
}

const std::vector<TFigureCase>& FigureCases()
{
  static const std::vector<TFigureCase> Cases = {
    {"rectangles", 200000, 10, 6,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> {
       auto R = std::make_unique<TRechteck>(&W.Ctx);
       R->SetFillColor(clYellow);
       return R;
     }},
    {"richtext", 200000, 20, 6,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> { return MakeText(W, QStringLiteral("Artikel 0815")); }},
    {"richtext_words", 100, 40, 30,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> { return MakeText(W, ShortWords(25000)); }},
    {"richtext_words", 1000, 40, 30,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> { return MakeText(W, ShortWords(25000)); }},
    {"table_words", 1, 190, 140,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> {
       const QByteArray Cell = MakeText(W, ShortWords(25000))->RTFText();
       auto T = std::make_unique<TRTFTabelle>(&W.Ctx);
       TRTFTabelleData Cells;
       Cells.SetColCount(10);
       Cells.SetRowCount(10);
       for (int r = 0; r < 10; ++r)
         for (int c = 0; c < 10; ++c)
           Cells.SetCellText(c, r, Cell);
       T->Table().Swap(Cells);
       return T;
     }},
    {"table_cells", 1, 190, 140,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> {
       // As earlier versions saved them: a million cells.
       auto T = std::make_unique<TRTFTabelle>(&W.Ctx);
       TRTFTabelleData Cells;
       Cells.SetColCount(1000);
       Cells.SetRowCount(1000);
       for (int r = 0; r < 1000; ++r)
         for (int c = 0; c < 1000; ++c)
           Cells.SetCellText(c, r, "{\\rtf1 x}");
       T->Table().Swap(Cells);
       return T;
     }},
    {"counters", 200000, 20, 6,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> {
       auto Z = std::make_unique<TZaehlerfeld>(&W.Ctx);
       Z->Prefix = QStringLiteral("Nr. ");
       Z->Digits = 5;
       Z->UpdateText();
       return Z;
     }},
    {"circletext", 200000, 20, 20,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> {
       auto T = std::make_unique<TRotateText>(&W.Ctx);
       T->Text = Letters(20);
       T->Font.SetName(QStringLiteral("Arial"));
       T->Font.SetSize(8);
       return T;
     }},
    {"arctext", 200000, 20, 20,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> {
       auto T = std::make_unique<TRotateRTFText>(&W.Ctx);
       T->TextProperties = {QStringLiteral("Arial"), 8, 0, clBlack};
       T->SetPlainText(Letters(20));
       return T;
     }},
    // The most of them the figure bound lets through: 66,666 of 20 letters,
    // 100,000 of 10, 40 of 49,990, and the circle texts as many.
    {"circletext", 66666, 20, 20,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> {
       auto T = std::make_unique<TRotateText>(&W.Ctx);
       T->Text = Letters(20);
       T->Font.SetName(QStringLiteral("Arial"));
       T->Font.SetSize(8);
       return T;
     }},
    {"arctext", 66666, 20, 20,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> {
       auto T = std::make_unique<TRotateRTFText>(&W.Ctx);
       T->TextProperties = {QStringLiteral("Arial"), 8, 0, clBlack};
       T->SetPlainText(Letters(20));
       return T;
     }},
    {"arctext_ten", 100000, 20, 20,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> {
       auto T = std::make_unique<TRotateRTFText>(&W.Ctx);
       T->TextProperties = {QStringLiteral("Arial"), 8, 0, clBlack};
       T->SetPlainText(Letters(10));
       return T;
     }},
    {"arctext_long", 40, 140, 140,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> {
       auto T = std::make_unique<TRotateRTFText>(&W.Ctx);
       T->TextProperties = {QStringLiteral("Arial"), 8, 0, clBlack};
       T->SetPlainText(Letters(TRTFBasicDrawer::MaxTokens - 10));
       return T;
     }},
    {"autoshapes", 200000, 10, 6,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> {
       // The shape a new auto shape starts with, filled.
       auto A = std::make_unique<TAutoForm>(&W.Ctx);
       A->SetFillColor(clRed);
       return A;
     }},
    {"wordart_long", 1, 190, 140,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> {
       auto A = std::make_unique<TWordart>(&W.Ctx);
       A->Renderer().SetLines({QStringLiteral("X")});
       return A;
     },
     [](const QByteArray& Record) {
       QStringList Lines;
       for (int i = 0; i < 100; ++i)
         Lines << Letters(1000, i);
       return WithWordartLines(Record, Lines);
     }},
    {"wordart_many", 2000, 40, 15,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> {
       auto A = std::make_unique<TWordart>(&W.Ctx);
       A->Renderer().SetLines({Letters(20)});
       return A;
     }},
    {"wordart_filled", 2000, 150, 100,
     [](TestDocumentWindow& W) -> std::unique_ptr<TFigure> {
       // Filled as a new one is, each over most of the label.
       auto A = std::make_unique<TWordart>(&W.Ctx);
       A->Renderer().SetLines({Letters(20)});
       A->SetFillColor(WordartPreviewColor);
       return A;
     }},
  };
  return Cases;
}

// Made once into Folder (when not there yet): a document of one empty
// design, each figure record the figure Make gave placed anew.
QString FigureDocument(const TFigureCase& Case, int Count, const QString& Folder)
{
  const QString Path =
    QDir(Folder).filePath(QStringLiteral("%1_%2.lzq").arg(QLatin1String(Case.Name)).arg(Count));
  return ManyFiguresDocument(Path, LabelWidth, LabelHeight, Count, [&](TestDocumentWindow& W) {
    std::shared_ptr<TFigure> F(Case.Make(W));
    return [&W, F, &Case, Count](int i) {
      Spread(*F, i, Count, Case.Width, Case.Height);
      const QByteArray Record = FigureRecordBytes(W, *F);
      return Case.Patch ? Case.Patch(Record) : Record;
    };
  });
}

void BM_FigureCosts(benchmark::State& State, const TFigureCase& Case)
{
  std::unique_ptr<QTemporaryDir> Temp;
  QString Folder = qEnvironmentVariable("QUIRA_BENCH_DOCS");
  if (Folder.isEmpty()) {
    Temp = std::make_unique<QTemporaryDir>();
    Folder = Temp->path();
  }
  QDir().mkpath(Folder);
  // QUIRA_BENCH_DIVIDE=N: each kind's count divided by N (at least one),
  // for a quick run.
  const int Divide = std::max(1, qEnvironmentVariableIntValue("QUIRA_BENCH_DIVIDE"));
  const int Count = std::max(1, Case.Count / Divide);
  const QString Path = FigureDocument(Case, Count, Folder);
  if (qEnvironmentVariableIsSet("QUIRA_BENCH_MAKE_ONLY")) {
    for (auto _ : State) {
    }
    State.SetLabel("made");
    return;
  }
  const QString Pdf =
    QDir(Folder).filePath(QStringLiteral("%1_%2.pdf").arg(QLatin1String(Case.Name)).arg(Count));
  bench::TLabelEditionWindow(Pdf).Measure(State, Path);
}

int RegisterFigureCosts()
{
  for (const TFigureCase& Case : FigureCases())
    benchmark::RegisterBenchmark(
      (std::string("BM_FigureCosts/") + Case.Name + "/" + std::to_string(Case.Count)).c_str(),
      [&Case](benchmark::State& S) { BM_FigureCosts(S, Case); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  return 0;
}

} // namespace

int main(int argc, char** argv)
{
  // The heap as the program sets it.
  platform::KeepLargeBlocksInHeap();
  bench::UseOffscreen();
  const bench::TPrivateHome Home;
  QApplication App(argc, argv);
  RegisterFigureCosts();
  const int Result = bench::RunBenchmarks(argc, argv);
  ResetLocalizer();
  return Result;
}
