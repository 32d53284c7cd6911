#pragma once

#include <QString>
#include <QStringList>

// The user's own card data ("MeineDaten.ini" in the per-user data folder)
// and the folders of the card chooser's layouts and backgrounds.

struct TMeineDatenField
{
  const char* Edit; // the dialog's edit field
  const char* Key;  // its key in the file
};
constexpr int MeineDatenFieldCount = 11;
extern const TMeineDatenField MeineDatenFields[MeineDatenFieldCount];

QString MeineDatenFileName();

// The folders of settings "VKWizzard"/"Layouts" and "Backgrnd" (default:
// the program folder + "Layouts" / "Backgrnd"), ending with '/'. WriteBack
// stores the value read, so that a first start creates it.
QString CardLayoutFolder(bool WriteBack);
QString CardBackgroundFolder(bool WriteBack);

// The placeholder file of the layouts.
QString CardPlaceholderFileName();

// The eleven values in field order: from "MeineDaten.ini" when it exists,
// else from the placeholder file's section of the current language, or
// "eng" when that section has no "Firma".
QStringList ReadMeineDaten();
// Writes the eleven values into section "MeineDaten"; other sections of the
// file stay. The file is replaced only when the whole text was written;
// raises Exception with the cause otherwise.
void WriteMeineDaten(const QStringList& Values);
