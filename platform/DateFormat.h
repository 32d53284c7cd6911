#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace platform {

// The system's short date keeps the century ("15.03.1925", "3/15/1925");
// the toolkit's short formats of many languages cut the year to two digits
// ("dd.MM.yy"), which prints 1900 and 2000 alike. These give the locale's
// short formats with each year of two digits outside quoted text made one
// of four.
QString WithFourDigitYears(const QString& Format);
QString ShortDateFormat(const QLocale& Locale = QLocale());
QString ShortDateTimeFormat(const QLocale& Locale = QLocale());

// Date in the short date format of Locale.
QString ShortDateText(const QDate& Date, const QLocale& Locale = QLocale());

} // namespace platform
