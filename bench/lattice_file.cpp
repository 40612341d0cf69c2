// orvendel-lattice FILE: writes the benchmarks' 48-taon lattice as a structure file, for soak runs.
#include <iostream>

#include "model/file_error.h"
#include "model/structure_file.h"
#include "structures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: orvendel-lattice FILE\n";
    return 2;
  }
  Model m = SoakLattice();
  try {
    WriteStructureFile(m, argv[1]);
  } catch (const FileError& e) {
    std::cerr << "orvendel-lattice: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
