/*
 * Widens two-digit years in Qt date formats: each run of exactly two 'y' outside quoted text
 * becomes "yyyy", and the Short functions apply this to the locale's short formats.
 */
#include "platform/DateFormat.h"

namespace platform {

QString WithFourDigitYears(const QString& Format)
{
  QString Out;
  Out.reserve(Format.size() + 2);
  bool Quoted = false;
  for (qsizetype i = 0; i < Format.size();) {
    const QChar C = Format[i];
    if (C == u'\'') {
      Quoted = !Quoted;
      Out += C;
      ++i;
      continue;
    }
    qsizetype Run = 1;
    // Whole runs are taken, so "y", "yyy" and "yyyy" pass unchanged while "dd.MM.yy" becomes
    // "dd.MM.yyyy".
    while (i + Run < Format.size() && Format[i + Run] == C)
      ++Run;
    Out += (!Quoted && C == u'y' && Run == 2) ? QStringLiteral("yyyy") : Format.mid(i, Run);
    i += Run;
  }
  return Out;
}

QString ShortDateFormat(const QLocale& Locale)
{
  return WithFourDigitYears(Locale.dateFormat(QLocale::ShortFormat));
}

QString ShortDateTimeFormat(const QLocale& Locale)
{
  return WithFourDigitYears(Locale.dateTimeFormat(QLocale::ShortFormat));
}

QString ShortDateText(const QDate& Date, const QLocale& Locale)
{
  return Locale.toString(Date, ShortDateFormat(Locale));
}

} // namespace platform
