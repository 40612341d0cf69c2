// The whole state of the program, in rooms: the taons, the structure's settings, the run, the
// view and the files. Every field starts at the value a fresh program has before start-up.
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
  // --- The taons ------------------------------------------------------------------------------
  // Committed state: what files hold, the listing shows and the laws read. Start: no taon
  // present, every value 0.
  TaonArray<bool> DaoPresent{};  // whether taon i takes part at all
  Reals DaoA{}, DaoB{};          // the parameters A and B of taon i's pair law
  Reals DaoX{}, DaoY{}, DaoZ{};  // position
  Reals DaoV{}, DaoU{}, DaoW{};  // velocity along x, y and z

  // Working state: the step being computed, committed into the state above. Start: 0.
  Reals NewX{}, NewY{}, NewZ{};
  Reals NewV{}, NewU{}, NewW{};

  // Shown state: the points the views draw (the taons' positions, or the spiral's turned
  // points) and the pixels they were drawn at last. Start: 0.
  Reals ViewX{}, ViewY{}, ViewZ{};
  TaonArray<int> ScreenX{}, ScreenY{};

  // The bound of every loop over the taons; the arrays always hold all of them.
  static constexpr int TaonCount = MaxTaons;

  // --- The structure's settings ---------------------------------------------------------------
  long double Dt = 0;                   // the time step of a run step
  bool PairRemoval = false;             // whether close pairs of equal taons are removed
  long double PairRemovalDistance = 0;  // how close, along every axis, a removed pair is

  // --- The run --------------------------------------------------------------------------------
  int Time = 0;         // steps since the structure was loaded, as "Time:" shows them
  bool Stopped = true;  // false while the run loop is stepping

  // --- The view -------------------------------------------------------------------------------
  bool SpiralMode = true;  // the built-in spiral is shown instead of the taons
  int FigureKind = 1;      // which built-in figure spiral mode builds: 1 is the spiral

  // Turn angles: one command's turn, cleared after it (or kept by a spin); radians.
  long double Teta = 0, Psi = 0, Phi = 0;
  // The taons view's accumulated angles, from which its matrix is built; radians.
  long double ViewTeta = 0, ViewPsi = 0, ViewPhi = 0;
  // The rotation of the last TurnMatrix or ViewMatrix. Start: no turn.
  long double M11 = 1, M12 = 0, M13 = 0;
  long double M21 = 0, M22 = 1, M23 = 0;
  long double M31 = 0, M32 = 0, M33 = 1;
  long double Scale = 120;             // pixels per unit of length, twice over
  long double ShiftX = 0, ShiftY = 0;  // the picture's offset in pixels
  int CenterX = 0, CenterY = 0;        // the pixel of the origin before the shift

  // --- The files ------------------------------------------------------------------------------
  // Names are bytes in the system's encoding (UTF-8 here).
  std::string StartFileName;  // the structure file the start file names
  std::string FileName;       // the current structure's file, or a built-in figure's name
  std::string StartFilePath;  // where the start file lives; set by the program's entry
  // The code page of the commentary file the memo's text was read from, which a save writes
  // it in again; "UTF-8" before any was read.
  std::string CommentaryEncoding = "UTF-8";
  // The last structure file's record as read, and what a save writes. Start: all zero.
  TTaonFileRecord RecordBuffer{};
};
