// The structure files of the verbs, their errors said the one way the tool says them.
#include "structure_io.h"

#include <ostream>

#include "model/file_error.h"
#include "model/file_io.h"
#include "model/structure_file.h"

bool LoadSaying(const std::string& file, Model& m, std::ostream& err) {
  try {
    m = LoadStructure(file);
    return true;
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return false;
  }
}

bool SaveSaying(Model& m, const std::string& file, std::ostream& err) {
  try {
    WriteStructureFile(m, file);
    return true;
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return false;
  }
}

bool CanSaveSaying(const std::string& file, std::ostream& err) {
  try {
    CheckCanWrite(file);
    return true;
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return false;
  }
}
