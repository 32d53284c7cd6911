#pragma once

#include "core/Exception.h"
#include "core/FloatMatrix.h"
#include "core/MetaObjects.h"
#include "platform/Canvas.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>
#include <vector>

// Metafile pictures (WMF and EMF) played record by record into any box of a
// canvas: stretched in x and y, turned about the box's centre, the same on
// screen, paper and bitmaps. The players never set the canvas's mapping;
// every coordinate goes through their own matrices into device pixels.
//
// Pictures are outside input: every record's size is checked against the
// bytes left before a parameter is read, and every count inside a record
// against the record's own size.

class TCustomVXMetaFile
{
public:
  TCustomVXMetaFile();
  virtual ~TCustomVXMetaFile();
  TCustomVXMetaFile(const TCustomVXMetaFile&) = delete;
  TCustomVXMetaFile& operator=(const TCustomVXMetaFile&) = delete;

  virtual int GetHeight() const { return 1; }
  virtual int GetWidth() const { return 1; }
  // Size: the bytes of the picture from the stream's position.
  virtual void LoadFromStream(QIODevice& Stream, qint64 Size);
  virtual void SaveToStream(QIODevice& Stream) const;
  // A picture file must be whole: a broken record chain is refused.
  virtual void LoadFromFile(const QString& FileName);
  virtual void SaveToFile(const QString& FileName) const;
  virtual void CopyToClipboard();
  virtual void PasteFromClipboard();
  // CX, CY, Width, Height in device pixels of the canvas; Angle in degrees,
  // positive clockwise on the screen.
  virtual void Draw(platform::Canvas& Canvas, int CX, int CY, int Width, int Height, float Angle);
  // The picture from the bytes of an enhanced metafile.
  virtual void SetMetaFileHandle(const QByteArray& EmfBytes);
  // Whether the records run from the first to the end-of-file record with
  // every size inside the data.
  virtual bool RecordChainWhole() const { return true; }
  // Empties the picture.
  virtual void Clear() {}
  // The message that refuses a damaged picture of this kind.
  virtual QString FormatError() const;

  float Angle = 0;
  TRect DestRect;
  int FrameLeft = 0, FrameTop = 0, FrameRight = 0, FrameBottom = 0;
  int GraphicsMode = 1;
  int WindowExtX = 1, WindowExtY = 1;
  int WindowOrgX = 0, WindowOrgY = 0;
  int ViewportExtX = 1, ViewportExtY = 1;
  int ViewportOrgX = 0, ViewportOrgY = 0;
  int MapMode = 8;
  float ViewportScaleX = 1, ViewportScaleY = 1, WindowScaleX = 1, WindowScaleY = 1;
  TFloatMatrix WorldTransform;
  TFloatMatrix LogicalMatrix, LogicalSizeMatrix, FrameMatrix, FrameSizeMatrix;
  TFloatMatrix PointMatrix;
  TFloatMatrix SizeMatrix;

  void ResetMapping();
  void BuildMatrices();
  // Device pixels saturate at +-kMaxDevice.
  void TransformPoint(int X, int Y, TPoint& P) const;
  void TransformSize(int W, int H, TPoint& P) const;
  static void DrawRotatedEllipse(platform::Canvas& DC, int CX, int CY, int W, int H, float Angle);

  static constexpr int kMaxDevice = 1 << 22;
  static constexpr int kMaxPenWidth = 4096;
  static constexpr int kMaxFontHeight = 4096;
  static constexpr int kMaxFontWidth = 4096;
  // Picture-level SaveDC records beyond this depth are ignored with their restores.
  static constexpr int kMaxSaveDepth = 256;

protected:
  // The shapes both players share; the box is in logical units.
  void DrawEllipseRecord(platform::Canvas& DC, int Left, int Top, int Right, int Bottom);
  void DrawRectangleRecord(platform::Canvas& DC, int Left, int Top, int Right, int Bottom);
  void DrawRoundRectRecord(platform::Canvas& DC, int Left, int Top, int Right, int Bottom, int CornerW,
                           int CornerH);
  enum class ArcKind { Arc, Chord, Pie };
  // PlusOne: the EMF form of centre and size (the box's last pixel included).
  void DrawArcRecord(platform::Canvas& DC, ArcKind Kind, bool PlusOne, int Left, int Top, int Right,
                     int Bottom, int XStart, int YStart, int XEnd, int YEnd);
  // Height and width of a font through the mapping. A width of 0 is the
  // font's own average width at the record's height, so a picture stretched
  // more in x than in y widens its letters. A result equal to the scaled
  // font's own average width is stored as 0 (its own proportions).
  void ScaleFont(platform::FontData& F, int Height, int Width) const;
  // The picture's own font in the canvas keeps its height in logical units
  // here; text takes it through the mapping in force when it is drawn, as a
  // device context does. So a font that a picture makes before it sets its
  // window is not scaled by the mapping of that moment. Fonts that are not
  // the picture's (the canvas's own, stock fonts) keep their height. The
  // saves follow the picture's SaveDC and RestoreDC records.
  void ResetTextFont();
  void SelectTextFont(int LogicalHeight, int LogicalWidth);
  void SelectOtherFont() { FTextFont = {}; }
  void SaveTextFont() { FTextFontSaves.push_back(FTextFont); }
  void RestoreTextFont(int Levels);
  // Before a text record: the selected picture font's height and width into
  // the canvas.
  void ScaleTextFont(platform::Canvas& C) const;
  int ScalePenWidth(int Width) const;
  // Palette colours. A colour given as a palette index takes its entry in
  // the palette the picture has selected when it is drawn with, as on a
  // device context: selecting another palette, or changing the entries of
  // the selected one, recolours the selected pen and brush and the text and
  // background colours that came from palette indices. Without a palette
  // of the picture's own the default palette is in force. The saves follow
  // the picture's SaveDC and RestoreDC records.
  void ResetColours();
  TColor ColorOf(uint32_t Ref) const;
  void SelectPalette(platform::Canvas& C, std::shared_ptr<const metafile::TPalette> Palette);
  // After the entries of Palette changed: recolours when it is the selected one.
  void PaletteChanged(platform::Canvas& C, const metafile::TPalette* Palette);
  // Selects a table object, its colour through the palette; a font becomes
  // the picture's text font.
  void SelectMetaObject(platform::Canvas& C, const metafile::TMetaObject& Object);
  // A brush of the table with its colour through the palette.
  platform::Brush BrushOf(const metafile::TMetaObject& Object) const;
  void SetTextColorRef(platform::Canvas& C, uint32_t Ref);
  void SetBkColorRef(platform::Canvas& C, uint32_t Ref);
  // A pen or brush not of the table (stock objects) is selected.
  void OtherPen() { FColours.Pen = 0; }
  void OtherBrush() { FColours.Brush = 0; }
  void SaveColours() { FColourSaves.push_back(FColours); }
  void RestoreColours(int Levels);
  // Whether the frame has an area (a zero frame draws nothing).
  bool FrameUsable() const { return FrameRight != FrameLeft && FrameBottom != FrameTop; }

private:
  struct TTextFont
  {
    bool Own = false;
    int Height = 0;
    int Width = 0;
  };
  TTextFont FTextFont;
  std::vector<TTextFont> FTextFontSaves;

  // The selected palette (null: the default one) and the colour references
  // of the selected pen and brush and of the text and background colours.
  struct TColours
  {
    std::shared_ptr<const metafile::TPalette> Palette;
    uint32_t Pen = 0, Brush = 0, Text = 0, Bk = 0;
  };
  void Recolour(platform::Canvas& C) const;
  TColours FColours;
  std::vector<TColours> FColourSaves;
};

// Clipboard data larger than a document may hold: its size and the bound,
// for the message that names them.
class ETooLargeToPaste : public Exception
{
public:
  ETooLargeToPaste(qint64 Size, qint64 Limit) : Exception(QString()), Bytes(Size), Bound(Limit) {}
  qint64 Bytes;
  qint64 Bound;
};

// The picture the rest of the program holds: one player, WMF or EMF,
// chosen by the data.
class TVXMetaFile : public TCustomVXMetaFile
{
public:
  TVXMetaFile();
  ~TVXMetaFile() override;

  int GetHeight() const override;
  int GetWidth() const override;
  void LoadFromStream(QIODevice& Stream, qint64 Size) override;
  void SaveToStream(QIODevice& Stream) const override;
  void SaveToFile(const QString& FileName) const override;
  void CopyToClipboard() override;
  // Takes the bytes offered as an enhanced metafile or else as a Windows
  // metafile (up to what a document may hold, DocumentLimit) and loads
  // them by their content.
  void PasteFromClipboard() override;
  void Draw(platform::Canvas& Canvas, int CX, int CY, int Width, int Height, float Angle) override;
  void SetMetaFileHandle(const QByteArray& EmfBytes) override;
  bool RecordChainWhole() const override;
  void Clear() override { Player.reset(); }
  QString FormatError() const override;
  void Assign(const TVXMetaFile& Source);
  // The resource ResName of type ResType from the program's resources
  // (":/<type>/<name>.<type>", lower-case type). Instance is not used.
  void LoadFromResource(const QString& Instance, const QString& ResName, const QString& ResType);

  bool IsEmpty() const { return !Player; }
  bool IsEmf() const;
  TCustomVXMetaFile* GetPlayer() const { return Player.get(); }

private:
  std::unique_ptr<TCustomVXMetaFile> Player;
};
