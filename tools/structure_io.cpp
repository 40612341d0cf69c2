// The structure files of the verbs, their errors said the one way the tool says them.
#include "structure_io.h"

#include <ostream>

#include "model/file_error.h"
#include "model/file_io.h"
#include "model/structure_file.h"

namespace {

// Runs `act`; false, with "orvendel-sim: WHY" on err, when it throws a FileError.
template <class Act>
bool Saying(std::ostream& err, Act act) {
  try {
    act();
    return true;
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return false;
  }
}

}  // namespace

bool LoadSaying(const std::string& file, Model& m, std::ostream& err) {
  return Saying(err, [&] { m = LoadStructure(file); });
}

bool SaveSaying(Model& m, const std::string& file, std::ostream& err) {
  return Saying(err, [&] { WriteStructureFile(m, file); });
}

bool CanSaveSaying(const std::string& file, std::ostream& err) {
  return Saying(err, [&] { CheckCanWrite(file); });
}
