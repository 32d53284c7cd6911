#pragma once

#include "specials/VXImageList.h"

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TScaleCanvas;
class TVXMetaFile;

// One line of a folder listing.
class TVXTreeItem
{
public:
  QString Name;
  QString FileType; // the type name of a file; empty for folders
  QString FileSize;
  QString FileDate;
  QString FileTime;
  int32_t Level = 0;     // 0 for the root line
  uint32_t LineMask = 0; // bit k: no vertical branch line at depth k
  bool HasChildren = false;
  bool Expanded = false;
  bool Shown = false;  // lines not shown are not printed
  bool IsLast = false; // last shown child: its vertical line stops halfway
  int32_t ImageIndex = 0;

  void SaveToStream(QIODevice& Stream) const;
  // Raises Exception on a short stream or a level outside 0..MaxLevel.
  void LoadFromStream(QIODevice& Stream);
  friend bool operator==(const TVXTreeItem&, const TVXTreeItem&) = default;

  static constexpr int MaxLevel = 64;
};

// A printed index of the folders and files of a drive: the lines in tree
// order, their small icons and the layout switches, drawn as a tree with
// branch lines, plus/minus boxes and up to four text columns flowing over
// one to three columns.
class TVXTreeData
{
public:
  TVXTreeData();
  ~TVXTreeData();
  TVXTreeData(const TVXTreeData&) = delete;
  TVXTreeData& operator=(const TVXTreeData&) = delete;

  // A new line with empty texts, zero numbers and all flags off.
  TVXTreeItem* AddItem();
  TVXTreeItem* GetItem(int Index) const { return Items[size_t(Index)].get(); }
  int GetCount() const { return int(Items.size()); }
  // Lines, images and icon pictures.
  void Clear();

  TVXImageList& Images() { return FImages; }
  const TVXImageList& Images() const { return FImages; }

  int ColumnCount() const { return FColumnCount; }
  bool ShowFileDate() const { return FShowFileDate; }
  bool ShowFileTime() const { return FShowFileTime; }
  bool ShowIcons() const { return FShowIcons; }
  bool ShowPlusMinus() const { return FShowPlusMinus; }
  bool ShowFileType() const { return FShowFileType; }
  bool ShowFileSize() const { return FShowFileSize; }
  bool ShowBranchLines() const { return FShowBranchLines; }
  // Clamped to 1..3.
  void SetColumnCount(int N);
  // Off also switches the time off.
  void SetShowFileDate(bool Value);
  void SetShowFileTime(bool Value) { FShowFileTime = Value; }
  void SetShowFileType(bool Value) { FShowFileType = Value; }
  void SetShowFileSize(bool Value) { FShowFileSize = Value; }
  void SetShowIcons(bool Value) { FShowIcons = Value; }
  void SetShowBranchLines(bool Value) { FShowBranchLines = Value; }
  void SetShowPlusMinus(bool Value) { FShowPlusMinus = Value; }

  // Count, lines, the image-list block, column count, seven switches.
  void SaveToStream(QIODevice& Stream) const;
  // A short stream, a count beyond the bytes left, a level outside 0..64 or
  // an image-list block that cannot be read raise Exception (the listing is
  // then empty). An image-list block that reads but does not decode leaves
  // the lines without icons.
  void LoadFromStream(QIODevice& Stream);
  // Through a memory stream: the copy owns its own images and pictures.
  void Assign(const TVXTreeData& Source);

  // One picture per image; made again after loading and on the first draw.
  void RebuildIconPictures();
  int IconPictureCount() const { return int(IconPictures.size()); }

  // The listing into the box of that centre and size (mm), turned by Angle
  // (degrees) about its centre, with the canvas's current font and pen.
  void Draw(TScaleCanvas& Canvas, float CenterX, float CenterY, float Width, float Height, float Angle);

private:
  struct Layout;
  void DrawItem(TScaleCanvas& Canvas, const Layout& L, const TVXTreeItem& Item, float ColX, float RowY);

  std::vector<std::unique_ptr<TVXMetaFile>> IconPictures;
  std::vector<std::unique_ptr<TVXTreeItem>> Items;
  TVXImageList FImages;
  int FColumnCount = 1;
  bool FShowFileDate = true;
  bool FShowFileTime = false;
  bool FShowIcons = true;
  bool FShowPlusMinus = true;
  bool FShowFileType = false;
  bool FShowFileSize = true;
  bool FShowBranchLines = true;
};
