#pragma once

#include "autoshapes/HotTrackData.h"
#include "core/DrawingCache.h"
#include "core/PolyPolygonData.h"
#include "platform/CanvasObjects.h"
#include "richtext/KonturList.h"
#include "richtext/RenderMan.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TFillData;
namespace platform {
class Canvas;
}

// The letters' colour of the WordArt dialog's preview (yellow), which a new
// WordArt figure takes when the brush gives it no fill.
constexpr TColor WordartPreviewColor = 0x00FFFF;

// The most a WordArt holds: a heading bent into a shape, whose every letter
// is turned into outlines and bent point by point. Longer text is refused
// where it is made (the dialog), pasted and read, and it is not written.
constexpr int MaxWordartLines = 100;
constexpr int MaxWordartLetters = 2000;
// The letters of Lines (characters, a pair of surrogates as one).
qsizetype WordartLetters(const QStringList& Lines);
// Why Lines cannot be a WordArt's text ("IDS_WORDARTTOOLONGMADE", with
// what they hold and the bounds); empty when they can.
QString WordartRefusal(const QStringList& Lines);
// The reader's reason for a WordArt beyond the bounds ("IDS_WORDARTTOOLONG").
QString WordartTooLongRead();

// The WordArt engine of one figure: text lines, font, alignment (0 left,
// 1 right, 2 centre), line spacing, vertical layout and an envelope effect
// made by class name, drawn into a box in device pixels. Setters only mark
// what must be done again; the next read converts the glyphs (Reconvert)
// and renders the polygons (Dirty) as needed. Outlines and polygons are
// drawing data of the program's bounded cache (TDrawingCache): let go when
// others need the room, they are made again when next drawn.
class TPixelWordart : public TDrawingCache::TItem
{
public:
  TPixelWordart();
  virtual ~TPixelWordart();
  TPixelWordart(const TPixelWordart&) = delete;
  TPixelWordart& operator=(const TPixelWordart&) = delete;

  // Bounds of the rendered text; (0, 0, 0, 0) without outlines.
  virtual void GetBounds(TRect& R);
  // The closed outlines with the canvas's pen and no fill.
  virtual void DrawOutline(platform::Canvas& Canvas);
  // Filled with Fill, then outlined; nothing without outlines.
  virtual void Paint(platform::Canvas& Canvas, TFillData& Fill);
  virtual bool HitTest(int X, int Y, bool OutlineOnly, int Tolerance);
  virtual void SetHandle(int Index, const THotTrackHandle& Handle);

  // The unit square's frame through the envelope and box, drawn open with
  // the canvas's pen; its bounds are kept in EnvelopeBounds.
  void DrawEnvelope(platform::Canvas& Canvas);
  // The same frame into Poly (one closed polygon), without drawing it.
  void RenderEnvelope(TPolyPolygonData& Poly);

  void SetAlignment(uint8_t Value);
  void SetCenterX(int Value);
  void SetCenterY(int Value);
  void SetWidth(int Value);
  void SetHeight(int Value);
  void SetAngle(float Value);
  // Another name (compared exactly) makes a new envelope of that class with
  // its default handles; unknown names give the identity.
  void SetEffect(const QString& Name);
  void SetFont(const platform::Font& Value);
  void SetLines(const QStringList& Value);
  void SetLineSpacing(float Value);
  void SetVertical(bool Value);
  void GetHotTrackData(THotTrackData& Data) const;
  void SetHotTrackData(const THotTrackData& Data);

  void Rebuild();

  const QStringList& Lines() const { return FLines; }
  const platform::Font& Font() const { return FFont; }
  uint8_t Alignment() const { return FAlignment; }
  float LineSpacing() const { return FLineSpacing; }
  bool Vertical() const { return FVertical; }
  const QString& Effect() const { return FEffect; }
  const TWordartTransform& Transform() const { return *FTransform; }
  int CenterX() const { return FCenterX; }
  int CenterY() const { return FCenterY; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  float Angle() const { return FAngle; }
  const TRect& EnvelopeBounds() const { return FEnvelopeBounds; }
  // The rendered outline (rebuilt first when needed).
  const TPolyPolygonData& Polygons();
  const TKonturList& Contours() const { return FContours; }
  TRenderMan& RenderMan() { return FRenderMan; }

  bool Dirty = true;
  bool Reconvert = true;

protected:
  void LetGo() override;

private:
  void Update()
  {
    if (Dirty)
      Rebuild();
    else
      Touch();
  }
  void TextChanged();

  TKonturList FContours;
  TPolyPolygonData FPolygons;
  TRenderMan FRenderMan;
  std::unique_ptr<TWordartTransform> FTransform;
  platform::Font FFont;
  QStringList FLines;
  int FWidth = 0;
  int FCenterY = 0;
  int FCenterX = 0;
  int FHeight = 0;
  float FAngle = 0;
  QString FEffect;
  uint8_t FAlignment = 0;
  TRect FBounds;
  TRect FEnvelopeBounds;
  float FLineSpacing = 1.0f;
  bool FVertical = false;
};
