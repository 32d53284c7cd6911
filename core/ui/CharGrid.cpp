#include "core/ui/CharGrid.h"

#include "core/CodePage.h"
#include "core/ui/CommandWrapper.h"
#include "platform/FontService.h"

#include <QFontDatabase>
#include <QKeyEvent>

QString CharGridText(int Code, bool SymbolFont)
{
  if (SymbolFont)
    return QString(QChar(char16_t(0xF000 + Code)));
  // The system's code page, as the documents hold their letters: a Polish
  // system finds its ł there, a Russian one its д. A code the code page
  // leaves unassigned (Greek 0xAA) or gives a control character has no
  // character to show or insert.
  const QString Text = AnsiToUnicode(QByteArray(1, char(Code)));
  if (Text.size() != 1 || Text[0] == QChar::ReplacementCharacter ||
      Text[0].category() == QChar::Other_Control)
    return QString();
  return Text;
}

QStringList CharGridFamilies(const std::function<bool(const QString& Family)>& Accept)
{
  QStringList Scalable;
  for (const QString& Family : QFontDatabase::families())
    if (QFontDatabase::isScalable(Family))
      Scalable << Family;
  // By the names a user knows them by ("D050000L", not "D050000L [URW ]").
  QStringList Families;
  for (const QString& Family : platform::FontService::UserFamilyNames(Scalable))
    if (!Accept || Accept(Family))
      Families << Family;
  Families.sort(Qt::CaseInsensitive);
  return Families;
}

void TCharGrid::keyPressEvent(QKeyEvent* Event)
{
  RunCommand([&] {
    switch (Event->key()) {
    case Qt::Key_Left: KeySelect(FCol - 1, FRow); break;
    case Qt::Key_Right: KeySelect(FCol + 1, FRow); break;
    case Qt::Key_Up: KeySelect(FCol, FRow - 1); break;
    case Qt::Key_Down: KeySelect(FCol, FRow + 1); break;
    case Qt::Key_Home: KeySelect(0, FRow); break;
    case Qt::Key_End: KeySelect(FColCount - 1, FRow); break;
    default: QWidget::keyPressEvent(Event);
    }
  });
}
