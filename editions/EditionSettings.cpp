#include "editions/EditionSettings.h"

TEditionSettings TEditionSettings::Label()
{
  TEditionSettings s;
  s.Edition = TEdition::Label;
  s.Caption = QStringLiteral("QUIRA Label");
  s.DocumentExtension = QStringLiteral("lzq");
  s.ProductRootKey = QStringLiteral("Software\\QUIRA\\QUIRALabel");
  return s;
}

TEditionSettings TEditionSettings::BusinessCard()
{
  TEditionSettings s;
  s.Edition = TEdition::BusinessCard;
  s.Caption = QStringLiteral("QUIRA Business Card Software");
  s.DocumentExtension = QStringLiteral("qvb");
  s.ProductRootKey = QStringLiteral("Software\\QUIRA\\DodaraduZevu");
  return s;
}

TEditionSettings TEditionSettings::CDLabel()
{
  TEditionSettings s;
  s.Edition = TEdition::CDLabel;
  s.Caption = QStringLiteral("QUIRA CD Label");
  s.DocumentExtension = QStringLiteral("lab");
  s.ProductRootKey = QStringLiteral("Software\\QUIRA\\ZODazar");
  return s;
}
