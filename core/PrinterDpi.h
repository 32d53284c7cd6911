#pragma once

#include <functional>

// The resolution of the printer in use, logical pixels per inch. Layouts
// that must match the print (barcode bar widths) ask it every time, also when
// they draw on the screen. The printer support installs the query once it
// knows the printer; until then, and whenever the query answers nothing
// (no printer), both directions are 600.
struct TPrinterDpi
{
  int X = 0;
  int Y = 0;
};

constexpr int DefaultPrinterDpi = 600;

using TPrinterDpiQuery = std::function<TPrinterDpi()>;

// Replaces the query; an empty function restores the default.
void SetPrinterDpiQuery(TPrinterDpiQuery Query);

int GetPrinterDpiX();
int GetPrinterDpiY();
