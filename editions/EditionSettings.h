#pragma once

#include <QString>

// What one program is: fixed when the program is built, never switched at run time.
enum class TEdition { Label, BusinessCard, CDLabel };

struct TEditionSettings
{
  TEdition Edition = TEdition::Label;
  QString Caption;            // main window caption; " SE" is appended
  QString DocumentExtension;  // without the dot
  QString ProductRootKey;     // settings root key
  quint32 EnabledLanguagesMask = 0xFEF7;

  QString FullCaption() const { return Caption + QStringLiteral(" SE"); }

  static TEditionSettings Label();
  static TEditionSettings BusinessCard();
  static TEditionSettings CDLabel();
};
