#pragma once

#include "document/RTFText.h"
#include "richtext/RTFEllipseDrawer.h"

#include <memory>

// What the arc-text dialog shows and hands back.
struct TRTFRotTextDlgValues
{
  QByteArray Text; // RTF
  TRTFProperty TextProperties;
  float Kerning = 1;
  bool Inverted = false;
  uint8_t Alignment = 1; // 0 left, 1 centre, 2 right
  // The figures the text may cost (ArcTextFigureCost) beside the document's
  // others; -1: no bound.
  qint64 FigureRoom = -1;
};

// An arc text draws each of its letters alone, and a page printed to a PDF
// file holds every one of them: beside itself it counts as one figure more
// for every ArcTextLettersPerFigure letters begun (blanks too) against what
// a document may hold.
constexpr int ArcTextLettersPerFigure = 10;
// The letters and blanks of Rtf as an arc text places them (MaxTokens + 1
// for more than it takes).
qint64 ArcTextLetters(const QByteArray& Rtf);
qint64 ArcTextFigureCost(qint64 Letters);
// Why an arc text of Letters letters cannot be taken where Room figures are
// left for it ("IDS_ARCTEXTLETTERSTOOMANY"); empty when it can (Room -1: no
// bound).
QString ArcTextLettersRefusal(qint64 Letters, qint64 Room);
// Counts the figures an arc text of Letters letters adds to the one its
// record was counted as; a file past the room is refused with the reason.
void CountArcTextLettersRead(TEtikettFiler& Filer, qint64 Letters);

// Rich text set along a circle about the figure's centre: over the top,
// reading clockwise with the letter tops outward, or (Inverted) along the
// bottom, upright. The figure is always square, its width the circle's
// diameter; only the horizontal alignment counts, placing the text along
// the arc. Neither frame nor fill is drawn.
class TRotateRTFText : public TRTFText
{
public:
  explicit TRotateRTFText(TDocumentContext* Child);
  ~TRotateRTFText() override;

  void SetHeight(double H) override;
  void SetWidth(double W) override;
  void SetDeviceRect(int X1, int Y1, int X2, int Y2) override;
  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  void SaveToIni(TMyMemIniFile& Ini, const QString& Section) override;
  bool EditPosition() override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  void DrawOutline(TScaleCanvas& Canvas) override;
  void GetDeviceRect(TCustomScaler& Scaler, TRect& R) override;
  qint64 FigureCost() const override { return ArcTextFigureCost(FLetters); }

  // The letters and blanks the arc drawer places, one by one.
  qint64 Letters() const { return FLetters; }

  // The arc-text dialog; true on OK.
  bool EditText();
  bool EditText(TEinzelEtikettHost&) override { return EditText(); }

  TRTFEllipseDrawer& ArcDrawer() { return *FArcDrawer; }

  // Where the last paint on the window put the text (hit test).
  TTextArc DrawnArc;
  uint8_t Inverted = 0;
  double Kerning = 1.0;

protected:
  void CreateTracker() override;
  void TextLoaded(const QByteArray& Text) override;
  QString TooManyTokensText() const override;
  QString TooManyTokensReadText() const override;

private:
  void DrawArc(TScaleCanvas& Canvas, TTextArc& Arc);

  std::unique_ptr<TRTFEllipseDrawer> FArcDrawer;
  qint64 FLetters = 0;
};

// A circle text of an older document as an arc text (other figures as they
// are).
std::unique_ptr<TFigure> ConvertLegacyRotateText(std::unique_ptr<TFigure> Read, TDocumentContext* Child);
