#pragma once

#include "autoshapes/AbstractAutoShape.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// Makes a shape of a registered class.
using TAutoShapeCreator = std::unique_ptr<TAbstractAutoShape> (*)();

// One registry entry: the class name as the class reports it and the
// constructor of that class.
class TAutoShapeMapping
{
public:
  TAutoShapeMapping(QString AName, TAutoShapeCreator AShapeClass)
    : Name(std::move(AName)), ShapeClass(AShapeClass)
  {}

  QString Name;
  TAutoShapeCreator ShapeClass;
};

// Maps class names to shape classes, looked up without regard to letter
// case. Documents store shapes by class name; the editor picks them by name.
class TAutoShapeFactory
{
public:
  TAutoShapeFactory() = default;
  TAutoShapeFactory(const TAutoShapeFactory&) = delete;
  TAutoShapeFactory& operator=(const TAutoShapeFactory&) = delete;

  // Appends the class under its name; a name registered before stays in
  // force and the user is told of the duplicate.
  void RegisterShape(const QString& ClassName, TAutoShapeCreator ShapeClass);
  template <class T>
  void RegisterShape()
  {
    RegisterShape(T::StaticClassName(), [] { return std::unique_ptr<TAbstractAutoShape>(new T); });
  }

  // A new shape of the named class. An unknown name is reported and a
  // TDefaultShape (the plain box) is returned in its place.
  std::unique_ptr<TAbstractAutoShape> CreateShape(const QString& Name) const;

  int Count() const { return static_cast<int>(FShapes.size()); }
  const TAutoShapeMapping& Mapping(int Index) const { return *FShapes[Index].second; }
  QStringList Names() const;

  // Upper case of the letters a to z only, as the keys are made.
  static QString Key(const QString& Name);

private:
  int IndexOf(const QString& Key) const;

  // Upper-cased name and entry, in registration order.
  std::vector<std::pair<QString, std::unique_ptr<TAutoShapeMapping>>> FShapes;
};

// The process-wide factory with the program's shape classes registered; made
// on first use.
TAutoShapeFactory& AutoShapeFactory();
