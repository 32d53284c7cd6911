/*
 * Writes and reads the stored link of an "other" source as Key=value; pairs, and forms the short
 * texts that show the link to the user. ToString drops ';' and '=' from values so that Parse can
 * split them back apart. Parse skips unknown or malformed parts, bounds the port and refuses any
 * driver that Drivers does not list.
 */
#include "printing/SqlLink.h"

#include "core/Exception.h"
#include "core/Localizer.h"

QStringList TSqlLink::Drivers() { return {QStringLiteral("QSQLITE"), QStringLiteral("QPSQL")}; }

QString TSqlLink::ToString() const
{
  // ';' and '=' cannot be part of a value: they are dropped.
  auto clean = [](QString s) { return s.remove(u';').remove(u'='); };
  QString s = QStringLiteral("Driver=") + clean(Driver) + u';';
  if (!Host.isEmpty())
    s += QStringLiteral("Host=") + clean(Host) + u';';
  // A port of 0 is left out, and Parse then keeps its default of 0.
  if (Port > 0)
    s += QStringLiteral("Port=") + QString::number(Port) + u';';
  s += QStringLiteral("Database=") + clean(Database) + u';';
  if (!User.isEmpty())
    s += QStringLiteral("User=") + clean(User) + u';';
  return s;
}

QString TSqlLink::Where() const
{
  return (User.isEmpty() ? QString() : User + u'@') + ServerName() + u'/' + Database;
}

QString TSqlLink::ServerName() const { return Host.isEmpty() ? QStringLiteral("localhost") : Host; }

TSqlLink TSqlLink::Parse(const QString& Text)
{
  TSqlLink L;
  for (const QString& part : Text.split(u';', Qt::SkipEmptyParts)) {
    const qsizetype eq = part.indexOf(u'=');
    // A part without '=' (eq -1) or with an empty key, such as "=x" (eq 0), is skipped.
    if (eq <= 0)
      continue;
    const QString key = part.left(eq).trimmed();
    const QString value = part.mid(eq + 1);
    // Keys match in any case, and a key that appears again overrides the earlier value.
    if (key.compare(QStringLiteral("Driver"), Qt::CaseInsensitive) == 0)
      L.Driver = value.trimmed().toUpper();
    else if (key.compare(QStringLiteral("Host"), Qt::CaseInsensitive) == 0)
      L.Host = value;
    else if (key.compare(QStringLiteral("Port"), Qt::CaseInsensitive) == 0)
      L.Port = qBound(0, value.toInt(), 65535);
    else if (key.compare(QStringLiteral("Database"), Qt::CaseInsensitive) == 0)
      L.Database = value;
    else if (key.compare(QStringLiteral("User"), Qt::CaseInsensitive) == 0)
      L.User = value;
  }
  // Text without a Driver key leaves Driver empty, which is not listed, so that text raises too.
  if (!Drivers().contains(L.Driver))
    throw Exception(FormatLangText(QStringLiteral("IDS_DQ_TREIBER"), {L.Driver}));
  return L;
}
