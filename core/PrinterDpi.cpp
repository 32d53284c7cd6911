#include "core/PrinterDpi.h"

namespace {

TPrinterDpiQuery& Query()
{
  static TPrinterDpiQuery q;
  return q;
}

// A resolution outside this range is no answer (a missing printer reports 0).
int Sane(int Dpi) { return Dpi > 0 && Dpi <= 100000 ? Dpi : DefaultPrinterDpi; }

TPrinterDpi Ask()
{
  const TPrinterDpiQuery& q = Query();
  return q ? q() : TPrinterDpi{};
}

} // namespace

void SetPrinterDpiQuery(TPrinterDpiQuery Q) { Query() = std::move(Q); }

int GetPrinterDpiX() { return Sane(Ask().X); }

int GetPrinterDpiY() { return Sane(Ask().Y); }
