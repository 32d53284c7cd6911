#pragma once

#include "document/Rechteck.h"
#include "platform/CanvasObjects.h"

class QIODevice;

// A turned box that draws its content in one font: the font setters, the
// font's part of the file record and of the undo state, and the clipped,
// printed and hit-tested box the font-holding figures share.
class TFontBoxFigure : public TRechteck
{
public:
  explicit TFontBoxFigure(TDocumentContext* Child);
  ~TFontBoxFigure() override;

  // On the screen: the content clipped to the box (nothing when the box
  // lies outside the paint), then the dotted guide if ShowsScreenGuide.
  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  // Anywhere inside the turned box, also where nothing is drawn.
  bool HitTest(const TPoint& P) override;
  bool SetFontName(const QString& Name) override;
  bool SetFontSize(int Size) override;
  using TFigure::SetFontStyle;
  bool SetFontStyle(int Styles) override;
  bool SetFontColor(TColor Color) override;
  bool GetFont(QString& Name, int& Size, int& Style, TColor& Color) const override;

  // Sizes in points; the figures that print exact heights take 72 per inch.
  platform::Font Font;

  // Font sizes a record may carry; beyond them nothing sensible is drawn.
  static constexpr int MaxFontSize = 1638;

protected:
  // The content on Canvas, clipped by the caller.
  virtual void DrawContent(TScaleCanvas& Canvas) = 0;
  // The dotted grey box the window shows around content that may not show.
  static void DrawScreenGuide(TScaleCanvas& Canvas, const TPoint (&Points)[5]);
  // Whether Paint shows the guide; by default always.
  virtual bool ShowsScreenGuide() const { return true; }

  // Name, size, colour and the four style flags, in record and undo form.
  void WriteFontData(TEtikettFiler& Filer);
  void ReadFontData(TEtikettFiler& Filer);
  void SaveFontToStream(QIODevice& Stream);
  void LoadFontFromStream(QIODevice& Stream);
  void AssignFont(const TFontBoxFigure& Source);
};
