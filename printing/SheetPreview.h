#pragma once

#include "printing/SerialPreview.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TEinzelEtikett;
class TEtikett;
class TRegionScaleCanvas;
namespace platform {
class PictureCanvas;
}

// What the print wizard answered for a sheet of several labels: the count
// as labels per design or as sheets, keep-together, and the start mask of
// the first sheet ('1' free, '0' used).
struct TSheetPrintAnswers
{
  bool CountIsSheets = false;
  int LabelCount = 1;
  int SheetCount = 1;
  bool KeepTogether = true;
  QString Pattern;
};

// Draws what a print of sheets of several labels would put on paper, one
// picture file per sheet on the screen's scale: the chosen designs filled
// in as the label printer fills them (by labels or sheets, kept together
// or in turn, the first sheet's used positions skipped). Every label gets
// its stock look, its figures clipped to the label and its gaps, and the
// stock lines on top. The placeholders and the label hooks are left alone.
//
//   TSheetPreviewGenerator G(Sheet, {Design1, Design2});
//   G.Answers = ...;              // the wizard's answers
//   G.OnStatus = ...;             // the page number
//   G.Run(Pages);
class TSheetPreviewGenerator : public TPreviewPageMaker
{
public:
  // Nothing is owned; the sheet is copied.
  TSheetPreviewGenerator(const TEtikett& Sheet, std::vector<TEinzelEtikett*> Designs);
  ~TSheetPreviewGenerator();

  TSheetPrintAnswers Answers;
  // The progress text after every page: the page number.
  std::function<void(const QString&)> OnStatus;
  // Asked after every finished page (waiting events have run) and after
  // every label: true ends the run, the pages so far are kept.
  std::function<bool()> StopRequested;

  // Makes the pages. A page that cannot be saved ends the run (Failed).
  void Run(TPreviewPageFiles& Pages);
  bool Generating() const { return FGenerating; }
  // Nothing names the program's other documents here.
  QStringList OtherDocuments() const { return {}; }

private:
  bool Stopped() const;
  void Status();
  // The next position of the start mask; on to a new page when it wraps,
  // up to page LastSheet. False when the run ends there.
  bool NextLabel(TPreviewPageFiles& Pages, int LastSheet);
  void DrawLabel(int Index);
  void RunFillMode(TPreviewPageFiles& Pages);

  std::vector<TEinzelEtikett*> FDesigns;
  int FSheetNo = 1;
  int FPosition = 0;
  bool FGenerating = false;
};
