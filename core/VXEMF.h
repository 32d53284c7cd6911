#pragma once

#include "core/MetaObjects.h"
#include "core/VXMetaFile.h"

#include <array>
#include <optional>
#include <vector>

// Player of enhanced metafiles. The bytes are kept as read; the frame comes
// from the header's frame rectangle and reference device. Bitmaps are drawn
// only at right angles, clipping and regions only while unturned, the world
// transform only for text; the records with 32-bit points are not drawn.
class TVXEMF : public TCustomVXMetaFile
{
public:
  TVXEMF();
  ~TVXEMF() override;

  int GetHeight() const override;
  int GetWidth() const override;
  void LoadFromStream(QIODevice& Stream, qint64 Size) override;
  void SaveToStream(QIODevice& Stream) const override;
  void CopyToClipboard() override;
  void PasteFromClipboard() override;
  void Draw(platform::Canvas& Canvas, int CX, int CY, int Width, int Height, float Angle) override;
  void SetMetaFileHandle(const QByteArray& EmfBytes) override;
  bool RecordChainWhole() const override;
  void Clear() override;
  QString FormatError() const override;
  void Assign(const TCustomVXMetaFile& Source);

  static constexpr uint32_t kSignature = 0x464D4520;
  static constexpr size_t kMaxRegionRects = 10000;
  // Palette entries that RESIZEPALETTE records may add in one playing.
  static constexpr size_t kMaxPaletteGrowth = size_t(1) << 20;

  metafile::TObjectTable Objects;
  platform::Canvas* DC = nullptr;
  QByteArray Data;
  qint64 DataSize = 0;
  std::array<uint8_t, 100> Header{};
  std::optional<platform::Region> InitialClip;

private:
  struct SavedState
  {
    TFloatMatrix World, Logical, LogicalSize, Frame, FrameSize, Point, Size;
  };
  std::vector<SavedState> SavedStates;

  uint32_t HeaderU32(int At) const;
  void ComputeFrame();
  void TakeBytes(QByteArray Bytes);
  void PlayRecord(uint32_t Type, const metafile::TRecordBytes& R);
  bool Unturned() const { return Angle == 0; }
  void PutObject(uint32_t Index, std::unique_ptr<metafile::TMetaObject> Object);
  void PlayPoly16(uint32_t Type, const metafile::TRecordBytes& R);
  void PlayPolyPoly16(uint32_t Type, const metafile::TRecordBytes& R);
  void PlayText(const metafile::TRecordBytes& R, bool Wide);
  void PlayStretchDIBits(const metafile::TRecordBytes& R);
  void PlayBlt(const metafile::TRecordBytes& R, bool Stretch);
  void PlayRegion(uint32_t Type, const metafile::TRecordBytes& R);
  void PlayExtCreatePen(const metafile::TRecordBytes& R);
  void PlayPatternBrush(const metafile::TRecordBytes& R);
  void PlayFont(const metafile::TRecordBytes& R);
  QImage RecordDib(const metafile::TRecordBytes& R, size_t OffBmiAt, size_t OffBitsAt, int Usage) const;
  std::optional<platform::Region> RecordRegion(const metafile::TRecordBytes& R, size_t At,
                                               size_t Count) const;

  int FBaseDepth = 0;
  int FIgnoredSaves = 0;
  int FPictureSaves = 0;
  size_t FPaletteGrowth = 0;
};
