/*
 * Builds the settings of each edition from the defaults of TEditionSettings, setting only the
 * fields where that edition differs; every field not set here keeps its default.
 */
#include "editions/EditionSettings.h"

TEditionSettings LabelEdition()
{
  TEditionSettings s;
  s.Edition = TEdition::Label;
  s.Caption = QStringLiteral("QUIRA Label");
  s.DocumentExtension = QStringLiteral("lzq");
  s.ProductRootKey = QStringLiteral("Software\\QUIRA\\QUIRALabel");
  // Of the three editions, only this one turns on the counter and barcode tools, the database menu
  // and the AECOC item.
  s.ShowCounterTool = true;
  s.ShowBarcodeTool = true;
  s.DatabaseMenu = true;
  s.AECOCItem = true;
  s.AboutShowsProductName = true;
  return s;
}

TEditionSettings BusinessCardEdition()
{
  TEditionSettings s;
  s.Edition = TEdition::BusinessCard;
  s.Caption = QStringLiteral("QUIRA Business Card Software");
  s.DocumentExtension = QStringLiteral("qvb");
  s.ProductRootKey = QStringLiteral("Software\\QUIRA\\DodaraduZevu");
  s.AboutInternetLabel = QStringLiteral("Dirección en Internet:");
  s.AboutEMailLabel = QStringLiteral("Dirección Email:");
  return s;
}

// The only edition here that shows the rotate-text tool and sets an About client height.
TEditionSettings CDLabelEdition()
{
  TEditionSettings s;
  s.Edition = TEdition::CDLabel;
  s.Caption = QStringLiteral("QUIRA CD Label");
  s.DocumentExtension = QStringLiteral("lab");
  s.ProductRootKey = QStringLiteral("Software\\QUIRA\\ZODazar");
  s.ShowRotateTextTool = true;
  s.AboutInternetLabel = QStringLiteral("Dirección en Internet:");
  s.AboutEMailLabel = QStringLiteral("Dirección Email:");
  s.AboutClientHeight = 307;
  return s;
}
