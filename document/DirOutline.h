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
  // The program's icons, one of each shared by every listing made on the
  // thread (drawing a picture changes its player's state, so a thread never
  // draws another's): a copy of its own took a listing some 29 KB, and a
  // document of 200,000 listings 5.7 GB to open. A listing that is to draw
  // other pictures is given pictures of its own.
  std::shared_ptr<TVXMetaFile> RootIcon;
  std::shared_ptr<TVXMetaFile> FolderIcon;
  std::shared_ptr<TVXMetaFile> PlusIcon;
  double ColumnWidth = 0; // mm, worked out at each drawing
  double RowHeight = 0;   // mm, worked out at each drawing
  bool ShowPlus = true;
  bool ShowFolders = true;
  bool ShowLines = true;
  int32_t Columns = 1;

  // Column counts a record may carry; more would only draw slivers.
  static constexpr int32_t MaxColumns = 100;

protected:
  void DrawContent(TScaleCanvas& Canvas) override { DrawListing(Canvas); }

private:
  std::unique_ptr<TVXOutlDataList> FFolders;
};
