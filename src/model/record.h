// Copies between the model and its structure record.
#pragma once

#include "model/model.h"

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
