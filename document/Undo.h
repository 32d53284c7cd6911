#pragma once

#include "document/UndoStream.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TFigure;
class TFigureGroup;

// One recorded figure: its state stream and its place in the design's list.
class TVXUndoFigureData
{
public:
  // Not owned.
  TFigure* Figure = nullptr;
  TVXUndoStream Stream;
  int32_t Index = 0;
};

class TVXUndoFigureList
{
public:
  // A new entry with an empty stream.
  TVXUndoFigureData& Add();
  TVXUndoFigureData& GetItem(int Index) const { return *FItems.at(size_t(Index)); }
  int Count() const { return int(FItems.size()); }
  void Delete(int Index);
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TVXUndoFigureData>> FItems;
};

// How an undo caption reads now: the key of a language text ("IDS_...") in
// the current language, any other caption as it stands.
QString UndoCaptionText(const QString& Caption);

// What one editing command needs to be taken back. Its caption is kept as
// the key of its language text and read when shown, so that it follows a
// change of language; the few captions that are never translated are kept
// as they are.
class TVXUndoItem
{
public:
  explicit TVXUndoItem(const QString& ACaption) : Caption(ACaption) {}
  virtual ~TVXUndoItem() = default;
  TVXUndoItem(const TVXUndoItem&) = delete;
  TVXUndoItem& operator=(const TVXUndoItem&) = delete;

  QString Caption;
};

// The state of every selected figure before a property changed.
class TVXUndoPropertyItem : public TVXUndoItem
{
public:
  using TVXUndoItem::TVXUndoItem;
  TVXUndoFigureList Figures;
};

// Figures were appended; undo removes everything from FigureCount on.
class TVXUndoCreateItem : public TVXUndoItem
{
public:
  using TVXUndoItem::TVXUndoItem;
  int32_t FigureCount = 0;
};

// The whole drawing order before a z-order change.
class TVXUndoSchichtenItem : public TVXUndoItem
{
public:
  using TVXUndoItem::TVXUndoItem;
  std::vector<TFigure*> Order;
};

// Removed figures with their former indexes, in the order they were removed.
// Owns every figure still listed.
class TVXUndoDeleteItem : public TVXUndoItem
{
public:
  using TVXUndoItem::TVXUndoItem;
  ~TVXUndoDeleteItem() override;
  TVXUndoFigureList Figures;
};

// Figures that went into a new group, in ascending former index; the group
// lives in the design.
class TVXUndoSelectionToGroupItem : public TVXUndoItem
{
public:
  using TVXUndoItem::TVXUndoItem;
  TVXUndoFigureList Figures;
  TFigureGroup* Group = nullptr;
};

// A dissolved group. While the item holds it, it owns the group but not its
// children, which live on in the design.
class TVXUndoGroupToSelectionItem : public TVXUndoItem
{
public:
  using TVXUndoItem::TVXUndoItem;
  ~TVXUndoGroupToSelectionItem() override;
  TFigureGroup* Group = nullptr;
  int32_t Index = 0;
};

class TBild32;

// A picture figure's raster picture before a filter changed it.
class TVXUndoBitmapEffektItem : public TVXUndoItem
{
public:
  using TVXUndoItem::TVXUndoItem;
  TBild32* Figure = nullptr;
  TVXUndoStream Stream;
  // How the picture in Stream was turned: undone, it shows so again.
  bool Upright = true;
};

// A design's undo items, newest last. Owns them.
class TVXUndoList
{
public:
  void Add(std::unique_ptr<TVXUndoItem> Item) { FItems.push_back(std::move(Item)); }
  int Count() const { return int(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  // Null when empty.
  TVXUndoItem* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
  TVXUndoItem* GetItem(int Index) const { return FItems.at(size_t(Index)).get(); }
  // Frees the newest item; nothing when empty.
  void DropLast();
  void Clear();

private:
  std::vector<std::unique_ptr<TVXUndoItem>> FItems;
};

// Keeps the recorders of a design quiet for its lifetime and puts the
// previous state back however the command ends.
class TUndoSuspension
{
public:
  explicit TUndoSuspension(bool& Flag) : FFlag(Flag), FOld(Flag) { FFlag = true; }
  ~TUndoSuspension() { FFlag = FOld; }
  TUndoSuspension(const TUndoSuspension&) = delete;
  TUndoSuspension& operator=(const TUndoSuspension&) = delete;

private:
  bool& FFlag;
  bool FOld;
};
