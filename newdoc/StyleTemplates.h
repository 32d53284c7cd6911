#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Style templates: whole documents saved under a description in the styles
// folder, listed in the catalogue "styles.ini" there ("Allgemein"/"Max": the
// number of the last template file made; "Styles": file name = description).
//
// The folder ("StyleDir" in section "StyleDir", default the per-user data
// folder + "Styles") is read anew at every use: a changed setting moves
// where new templates go and where deleting looks. The catalogue's path is
// fixed on first use and kept for the run.

// The styles folder, ending with '/'.
QString GetStyleDir();
// The catalogue's full path.
QString GetStyleCatalogueName();
// Forgets the catalogue's path (tests; the next use fixes it again).
void ResetStyleDir();

// Path of the file the next template gets: "STIL" + (Max + 1) + ".sty" in
// the styles folder, skipping numbers whose file exists. Writes nothing.
QString NewStyleFileName();
// "Styles"/FileName := Description in the catalogue (saved at once).
void WriteStyleEntry(const QString& FileName, const QString& Description);

// Saves a template: WriteDocument writes the document to the path it is
// given (and raises Exception when it cannot); only after that the counter
// and the entry are recorded. Returns the file's path. A failed write
// records nothing and raises its Exception.
QString SaveStyleTemplate(const QString& Description,
                          const std::function<void(const QString&)>& WriteDocument);

// The catalogue's entries in file order.
struct TStyleEntry
{
  QString FileName;
  QString Description;
};
QList<TStyleEntry> ReadStyleEntries();
// Removes the entry; deletes its file only when the name is a plain file
// name inside the styles folder (no folder parts, not absolute). A file that
// cannot be deleted is left.
void DeleteStyleEntry(const QString& FileName);

// Called after the catalogue text is written and before it replaces the old
// file (tests of an interrupted save).
void SetStyleCatalogueWriteHook(std::function<void()> Hook);
