#pragma once

#include <functional>
#include <vector>

class TFigure;

// An ordered list of figure references; where it holds a design's or a
// group's figures the order is the z-order (index 0 painted first). The
// list owns no figure.
class TFigureList
{
public:
  int Add(TFigure* Figure);
  // Index 0 to Count.
  void Insert(int Index, TFigure* Figure);
  void Delete(int Index);
  // The index the figure had, -1 when it was not in the list.
  int Remove(TFigure* Figure);
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  TFigure* GetItem(int Index) const;
  TFigure* operator[](int Index) const { return GetItem(Index); }
  int IndexOf(const TFigure* Figure) const;
  void Move(int CurIndex, int NewIndex);
  // Negative: A before B.
  void Sort(const std::function<int(TFigure* A, TFigure* B)>& Compare);
  void Assign(const TFigureList& Source);

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  void Check(int Index, int Limit) const;
  std::vector<TFigure*> FItems;
};
