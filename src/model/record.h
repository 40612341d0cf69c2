// Copies between the model and its structure record.
#pragma once

#include "model/model.h"

// One column of the record: a committed per-taon real of the model and its 48 values on disk,
// in the order of the file.
struct RecordColumn {
  const char* name;
  Reals Model::*values;
  ExtendedColumn TTaonFileRecord::*bytes;
};
inline constexpr RecordColumn RecordColumns[] = {
    {"A", &Model::DaoA, &TTaonFileRecord::A}, {"B", &Model::DaoB, &TTaonFileRecord::B},
    {"X", &Model::DaoX, &TTaonFileRecord::X}, {"Y", &Model::DaoY, &TTaonFileRecord::Y},
    {"Z", &Model::DaoZ, &TTaonFileRecord::Z}, {"V", &Model::DaoV, &TTaonFileRecord::V},
    {"U", &Model::DaoU, &TTaonFileRecord::U}, {"W", &Model::DaoW, &TTaonFileRecord::W},
};

// Taon i's committed position and velocity into its working copy, and its position into the
// shown one: the state a load or an edit leaves.
void CopyTaonToWorkingAndShown(Model& m, int i);

// Writes every field but the fill bytes, which keep what the last file read left there.
void CaptureRecord(Model& m);
// Copies the record into the model, also into the working and shown copies, present or not.
void ApplyRecord(Model& m);

// A presence set by a command, not read from a file: its record byte becomes the plain 0 or 1,
// so an odd byte such as 2 survives only a load followed by a save.
void SetPresent(Model& m, int i, bool present);
