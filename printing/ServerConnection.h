#pragma once

#include "printing/SourceConnection.h"

#include <QString>
#include <QTimeZone>
#include <QVariant>

#include <memory>

// A PostgreSQL server as a source (the link's driver "QPSQL"): the server
// named silent before a password is asked, the password asked (Ask), one
// login, then the tables of every schema the user may read. Raises
// Exception with the cause when it cannot be opened, EAbort when the user
// cancelled the password.
std::unique_ptr<TSourceConnection> OpenServerConnection(const TSqlLink& Link, const TPasswordAsk& Ask,
                                                        const TSourceWarning& Warn);

// A date, time or date-time value as the server writes it in the ISO form,
// read into the cell the program keeps: a date ("2024-03-31"), a time of
// the day ("23:59:59.999999", the decimals the format does not show cut,
// never rounded up), a date-time on the wall clock of no zone ("2024-03-31
// 02:30:00", also in the hour the clocks skip); one with a zone
// ("2024-03-31 00:59:59.999999+00") at its moment on the clock of Local.
// What no such cell holds stays the text as written: dates before Christ
// ("0044-03-15 BC"), "infinity", "-infinity", the time "24:00:00".
enum class TServerTimeKind : uint8_t { Date, Time, DateTime, ZonedDateTime };
QVariant ServerTimeValue(QStringView Text, TServerTimeKind Kind, const QTimeZone& Local);
