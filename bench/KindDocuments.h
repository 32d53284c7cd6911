#pragma once

// Labels of as many figures of one kind as a document may hold, for every
// kind of figure the program knows (FigureClasses.cpp), each as its class
// makes a new one; a kind that needs what a user gives a new one first (a
// symbol's glyph, a picture's file, a WordArt's line) gets it from
// DressFigure (tests/document/DressedFigure.h). Pictures are 64 x 64 PNGs,
// each of its own. As many figures as the document's figure bound takes
// (an arc text counts by its letters), spread over a label of 200 x 150 mm.

#include "ManyFiguresDocument.h"

#include "tests/document/DocFileWindow.h"
#include "tests/document/DressedFigure.h"

#include "document/Bild32.h"
#include "document/FigureRegistry.h"

#include <QDir>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace bench {

inline constexpr double KindsLabelWidth = 200, KindsLabelHeight = 150;

// The I-th of Count places spread over the label, as centres.
inline void KindsSpread(TFigure& F, int I, int Count, double W, double H)
{
  int Cols = 1;
  while (Cols * Cols < Count)
    ++Cols;
  const int Rows = (Count + Cols - 1) / Cols;
  const double DX = KindsLabelWidth / Cols, DY = KindsLabelHeight / Rows;
  F.SetWidth(W);
  F.SetHeight(H);
  F.SetCenterX(DX * (I % Cols + 0.5));
  F.SetCenterY(DY * (I / Cols + 0.5));
}

// A registered kind: its file code and class name.
struct TKindCase
{
  uint8_t Code;
  std::string Name;
};

inline const std::vector<TKindCase>& KindCases()
{
  static const std::vector<TKindCase> Cases = [] {
    std::vector<TKindCase> C;
    for (int Code = 0; Code < 256; ++Code) {
      const TFigureClass* K = FindFigureClass(uint8_t(Code));
      if (K && K->Kind >= 0 && K->Create)
        C.push_back({uint8_t(Code), K->ClassName.toStdString()});
    }
    return C;
  }();
  return Cases;
}

// How many figures of the kind the document's bound takes, as a figure
// of it dressed in Window counts.
inline int KindCount(const TKindCase& Case, TestDocumentWindow& Window)
{
  std::unique_ptr<TFigure> F = FindFigureClass(Case.Code)->Create(&Window.Ctx);
  double W = 0, H = 0;
  DressFigure(*F, W, H);
  return int(std::max<qint64>(1, DocumentFigureLimit() / std::max<qint64>(1, F->FigureCost())));
}

// Made once into Folder: a label of Count figures of the kind, each record
// the dressed figure placed anew (a picture with a picture of its own).
inline QString KindDocument(const TKindCase& Case, int Count, const QString& Folder)
{
  const QString Path =
    QDir(Folder).filePath(QStringLiteral("%1_%2.lzq").arg(QString::fromStdString(Case.Name)).arg(Count));
  return ManyFiguresDocument(Path, KindsLabelWidth, KindsLabelHeight, Count, [&](TestDocumentWindow& Window) {
    std::shared_ptr<TFigure> F(FindFigureClass(Case.Code)->Create(&Window.Ctx));
    auto Size = std::make_shared<std::pair<double, double>>();
    DressFigure(*F, Size->first, Size->second);
    return [&Window, F, Size, Count](int i) {
      // A picture of its own for each picture.
      if (dynamic_cast<TBild32*>(F.get()))
        DressFigure(*F, Size->first, Size->second, i);
      KindsSpread(*F, i, Count, Size->first, Size->second);
      return FigureRecordBytes(Window, *F);
    };
  });
}

// The count the bound takes, divided by QUIRA_BENCH_DIVIDE when set (a
// quick run such as the build's check).
inline int KindBenchCount(const TKindCase& Case)
{
  const int Divide = std::max(1, qEnvironmentVariableIntValue("QUIRA_BENCH_DIVIDE"));
  TestDocumentWindow Window;
  return std::max(1, KindCount(Case, Window) / Divide);
}

} // namespace bench
