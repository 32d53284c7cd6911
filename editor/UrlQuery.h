#pragma once

#include <QString>

// Parameters of a link's query ("redir.htm?n=3&dir=next").

// Value := Default; when Url holds a '?', Value := the parameter Name of the
// query after the first '?' (at most 5000 characters), empty when the query
// has no such parameter.
void GetQueryParam(const QString& Url, const QString& Name, const QString& Default, QString& Value);
// The same as a decimal integer; Default when it is none.
int GetQueryParamInt(const QString& Url, const QString& Name, int Default);
// The first pair "name=value" of the '&'-separated Query whose name is Name
// (any case, whole name) gives Value decoded ('+' a blank, "%XX" the
// character of that hexadecimal value); false when there is none.
bool ParseQueryParam(const QString& Query, const QString& Name, QString& Value);
// Leading blanks within the first Count characters skipped, then digits and
// letters as hexadecimal digits ("A" and "a" count 10).
int HexToInt(const QString& Text, int Count);
