#include "editor/ui/VXStatusBar.h"

#include <QLabel>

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

void TVXStatusBar::SetSimpleText(const QString& Text) { FText->setText(Text); }
