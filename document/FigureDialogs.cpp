/*
 * Keeps one process-wide TFigureDialogs behind FigureDialogs(). Until SetFigureDialogs installs
 * one, the first call creates a default whose position dialog returns false, so callers see
 * Cancel.
 */
#include "document/FigureDialogs.h"

namespace {

class CancellingDialogs : public TFigureDialogs
{
public:
  bool ExecutePositionDlg(TPositionDlgValues&) override { return false; }
};

std::unique_ptr<TFigureDialogs>& InstalledFigureDialogs()
{
  static std::unique_ptr<TFigureDialogs> d;
  return d;
}

} // namespace

TFigureDialogs& FigureDialogs()
{
  if (!InstalledFigureDialogs())
    InstalledFigureDialogs() = std::make_unique<CancellingDialogs>();
  return *InstalledFigureDialogs();
}

void SetFigureDialogs(std::unique_ptr<TFigureDialogs> Dialogs) { InstalledFigureDialogs() = std::move(Dialogs); }
