#pragma once

#include "document/Rechteck.h"

#include <QString>

#include <memory>

class TVXMetaFile;
class TZRTRotate90DIB;
struct TStoredTurn;

// A picture on the label: a raster picture in the rotatable picture store
// or a vector picture (WMF, EMF) in the metafile player, stretched into the
// figure's box and turned with it. The rectangle's pen, fill and margins
// are kept and saved but not drawn.
class TBild32 : public TRechteck
{
public:
  explicit TBild32(TDocumentContext* Child);
  ~TBild32() override;

  void UpdateTracker() override;
  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  bool EditPosition() override;
  void RotateBy(double DAngle) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  // A print job or preview: a picture the budget withheld is decoded once
  // for it and freed at its end.
  void StartPrintJob() override;
  void EndPrintJob(bool IsPreview) override;

  // Loads a picture file: ".wmf" and ".emf" (any case) as a vector picture,
  // any other as a raster picture. An unreadable file shows the warning
  // "IDS_CANNOTREADPICT", changes nothing and gives false. A new figure
  // (not yet in its design) whose picture would make the document more
  // than it may hold is refused with "IDS_INSERTTOOLARGE" and false: it is
  // not to be added.
  bool LoadFromFile(const QString& FileName);
  // Shrinks the box to the picture's proportions inside the former box,
  // about the same centre.
  void AdjustToPicture();
  // Width and height of the picture in its pixels.
  int PictureWidth() const;
  int PictureHeight() const;
  // The box's width over its height (0 for a box of no height): how the
  // raster picture was placed, which one of an older document is read by.
  double PlacedAspect() const;
  // How the raster picture of a record just read is turned: as its record
  // stores it (Kind, the picture-kind Integer as read), else by the box.
  TStoredTurn StoredTurn(int32_t Kind) const;
  bool IsRaster() const { return PictureKind == 1; }
  // The raster pictures of a figure taken out of its design (a picture
  // figure, or the pictures in a group) let their decoded pixels go, and
  // with them their room in the document's budget: they decode again when
  // shown. True when any did.
  static bool PutAwayPictures(TFigure& Figure);
  // The withheld raster pictures of a figure put back into its design
  // (a picture figure, or the pictures in a group) are decoded when the
  // budget has room for them; false when any stays withheld.
  static bool ReadmitPictures(TFigure& Figure);

  // 1 raster picture, any other value vector picture.
  uint8_t PictureKind = 1;
  // The record's picture-kind Integer carries the kind in its low byte;
  // above it, a raster picture's turn: whether it is stored, and whether
  // the picture shows as its pixels lie in the file rather than turned as
  // the file says. Older readers keep the low byte alone.
  static constexpr int32_t KindTurnStored = 0x100;
  static constexpr int32_t KindAsLying = 0x200;
  std::unique_ptr<TVXMetaFile> Metafile;
  std::unique_ptr<TZRTRotate90DIB> Picture;

protected:
  void CreateTracker() override;

private:
  // Output: on paper or in a preview, where a withheld picture is decoded
  // for the drawing.
  void DrawPicture(TScaleCanvas& Canvas, bool Output);
};
