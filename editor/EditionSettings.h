#pragma once

#include <QString>

// What one program is: fixed when the program is built, never switched at
// run time. The programs fill it in (editions/); the editor only reads it.
enum class TEdition { Label, BusinessCard, CDLabel };

struct TEditionSettings
{
  TEdition Edition = TEdition::Label;
  QString Caption;           // main window caption and application title; " SE" is appended
  QString DocumentExtension; // without the dot
  QString ProductRootKey;    // settings root key
  quint16 EnabledLanguagesMask = 0xFEF7;

  // Palette tools that differ between the editions.
  bool ShowCounterTool = false;    // cmdZaehlerfeld
  bool ShowBarcodeTool = false;    // cmdBarcode
  bool ShowRotateTextTool = false; // cmdRotateText
  // The Database menu, while a document window is open.
  bool DatabaseMenu = false;
  // The Help menu's AECOC item, while the language is Spanish.
  bool AECOCItem = false;

  // About box: the product-name label, or the second logo in its place; the
  // texts of the two link labels; the client height.
  bool AboutShowsProductName = false;
  QString AboutInternetLabel = QStringLiteral("Internet:");
  QString AboutEMailLabel = QStringLiteral("Email:");
  int AboutClientHeight = 297;

  QString FullCaption() const { return Caption + QStringLiteral(" SE"); }
};
