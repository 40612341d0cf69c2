// The structure files of the verbs, their errors said the one way the tool says them.
#pragma once

#include <iosfwd>
#include <string>

#include "model/model.h"

// Loads file into m; false, with "orvendel-sim: WHY" on err, when it cannot be read.
bool LoadSaying(const std::string& file, Model& m, std::ostream& err);
// Writes m to file; false, with "orvendel-sim: WHY" on err, when it cannot be written.
bool SaveSaying(Model& m, const std::string& file, std::ostream& err);
// False, said the same way, when file could certainly not be written (CheckCanWrite): before a
// long run, rather than at its end. Any file, not only a structure.
bool CanSaveSaying(const std::string& file, std::ostream& err);
