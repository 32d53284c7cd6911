#pragma once

// A box in millimetres given by its centre, width and height.
class TMMPos
{
public:
  virtual ~TMMPos() = default;

  float CenterY = 0;
  float CenterX = 0;
  float Width = 10;
  float Height = 10;

  float GetLeft() const { return CenterX - Width / 2; }
  float GetRight() const { return CenterX + Width / 2; }
  float GetTop() const { return CenterY - Height / 2; }
  float GetBottom() const { return CenterY + Height / 2; }

  virtual void SetCenterX(float Value) { CenterX = Value; }
  virtual void SetCenterY(float Value) { CenterY = Value; }
  virtual void SetHeight(float Value) { Height = Value; }
  virtual void SetWidth(float Value) { Width = Value; }
};
