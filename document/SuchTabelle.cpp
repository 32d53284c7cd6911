/*
 * Keeps placeholder names and values as two parallel string lists, and expands {Name} tokens in a
 * text from such a table. Names are upper-cased both when stored and when looked up, so matching
 * ignores case. CreateSuchTabelle fills in today's date in short and long forms plus the two
 * counters. Increment and ResetCounters are the only methods that change counter values.
 */
#include "document/SuchTabelle.h"

#include "core/Debug.h"
#include "platform/Services.h"

#include <QLocale>

#include <cstdint>

namespace {

// Upper-cases the wanted name to match the stored form, so "lfdnr" and "lfdNr" both find "LFDNR".
int IndexOf(const TSuchTabelle& T, const QString& Name) { return T.Names.indexOf(Name.toUpper()); }

} // namespace

void TSuchTabelle::SetValue(const QString& Name, const QString& Value)
{
  const int I = IndexOf(*this, Name);
  if (I >= 0) {
    Values[I] = Value;
    return;
  }
  // Appending both together keeps each value at its name's index.
  Names << Name.toUpper();
  Values << Value;
}

void TSuchTabelle::Increment(const QString& Name)
{
  const int I = IndexOf(*this, Name);
  if (I < 0)
    return;
  // A decimal integer as it stands: no blanks around it.
  const QString& S = Values[I];
  // Values with surrounding blanks are left alone, so " 7" does not count up.
  if (S.isEmpty() || S.front().isSpace() || S.back().isSpace())
    return;
  bool Ok = false;
  const qlonglong V = S.toLongLong(&Ok);
  // Only what fits a 32-bit integer counts, as a decimal text would.
  if (Ok && V >= INT32_MIN && V < INT32_MAX)
    Values[I] = QString::number(V + 1);
}

void TSuchTabelle::ResetCounters()
{
  SetValue(QStringLiteral("lfdNr"), QStringLiteral("1"));
  SetValue(QStringLiteral("GesNr"), QStringLiteral("##"));
}

std::unique_ptr<TSuchTabelle> CreateSuchTabelle()
{
  auto T = std::make_unique<TSuchTabelle>();
  // The date is read once here; a table kept over midnight keeps the old day.
  const QDate Today = platform::Clock().Now().date();
  const QString Short = Today.toString(QStringLiteral("dd.MM.yy"));
  const QString Long = QStringLiteral("%1. %2 %3")
                         .arg(Today.day(), 2, 10, QLatin1Char('0'))
                         .arg(QLocale::system().monthName(Today.month(), QLocale::LongFormat))
                         .arg(Today.year(), 4, 10, QLatin1Char('0'));
  T->SetValue(QStringLiteral("Datum"), Short);
  T->SetValue(QStringLiteral("DatumKurz"), Short);
  T->SetValue(QStringLiteral("DatumLang"), Long);
  T->ResetCounters();
  return T;
}

bool FindSuchValue(const TSuchTabelle* Table, const QString& Name, QString& Value)
{
  // With no table nothing is found, so ReplaceTokens writes every placeholder back as it stands.
  if (!Table)
    return false;
  const int I = IndexOf(*Table, Name);
  if (I < 0)
    return false;
  Value = Table->Values[I];
  return true;
}

bool ReplaceTokens(QString& Text, const TSuchTabelle* Table)
{
  // A text without "{" is left untouched.
  const qsizetype Open = Text.indexOf(QLatin1Char('{'));
  if (Open < 0)
    return true;
  QString Out = Text.left(Open);
  qsizetype I = Open;
  const qsizetype N = Text.size();
  while (I < N) {
    const QChar C = Text[I];
    if (C != QLatin1Char('{')) {
      Out += C;
      ++I;
      continue;
    }
    // A "{" with no "}" after it takes the rest of the text as the name. For example, "Nr {lfdNr"
    // with lfdNr "1" gives "Nr 1".
    const qsizetype Close = Text.indexOf(QLatin1Char('}'), I + 1);
    const qsizetype End = Close < 0 ? N : Close;
    const QString Name = Text.mid(I + 1, End - I - 1);
    GetDebug().LogFmt(QStringLiteral("Token: %s"), {Name});
    QString Value;
    if (FindSuchValue(Table, Name, Value)) {
      Out += Value;
    } else {
      // An unknown name is written back with its brace, and the closing one only if the text had
      // it, so "x {abc}" stays "x {abc}".
      Out += QLatin1Char('{');
      Out += Name;
      if (Close >= 0)
        Out += QLatin1Char('}');
    }
    I = Close < 0 ? N : Close + 1;
  }
  Text = Out;
  return true;
}
