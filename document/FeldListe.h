#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The named variable fields of a design. Ids are the decimal text of a
// running number from 100001; the three lists stay parallel and their order
// is the order shown to the user. The list is not part of the document file:
// every design starts from the stored default names.
class TFeldListe
{
public:
  // Loads the stored default names.
  TFeldListe();

  QStringList Ids;
  QStringList Names;
  QStringList Values;
  int32_t NextId = FirstId;

  static constexpr int32_t FirstId = 100001;

  void Clear();
  // A field of the user's (typed, or read from a document).
  void Add(const QString& Name, const QString& Value, QString& Id);
  // A new name the user gave; the same name again keeps whose it is.
  void Rename(int Index, const QString& Name);
  // Whether the program made the field's name (a default name left as it
  // was): a document gets it in the closest form its code page has, without
  // asking, while a name the user gave, even a default one, is asked about.
  bool NameMadeByProgram(const QString& Id) const { return FIdsNamedByProgram.contains(Id); }
  // "<Nicht gefunden>" for an id no field has.
  QString GetValue(const QString& Id) const;
  bool SetValue(const QString& Id, const QString& Value);
  QString GetName(const QString& Id) const;
  int Count() const { return Ids.count(); }
  void Assign(const TFeldListe& Source);
  // Exchanges two entries of all three lists.
  void Exchange(int A, int B);
  void Delete(int Index);

  void LoadDefaults();
  // Section "Felder" of the settings store; it also says which names are
  // the program's.
  void LoadFromRegistry();
  void SaveToRegistry() const;

  // Runs the field dialog on the list; the dialog has no cancel, so this
  // always reports a change.
  bool Edit();

private:
  void AddProgrammName(const QString& Name);

  QSet<QString> FIdsNamedByProgram;
};

// The twelve names a new store starts with.
QStringList DefaultFieldNames();

inline const QString NotFoundText = QStringLiteral("<Nicht gefunden>");

// The field dialog lives with the widgets; the program installs it here.
// Without one, Edit changes nothing.
using TFeldListeEditor = std::function<void(TFeldListe& List)>;
void SetFeldListeEditor(TFeldListeEditor Editor);
