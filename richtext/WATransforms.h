#pragma once

#include "richtext/RenderMan.h"

#include <QStringList>

// The 32 envelope effects of WordArt. Each maps the unit square between a
// top and a bottom guide (functions of x): the point (x, y) lands at the
// fraction y of the way from top(x) to bottom(x). Guides that depend on the
// handles are rebuilt when the handles changed, not per point.

// Envelopes whose guides are two straight lines, P0-P1 on top and P2-P3
// below, placed by BuildLines from the handles.
class TWAZweiLinien : public TWordartTransform
{
public:
  void Transform(float& X, float& Y) override;
  virtual void BuildLines() = 0;

protected:
  TFloatPoint P0, P1, P2, P3;
};

// Registers the 32 classes in their pairs (the factory makes this call
// itself on first use).
void RegisterWATransforms(TWATransformFactory& Factory);
// Their names in registration order.
QStringList WATransformNames();
