// The gravon editor's commits: one taon from the boxes, and the structure saved.
#pragma once

#include <array>
#include <string>

#include "model/model.h"

// A taon's values as the editor's boxes hold them: A, B, X, Y, Z, V, U, W.
using TaonTexts = std::array<std::string, 8>;

// The editor's Yes: taon n takes the values, each stored as soon as it converts, so a bad one
// throws with those before it stored; then its presence.
void StoreTaon(Model& m, int n, const TaonTexts& texts, bool present, char separator);

// The editor's OK with a name chosen: the time step from its box, the structure written under
// the name, which becomes the structure's and the start file's, and the present taons' working
// and shown copies made from what was edited.
void SaveEditedStructure(Model& m, const std::string& name, const std::string& timeStep,
                         char separator);

// The editor's Save As: the time step from its box and the structure written under the name;
// neither name changes.
void WriteEditedStructure(Model& m, const std::string& name, const std::string& timeStep,
                          char separator);
