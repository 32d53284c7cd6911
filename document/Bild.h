#pragma once

#include "document/Rechteck.h"

#include <QByteArray>
#include <QImage>

#include <memory>

class TVXMetaFile;

// The older picture figure: a bitmap or a metafile stretched into the
// unturned box. Documents may still hold its records; the reader replaces
// it by a picture figure (ConvertLegacyPicture) as soon as its record is
// read, so it lives only while a file is read.
class TBild : public TRechteck
{
public:
  explicit TBild(TDocumentContext* Child);
  ~TBild() override;

  void Paint() override;
  void PaintTo(TScaleCanvas& Canvas) override;
  void PaintClipped(TScaleCanvas& Canvas) override;
  bool HitTest(const TPoint& P) override;
  // Centre and size only: the picture is never turned.
  bool EditPosition() override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  void RotateBy(double) override {}
  void TrackerDragging(TTrackerRect& R, bool& Handled) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;

  // 1 a bitmap, 0 a metafile; other kinds hold no picture.
  uint8_t PictureKind = 1;
  // The picture's bytes as the record holds them (a bitmap file or a
  // metafile), and the picture made of them.
  QByteArray PictureData;
  QImage Bitmap;
  std::unique_ptr<TVXMetaFile> Metafile;

protected:
  void CreateTracker() override;

private:
  TRect DeviceBox(TScaleCanvas& Canvas) const;
  void DrawPicture(TScaleCanvas& Canvas);
  bool TakePictureData();
};

// A legacy picture figure just read becomes a picture figure with its
// geometry and picture; other figures pass unchanged.
std::unique_ptr<TFigure> ConvertLegacyPicture(std::unique_ptr<TFigure> Read, TDocumentContext* Child);
