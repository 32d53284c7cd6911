#pragma once

#include <QString>

#include <functional>

// Makes the desktop open the edition's documents with this program: a MIME
// type for "*.Ext", named in every language of the program, and a desktop
// entry that runs the program with the file, both in the user's data folder
// ($XDG_DATA_HOME). The program's file dialogs name the type in the
// program's current language (platform::FileTypeName). Files already up to date
// are left alone; when something changed, the desktop's databases are told.
// Returns whether something changed. Every failure (no rights, no data
// folder, an extension that is not plain letters and digits) is ignored
// and returns false.
bool RegisterDocumentType(const QString& Ext);

// The name of the document type in the current language ("QUIRA Label SE
// Datei"); the MIME type carries it in every language of the program.
QString DocumentTypeName();

// The MIME type of the documents with extension Ext.
QString DocumentMimeType(const QString& Ext);

// The desktop entry's command line that opens a file with Program, quoted
// as desktop entries require.
QString DesktopExecLine(const QString& Program);

// Called with the data folder after the registration changed. The default
// runs the desktop database tools when they are installed; tests record.
// An empty function restores the default.
void SetDocumentTypeNotifier(std::function<void(const QString& DataFolder)> Notifier);
