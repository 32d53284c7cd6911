#pragma once

#include "document/EinzelEtikettHost.h"
#include "document/FontBoxFigure.h"

#include <memory>

class TVXMetaFile;
class TVXOutlDataList;

// The folder tree of a drive as an indented listing with branch lines,
// plus signs and folder icons, in one or more columns inside the turned
// box. The folders come from the folder-tree wizard; the figure keeps its
// own copy.
class TDirOutline : public TFontBoxFigure, public TPropertiesEditable
{
public:
  explicit TDirOutline(TDocumentContext* Child);
  ~TDirOutline() override;

  QString ClassName() const override { return QStringLiteral("TDirOutline"); }

  void SaveToFiler(TEtikettFiler& Filer) override;
  void WriteData(TEtikettFiler& Filer) override;
  void ReadData(TEtikettFiler& Filer) override;
  std::unique_ptr<TFigure> Clone() const override;
  void Assign(const TFigure& Source) override;
  void SaveToStream(QIODevice& Stream) override;
  void LoadFromStream(QIODevice& Stream) override;
  bool EditProperties() override;

  // The listing on Canvas, clipped by the caller.
  void DrawListing(TScaleCanvas& Canvas);

  TVXOutlDataList& Folders() const { return *FFolders; }
  std::unique_ptr<TVXMetaFile> RootIcon;
  std::unique_ptr<TVXMetaFile> FolderIcon;
  std::unique_ptr<TVXMetaFile> PlusIcon;
  double ColumnWidth = 0; // mm, worked out at each drawing
  double RowHeight = 0;   // mm, worked out at each drawing
  bool ShowPlus = true;
  bool ShowFolders = true;
  bool ShowLines = true;
  int32_t Columns = 1;

  static constexpr uint8_t FileCode = 11;
  // Column counts a record may carry; more would only draw slivers.
  static constexpr int32_t MaxColumns = 100;

protected:
  void DrawContent(TScaleCanvas& Canvas) override { DrawListing(Canvas); }

private:
  std::unique_ptr<TVXOutlDataList> FFolders;
};
