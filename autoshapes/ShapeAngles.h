#pragma once

// Angle helpers shared by the shape geometries, in the long double the
// shape outlines are computed in.
namespace autoshape_angles {

constexpr long double PiL = 3.141592653589793238462643383279502884L;
inline long double Rad(long double Degrees) { return Degrees * PiL / 180.0L; }
inline long double Deg(long double Radians) { return Radians * 180.0L / PiL; }

} // namespace autoshape_angles
