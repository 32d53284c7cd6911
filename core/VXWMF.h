#pragma once

#include "core/MetaObjects.h"
#include "core/VXMetaFile.h"

#include <array>

// Player of placeable Windows metafiles: the 22-byte placeable header, then
// the metafile (an 18-byte header and the records). Metafiles without the
// placeable header are refused.
class TVXWMF : public TCustomVXMetaFile
{
public:
  TVXWMF();
  ~TVXWMF() override;

  int GetHeight() const override;
  int GetWidth() const override;
  void LoadFromStream(QIODevice& Stream, qint64 Size) override;
  void SaveToStream(QIODevice& Stream) const override;
  void CopyToClipboard() override;
  void PasteFromClipboard() override {}
  void Draw(platform::Canvas& Canvas, int CX, int CY, int Width, int Height, float Angle) override;
  void SetMetaFileHandle(const QByteArray& EmfBytes) override;
  bool RecordChainWhole() const override;
  void Clear() override;
  QString FormatError() const override;
  void Assign(const TCustomVXMetaFile& Source);

  // Checksum of a placeable header: XOR of its first ten 16-bit words.
  static uint16_t HeaderChecksum(const uint8_t* Header);
  static constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

  platform::Canvas* DC = nullptr;
  std::array<uint8_t, 22> Header{};
  QByteArray Data; // empty while the picture is
  qint64 DataSize = 0;
  metafile::TObjectTable Objects;

private:
  int16_t HeaderWord(int Offset) const
  {
    return int16_t(Header[size_t(Offset)] | Header[size_t(Offset) + 1] << 8);
  }
  void PlayRecord(uint16_t Function, const metafile::TRecordBytes& P, uint32_t Words);
  void AddObject(std::unique_ptr<metafile::TMetaObject> Object);
  void PlayPolygon(const metafile::TRecordBytes& P, bool Closed);
  void PlayPolyPolygon(const metafile::TRecordBytes& P);
  void PlayFont(const metafile::TRecordBytes& P);
  void PlayTextOut(const metafile::TRecordBytes& P);
  void PlayExtTextOut(const metafile::TRecordBytes& P, uint32_t Words);
  int TextCharset() const;

  int FBaseDepth = 0;
  int FIgnoredSaves = 0;
  int FPictureSaves = 0;
};
