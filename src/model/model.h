// The whole state of the program: the 48 taons, the structure's settings, the run and the view.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "model/taon_record.h"

// Taons are numbered 1 to 48; element 0 of every per-taon array is unused.
inline constexpr int MaxTaons = 48;

template <class T>
using TaonArray = std::array<T, MaxTaons + 1>;

using Reals = TaonArray<long double>;

struct Model {
  // Per-taon arrays: the committed state...
  TaonArray<bool> DaoPresent{};
  Reals DaoA{}, DaoB{};
  Reals DaoX{}, DaoY{}, DaoZ{};
  Reals DaoV{}, DaoU{}, DaoW{};
  // ...the working state of the next step...
  Reals NewX{}, NewY{}, NewZ{};
  Reals NewV{}, NewU{}, NewW{};
  // ...the positions the views draw, and what the taons view made of them.
  Reals ViewX{}, ViewY{}, ViewZ{};
  Reals RotX{}, RotY{}, RotZ{};
  TaonArray<int> ScreenX{}, ScreenY{};

  int TaonCount = 0;
  long double Dt = 0;
  bool PairRemoval = false;
  long double PairRemovalDistance = 0;
  int Time = 0;
  bool Stopped = false;
  bool SpiralMode = false;
  int FigureKind = 0;

  long double Teta = 0, Psi = 0, Phi = 0;
  long double ViewTeta = 0, ViewPsi = 0, ViewPhi = 0;
  long double M11 = 0, M12 = 0, M13 = 0;
  long double M21 = 0, M22 = 0, M23 = 0;
  long double M31 = 0, M32 = 0, M33 = 0;
  long double Scale = 0;
  long double ShiftX = 0, ShiftY = 0;
  int CenterX = 0, CenterY = 0;
  int CmX = 0, CmY = 0;

  // Working values of the last projected point.
  long double RotPointX = 0, RotPointY = 0, RotPointZ = 0;
  long double HalfScaledX = 0, HalfScaledY = 0, HalfScaledZ = 0;
  long double ScreenPointX = 0, ScreenPointY = 0;

  // Names are bytes in the system's code page (UTF-8 here).
  std::string StartFileName;
  std::string FileName;
  std::string StartFilePath;
  // The code page of the commentary file that the memo's text was read from, which a save
  // writes it in again; "UTF-8" before any was read.
  std::string CommentaryEncoding = "UTF-8";

  TTaonFileRecord RecordBuffer{};
};
