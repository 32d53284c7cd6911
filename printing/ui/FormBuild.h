#pragma once

// Placing the controls of the print dialogs the way their forms lay them
// out: a component name, the designed German text and a fixed place.

#include <QFont>
#include <QString>
#include <QWidget>

template <class W>
W* Place(W* Control, const char* Name, int X, int Y, int Width, int Height)
{
  Control->setObjectName(QString::fromLatin1(Name));
  Control->setGeometry(X, Y, Width, Height);
  return Control;
}

template <class W>
W* PlaceText(QWidget* Parent, const char* Name, const char* Text, int X, int Y, int Width, int Height)
{
  return Place(new W(QString::fromUtf8(Text), Parent), Name, X, Y, Width, Height);
}

inline void MakeBold(QWidget* W)
{
  QFont F = W->font();
  F.setBold(true);
  W->setFont(F);
}
