// Frames of extended XYZ, the trajectory format that ASE, OVITO, VMD and Avogadro read.
#include "model/xyz_file.h"

#include <charconv>
#include <cmath>

namespace {

// Long enough for the shortest text of any double and for any int.
constexpr int TextRoom = 32;

// The shortest text of the double nearest x, written into text; returns its end.
char* WriteDouble(char* text, long double x) {
  const double d = static_cast<double>(x);
  // to_chars spells these "inf" and "nan" with a sign for negative ones; readers agree.
  return std::to_chars(text, text + TextRoom, d).ptr;
}

void AddDouble(std::string& out, long double x) {
  char text[TextRoom];
  out.append(text, WriteDouble(text, x));
}

void AddInt(std::string& out, int n) {
  char text[TextRoom];
  out.append(text, std::to_chars(text, text + TextRoom, n).ptr);
}

}  // namespace

std::string DoubleText(long double x) {
  char text[TextRoom];
  return std::string(text, WriteDouble(text, x));
}

std::string XyzFrame(const Model& m, const XyzFrameInfo& info) {
  std::string frame;
  AppendXyzFrame(frame, m, info);
  return frame;
}

void AppendXyzFrame(std::string& out, const Model& m, const XyzFrameInfo& info) {
  int present = 0;
  for (int i = 1; i <= Model::TaonCount; ++i) present += m.DaoPresent[i] ? 1 : 0;

  AddInt(out, present);
  out += "\nProperties=";
  out += XyzProperties;
  out += " step=";
  AddInt(out, info.step);
  out += " time=";
  AddDouble(out, info.time);
  out += " dt=";
  AddDouble(out, info.dt);
  out += " formula=";
  out += info.formula;
  out += info.cool ? " cool=T" : " cool=F";
  out += info.blockade ? " blockade=T" : " blockade=F";
  out += " pbc=\"F F F\"\n";
  for (int i = 1; i <= Model::TaonCount; ++i) {
    if (!m.DaoPresent[i]) continue;
    out += 'X';
    for (long double x :
         {m.DaoX[i], m.DaoY[i], m.DaoZ[i], m.DaoV[i], m.DaoU[i], m.DaoW[i], m.DaoA[i], m.DaoB[i]}) {
      out += ' ';
      AddDouble(out, x);
    }
    out += ' ';
    AddInt(out, i);
    out += '\n';
  }
}
