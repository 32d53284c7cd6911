#include "document/FigureDialogs.h"

namespace {

class CancellingDialogs : public TFigureDialogs
{
public:
  bool ExecutePositionDlg(TPositionDlgValues&) override { return false; }
};

std::unique_ptr<TFigureDialogs>& Installed()
{
  static std::unique_ptr<TFigureDialogs> d;
  return d;
}

} // namespace

TFigureDialogs& FigureDialogs()
{
  if (!Installed())
    Installed() = std::make_unique<CancellingDialogs>();
  return *Installed();
}

void SetFigureDialogs(std::unique_ptr<TFigureDialogs> Dialogs) { Installed() = std::move(Dialogs); }
