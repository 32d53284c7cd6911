#pragma once

#include <QString>

class TEinzelEtikett;
class TScaleCanvas;
class TVXBarcode;

// The print job a scaled canvas belongs to (TScaleCanvas::LabelPrinter; set
// on the canvases of a job, null on every other). The label printer
// implements it; figures read from it what the label being printed needs.
class TLabelPrintJob
{
public:
  virtual ~TLabelPrintJob() = default;
  // The design being printed now: its fields and placeholders fill the
  // texts of the label.
  virtual TEinzelEtikett* GetCurrentDesign() = 0;
  // The user cancelled the job: designs stop drawing their figures.
  virtual bool Cancelled() = 0;
  // A text of the label being printed outgrew its box: Lost did not come
  // out. The job tells the user which labels lack text.
  virtual void TextCut(const QString& Lost) { (void)Lost; }
  // A picture of the label being printed could not be read (a picture the
  // document's budget had withheld, whose file is damaged): it is missing
  // on paper. The job tells the user which labels lack a picture.
  virtual void PictureUnreadable() {}
  // A barcode of the label being printed drew the value of the record being
  // printed on Canvas; its last layout tells where the symbol lies. The job
  // tells the user which records' barcodes reach past their label.
  virtual void RecordBarcodePrinted(TScaleCanvas& Canvas, const TVXBarcode& Barcode)
  {
    (void)Canvas;
    (void)Barcode;
  }
};
