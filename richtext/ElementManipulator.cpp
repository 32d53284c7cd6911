/*
 * Rebuilds Matrix and InverseMatrix as rotations about the centre, by Angle and by −Angle.
 */
#include "richtext/ElementManipulator.h"

namespace {

void RotationAbout(TFloatMatrix& M, float CX, float CY, float Angle)
{
  MatrixIdentity(M);
  MatrixTranslate(M, -CX, -CY);
  MatrixRotate(M, Angle);
  MatrixTranslate(M, CX, CY);
}

} // namespace

void TElementManipulator::UpdateTransform()
{
  RotationAbout(Matrix, CenterX, CenterY, Angle);
  RotationAbout(InverseMatrix, CenterX, CenterY, -Angle);
}
