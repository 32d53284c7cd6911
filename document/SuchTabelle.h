#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// The print-time placeholders of a design: names in curly braces in the
// texts ({Datum}, {lfdNr}) with their values. Names match without regard
// to case; values are kept as set. The label printer counts "lfdNr" up per
// printed label and sets "GesNr" while it prints.
class TSuchTabelle
{
public:
  // Upper-cased names, and the value of each at the same index.
  QStringList Names;
  QStringList Values;

  // Adds the name, or replaces its value.
  void SetValue(const QString& Name, const QString& Value);
  // A decimal integer value goes up by one; anything else stays as it is.
  void Increment(const QString& Name);
  // "lfdNr" 1 and "GesNr" "##".
  void ResetCounters();
};

// A table with "Datum" and "DatumKurz" (today as dd.mm.yy), "DatumLang"
// (today as dd. mmmm yyyy with the system's month name), "lfdNr" "1" and
// "GesNr" "##". The day is taken now and not renewed.
std::unique_ptr<TSuchTabelle> CreateSuchTabelle();

// True and the value when the table holds Name.
bool FindSuchValue(const TSuchTabelle* Table, const QString& Name, QString& Value);

// Replaces every placeholder of Text whose name the table holds: the text
// between "{" and the next "}" (or the end of the text) is the name, blanks
// included. Everything else stays as written. Always true.
bool ReplaceTokens(QString& Text, const TSuchTabelle* Table);
