#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

class TDocumentContext;
class TEinzelEtikett;
class TEtikett;
class TEtikettFiler;

// The data connection of a document as the file sees it. The data sources
// implement it above; until a document has one, the placeholder below keeps
// the section's bytes so that they survive a load and a save.
class TDocumentDataConnection
{
public:
  virtual ~TDocumentDataConnection() = default;
  // The section is written only while a data set is open.
  virtual bool HasOpenDataSet() const = 0;
  // Marker 24, Integer 100, Integer n and, for n > 0, the n bytes.
  virtual void SaveToFiler(TEtikettFiler& Filer) = 0;
  // After the marker: version, size and the definition's bytes. A damaged
  // section raises the filer's error.
  virtual void LoadFromFiler(TEtikettFiler& Filer) = 0;
  // Opens the data set of the definition just read; raises Exception with
  // the reason when it cannot.
  virtual void Reopen() = 0;
};

// Keeps the data-source section as it was read.
class TDataSourcePlaceholder : public TDocumentDataConnection
{
public:
  bool HasOpenDataSet() const override { return Present; }
  void SaveToFiler(TEtikettFiler& Filer) override;
  void LoadFromFiler(TEtikettFiler& Filer) override;
  void Reopen() override {}

  bool Present = false;
  int32_t Version = 100;
  QByteArray Definition;
};

// The data connection a new document window gets: the placeholder, unless
// the program installed the connection of its edition at start.
using TDataConnectionFactory = std::unique_ptr<TDocumentDataConnection> (*)();
void SetDataConnectionFactory(TDataConnectionFactory Factory);
std::unique_ptr<TDocumentDataConnection> NewDataConnection();

// What saving and loading need of a document window: its label stock, data
// connection and design tabs. The document window implements it; tests use
// a plain one.
class TDocumentWindow
{
public:
  virtual ~TDocumentWindow() = default;
  virtual TDocumentContext* Context() = 0;
  virtual TEtikett& Etikett() = 0;
  virtual TDocumentDataConnection& DataConnection() = 0;
  // The design tabs, in tab order; a window always has at least one.
  virtual int DesignCount() = 0;
  virtual TEinzelEtikett& Design(int Index) = 0;
  virtual QString DesignCaption(int Index) = 0;
  virtual void SetDesignCaption(int Index, const QString& Caption) = 0;
  // Whether the design still has the name the program gave it: saved in
  // the closest form the code page has, without asking.
  virtual bool DesignCaptionMadeByProgram(int) { return false; }
  // A new last tab that becomes the current one (neither asks nor copies).
  virtual void AddDesignTab() = 0;
  virtual void SetActiveDesign(int Index) = 0;
  // The loading panel's caption, shown at once.
  virtual void SetLoadingCaption(const QString& Caption) = 0;
  // Around reading the designs of a file: the window may show the designs
  // added, named and made current in between once, at the end, instead of
  // after each of them (a document may hold thousands). The end comes also
  // when reading fails.
  virtual void BeginLoadingDesigns() {}
  virtual void EndLoadingDesigns() {}
};
