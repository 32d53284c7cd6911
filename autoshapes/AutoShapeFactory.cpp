/*
 * Keeps the registry of shape classes as (key, entry) pairs in registration order, where the key
 * is the name with a-z upper-cased. Registering a name twice keeps the first entry and shows a
 * message. Creating an unknown name shows a message and returns a TDefaultShape. The process-wide
 * factory registers the program's classes once, the first time it is fetched.
 */
#include "autoshapes/AutoShapeFactory.h"

#include "autoshapes/ShapeRegistration.h"
#include "platform/Services.h"

void TAutoShapeFactory::RegisterShape(const QString& ClassName, TAutoShapeCreator ShapeClass)
{
  const QString key = Key(ClassName);
  if (IndexOf(key) >= 0) {
    // The duplicate is reported by an information box with OK only, and the earlier class stays in
    // force.
    platform::Messages().MessageBox(QStringLiteral("Doppelter ShapeName registriert: <") + ClassName +
                                      QStringLiteral(">"),
                                    QString(), platform::MsgType::Information, platform::mbOK);
    return;
  }
  // The entry keeps the name as given, so Names() returns the original casing while lookups use
  // the key.
  FShapes.emplace_back(key, std::make_unique<TAutoShapeMapping>(ClassName, ShapeClass));
}

std::unique_ptr<TAbstractAutoShape> TAutoShapeFactory::CreateShape(const QString& Name) const
{
  const int i = IndexOf(Key(Name));
  if (i >= 0)
    return FShapes[i].second->ShapeClass();
  // Reported to the user, but the caller still gets a usable plain box.
  platform::ShowMessage(QStringLiteral("AutoShape ist nicht registriert: ") + Name);
  return std::make_unique<TDefaultShape>();
}

QStringList TAutoShapeFactory::Names() const
{
  QStringList names;
  for (const auto& s : FShapes)
    names << s.second->Name;
  return names;
}

QString TAutoShapeFactory::Key(const QString& Name)
{
  QString k = Name;
  // Only ASCII a-z change: "tPfeilShape" becomes "TPFEILSHAPE", but letters such as umlauts keep
  // their case.
  for (QChar& c : k)
    if (c >= u'a' && c <= u'z')
      c = QChar(c.unicode() - u'a' + u'A');
  return k;
}

int TAutoShapeFactory::IndexOf(const QString& Key) const
{
  // A linear search. Duplicates are refused at registration, so at most one entry matches.
  for (size_t i = 0; i < FShapes.size(); ++i)
    if (FShapes[i].first == Key)
      return static_cast<int>(i);
  return -1;
}

TAutoShapeFactory& AutoShapeFactory()
{
  static TAutoShapeFactory factory;
  // The initialiser of a local static runs once, so the classes are registered on the first call
  // only and never twice.
  static const bool registered = [] {
    RegisterShapeClasses(factory);
    return true;
  }();
  (void)registered;
  return factory;
}
