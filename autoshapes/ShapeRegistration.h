#pragma once

class TAutoShapeFactory;

// Registers the program's shape classes in their fixed order: the framework's
// fallback shape, then each catalogue unit in turn. The order is the order of
// the registry and must not change.
void RegisterShapeClasses(TAutoShapeFactory& Factory);

// Per unit.
void RegisterFrameworkShapes(TAutoShapeFactory& Factory);
void RegisterPfeilShapes(TAutoShapeFactory& Factory);
void RegisterQDShapes(TAutoShapeFactory& Factory);
