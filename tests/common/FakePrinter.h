#pragma once

// A printer device that reports a prepared list of installed printers
// (empty: a machine without any printer). Its page geometry is the PDF
// printer's. Installed for its lifetime:
//
//   FakePrinterList printers({});   // no printer at all
//
// The destructor puts the default printer back.

#include "platform/CanvasPrinter.h"

#include <QStringList>

#include <memory>

class FakePrinterDevice : public platform::PdfPrinterDevice
{
public:
  QStringList Printers;
  int ListCalls = 0;
  QStringList InstalledPrinters() override
  {
    ++ListCalls;
    return Printers;
  }
};

class FakePrinterList
{
public:
  explicit FakePrinterList(const QStringList& Printers)
  {
    auto d = std::make_unique<FakePrinterDevice>();
    d->Printers = Printers;
    Device = d.get();
    platform::SetApplicationPrinter(std::move(d));
  }
  ~FakePrinterList() { platform::SetApplicationPrinter(nullptr); }
  FakePrinterList(const FakePrinterList&) = delete;
  FakePrinterList& operator=(const FakePrinterList&) = delete;

  FakePrinterDevice* Device;
};
