#include "autoshapes/ShapeRegistration.h"

#include "autoshapes/AutoShapeFactory.h"

void RegisterShapeClasses(TAutoShapeFactory& Factory)
{
  RegisterFrameworkShapes(Factory);
  RegisterPfeilShapes(Factory);
}

void RegisterFrameworkShapes(TAutoShapeFactory& Factory) { Factory.RegisterShape<TDefaultShape>(); }
