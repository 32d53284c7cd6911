#include "editor/ui/VXStatusBar.h"

#include <QLabel>
#include <QStringList>

TVXStatusBar::TVXStatusBar(QWidget* Parent) : QStatusBar(Parent)
{
  setSizeGripEnabled(false);
  setFixedHeight(20);
  // A label rather than a temporary message: messages would hide the
  // controls put on the bar.
  FText = new QLabel(this);
  FText->setObjectName(QStringLiteral("SimpleText"));
  addWidget(FText, 1);
}

QString TVXStatusBar::SimpleText() const { return FText->text(); }

void TVXStatusBar::SetSimpleText(const QString& Text)
{
  // The bar has room for one line: a hint of several lines ("Linke
  // Maustaste - Füllung", "Rechte Maustaste - Umriß") shows them side by
  // side.
  QString t = Text;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = t.split(QLatin1Char('\n'));
  for (int i = 1; i < lines.size(); ++i)
    lines[i] = lines[i].trimmed();
  lines.removeAll(QString());
  FText->setText(lines.join(QStringLiteral(" / ")));
}
