#include "core/ui/ScreenCursors.h"

#include <QHash>

namespace {

QHash<int, QCursor>& Table()
{
  static QHash<int, QCursor> T;
  return T;
}

} // namespace

void SetScreenCursor(int Index, const QCursor& Cursor) { Table().insert(Index, Cursor); }

QCursor ScreenCursor(int Index) { return Table().value(Index, QCursor(Qt::ArrowCursor)); }

bool HasScreenCursor(int Index) { return Table().contains(Index); }
