#include "core/ui/CharGrid.h"

#include "core/CodePage.h"

#include <QFontDatabase>

QString CharGridText(int Code, bool SymbolFont)
{
  if (SymbolFont)
    return QString(QChar(char16_t(0xF000 + Code)));
  return AnsiToUnicode(QByteArray(1, char(Code)), 1252);
}

QStringList CharGridFamilies(const std::function<bool(const QString& Family)>& Accept)
{
  QStringList Families;
  for (const QString& Family : QFontDatabase::families()) {
    if (!QFontDatabase::isScalable(Family))
      continue;
    if (!Families.isEmpty() && Families.last().compare(Family, Qt::CaseInsensitive) == 0)
      continue;
    if (Accept && !Accept(Family))
      continue;
    Families << Family;
  }
  Families.sort(Qt::CaseInsensitive);
  return Families;
}

bool CharGridKeyMove(int Key, int ColCount, int& Col, int& Row)
{
  switch (Key) {
  case Qt::Key_Left: --Col; return true;
  case Qt::Key_Right: ++Col; return true;
  case Qt::Key_Up: --Row; return true;
  case Qt::Key_Down: ++Row; return true;
  case Qt::Key_Home: Col = 0; return true;
  case Qt::Key_End: Col = ColCount - 1; return true;
  default: return false;
  }
}
