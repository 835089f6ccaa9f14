#pragma once
#include <QString>

// Shared text routines of the receivables module.
namespace ModAR {

// The first character unchanged; every later character upper-cased when the character before
// it is a comma, a hyphen or a blank, else lower-cased: "aBC-DEF GHI,jKL" gives
// "abc-Def Ghi,Jkl". The hospital's address on every report is printed so.
QString ProperCase(const QString& text);

} // namespace ModAR
