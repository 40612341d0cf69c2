// Frames of extended XYZ, the trajectory format that ASE, OVITO, VMD and Avogadro read.
#pragma once

#include <string>

#include "model/model.h"

// What a frame's comment line says besides the columns.
struct XyzFrameInfo {
  int step = 0;          // the step count of the state
  long double time = 0;  // simulated time of the state
  long double dt = 0;    // the time step the run uses
  std::string formula;   // the pair law's name, "PE-Gravons"
  bool cool = false;
  bool blockade = true;
};

// The comment line's column list: species, pos, velo, A, B and the taon's number as id.
inline constexpr const char* XyzProperties = "species:S:1:pos:R:3:velo:R:3:A:R:1:B:R:1:id:I:1";

// One frame: the count of present taons, the comment line, and one line per present taon in
// increasing number, species "X" (no element), position, velocity (V, U, W), A, B, number.
// Every real, time and dt too, is the extended value itself in ShortestText, which the comment
// line says with "exact=T": frames written before held doubles (DoubleText) and lack it.
std::string XyzFrame(const Model& m, const XyzFrameInfo& info);

// The shortest text that a reader of doubles (strtod, Python's float) turns into exactly the
// double nearest x: "0.1", "1e+15", "inf", "nan".
std::string DoubleText(long double x);
