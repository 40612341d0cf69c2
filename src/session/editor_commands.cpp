// The gravon editor's commits: one taon from the boxes, and the structure saved.
#include "session/editor_commands.h"

#include "model/real_text.h"
#include "model/record.h"
#include "model/structure_file.h"
#include "session/session.h"

void StoreTaon(Model& m, int n, const TaonTexts& texts, bool present, char separator) {
  if (n < 1 || n > Model::TaonCount) return;
  Reals* const values[] = {&m.DaoA, &m.DaoB, &m.DaoX, &m.DaoY, &m.DaoZ, &m.DaoV, &m.DaoU, &m.DaoW};
  for (std::size_t k = 0; k < texts.size(); ++k) (*values[k])[n] = ParseReal(texts[k], separator);
  // Storing the same presence again keeps the byte it was loaded with.
  if (m.DaoPresent[n] != present) SetPresent(m, n, present);
}

void SaveEditedStructure(Model& m, const std::string& name, const std::string& timeStep,
                         char separator) {
  m.Dt = ParseReal(timeStep, separator);
  WriteStructureFile(m, name);
  m.FileName = name;
  RememberAsStartStructure(m, name);
  for (int i = 1; i <= Model::TaonCount; ++i)
    if (m.DaoPresent[i]) CopyTaonToWorkingAndShown(m, i);
}

void WriteEditedStructure(Model& m, const std::string& name, const std::string& timeStep,
                          char separator) {
  m.Dt = ParseReal(timeStep, separator);
  WriteStructureFile(m, name);
}
