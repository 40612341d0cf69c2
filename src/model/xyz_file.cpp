// Frames of extended XYZ, the trajectory format that ASE, OVITO, VMD and Avogadro read.
#include "model/xyz_file.h"

#include <charconv>
#include <cmath>

#include "model/real_text.h"

std::string DoubleText(long double x) {
  const double d = static_cast<double>(x);
  // to_chars spells these "inf" and "nan" with a sign for negative ones; readers agree.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, d);
  return std::string(text, result.ptr);
}

namespace {

// The very extended value, so that a frame can be a structure again. A reader of doubles reads
// the double nearest the text: the one nearest the value, or for a value half-way between two
// doubles possibly the other.
void AddReal(std::string& line, long double x) {
  line += ' ';
  line += ShortestText(x);
}

}  // namespace

std::string XyzFrame(const Model& m, const XyzFrameInfo& info) {
  int present = 0;
  for (int i = 1; i <= Model::TaonCount; ++i) present += m.DaoPresent[i] ? 1 : 0;

  std::string frame = std::to_string(present) + '\n';
  frame += "Properties=";
  frame += XyzProperties;
  frame += " step=" + std::to_string(info.step);
  frame += " time=" + ShortestText(info.time);
  frame += " dt=" + ShortestText(info.dt);
  frame += " formula=" + info.formula;
  frame += info.cool ? " cool=T" : " cool=F";
  frame += info.blockade ? " blockade=T" : " blockade=F";
  frame += " exact=T";
  frame += " pbc=\"F F F\"\n";
  for (int i = 1; i <= Model::TaonCount; ++i) {
    if (!m.DaoPresent[i]) continue;
    frame += 'X';
    for (long double x :
         {m.DaoX[i], m.DaoY[i], m.DaoZ[i], m.DaoV[i], m.DaoU[i], m.DaoW[i], m.DaoA[i], m.DaoB[i]})
      AddReal(frame, x);
    frame += ' ' + std::to_string(i) + '\n';
  }
  return frame;
}
