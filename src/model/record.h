// Copies between the model and its structure record.
#pragma once

#include "model/model.h"

// Writes every field but the fill bytes, which keep what the last file read left there.
void CaptureRecord(Model& m);
// Copies the record into the model, also into the working and shown copies, present or not.
void ApplyRecord(Model& m);
