#pragma once

#include "core/ScaleCanvas.h"

#include <QString>

#include <memory>

class TVXMetaFile;
class TWMFCanvas;

// A picture the selected figures are drawn into on their own (the
// clipboard's bitmap, the metafile export): a scaled canvas at screen
// resolution and zoom 1 over the picture's canvas, and the picture's size.
class TExportCanvas
{
public:
  virtual ~TExportCanvas();
  TExportCanvas(const TExportCanvas&) = delete;
  TExportCanvas& operator=(const TExportCanvas&) = delete;

  // The figures draw on it.
  std::unique_ptr<TScaleCanvas> Canvas;
  // Device pixels, as last set.
  int Width = 0;
  int Height = 0;

  // The picture's own canvas.
  virtual platform::Canvas* GetCanvas() { return nullptr; }
  virtual void SaveToFile(const QString& FileName) = 0;
  virtual void SetSize(int AWidth, int AHeight) = 0;

protected:
  TExportCanvas() = default;
  // Makes Canvas over GetCanvas() with the screen's scaling.
  void Init();
};

// Into a bitmap the caller keeps: white where no figure draws.
class TExportBMPCanvas : public TExportCanvas
{
public:
  explicit TExportBMPCanvas(platform::ImageCanvas& Target);

  // Larger bitmaps are refused with an Exception (a figure far off the
  // label must not allocate gigabytes).
  static constexpr qint64 MaxPixels = qint64(64) << 20;

  platform::ImageCanvas* Bitmap;
  platform::Canvas* GetCanvas() override;
  void SaveToFile(const QString& FileName) override;
  void SetSize(int AWidth, int AHeight) override;
};

// Records into a Windows metafile; the metafile the caller keeps takes the
// recording when this canvas goes (or is saved).
class TExportWMFCanvas : public TExportCanvas
{
public:
  explicit TExportWMFCanvas(TVXMetaFile& Target);
  ~TExportWMFCanvas() override;

  TVXMetaFile* Metafile;
  std::unique_ptr<TWMFCanvas> MetafileCanvas;
  platform::Canvas* GetCanvas() override;
  void SaveToFile(const QString& FileName) override;
  void SetSize(int AWidth, int AHeight) override;

private:
  void StartRecording();
  void EndRecording();
};
