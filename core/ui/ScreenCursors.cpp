/*
 * Keeps a process-wide table from cursor number to cursor. An entry may hold a maker instead,
 * which runs the first time its cursor is asked for; the cursor it makes then replaces the maker.
 */
#include "core/ui/ScreenCursors.h"

#include <QHash>

#include <utility>

namespace {

struct TScreenCursor
{
  QCursor Cursor;
  std::function<QCursor()> Make; // set until the cursor is made
};

QHash<int, TScreenCursor>& Table()
{
  static QHash<int, TScreenCursor> T;
  return T;
}

} // namespace

void SetScreenCursor(int Index, const QCursor& Cursor) { Table().insert(Index, {Cursor, nullptr}); }

void SetScreenCursorMaker(int Index, std::function<QCursor()> Make)
{
  Table().insert(Index, {QCursor(Qt::ArrowCursor), std::move(Make)});
}

QCursor ScreenCursor(int Index)
{
  const auto it = Table().find(Index);
  if (it == Table().end())
    return QCursor(Qt::ArrowCursor);
  if (it->Make)
    it->Cursor = std::exchange(it->Make, nullptr)();
  return it->Cursor;
}

bool HasScreenCursor(int Index) { return Table().contains(Index); }
