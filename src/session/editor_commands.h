// The gravon editor's table and commits: the table's cells, one taon from the boxes, a block of
// taons pasted, and the structure saved where its dialog offers.
#pragma once

#include <array>
#include <string>

#include "model/model.h"
#include "session/person.h"

// The editor's table as its cells read: a header row, then row r for taon r with its number, its
// A and B and its three positions, or velocities with `velocities`; an absent taon shows no
// values. Copy Table copies it, and PasteTaons reads it back as it was.
inline constexpr int EditorTableColumns = 6;
using EditorTableRow = std::array<std::string, EditorTableColumns>;
std::array<EditorTableRow, Model::TaonCount + 1> EditorTable(const Model& m, bool velocities,
                                                             char separator);

// A taon's values as the editor's boxes hold them: A, B, X, Y, Z, V, U, W.
using TaonTexts = std::array<std::string, 8>;

// What the boxes are filled with for taon n: the texts that StoreTaon knows as left untouched.
TaonTexts TaonTextsOf(const Model& m, int n, char separator);

// The editor's Yes: taon n takes the values, each stored as soon as it converts, so a bad one
// throws with those before it stored; then its presence. A text still as the box was filled
// keeps its value bit for bit (ParseEditedReal), and so does the time step's below.
void StoreTaon(Model& m, int n, const TaonTexts& texts, bool present, char separator);

// A block of the editor's table pasted as text: lines of tab-separated cells, as the listing's
// Copy or a spreadsheet gives them. A line of six cells names its taon (1 to 48), then its A, B
// and three positions, or velocities with `velocities`; a line of five cells holds the values
// alone, for taon `first` and the taons after it. A taon with values becomes present; one whose
// five value cells are empty becomes absent and keeps its values. A first line without a number
// is a header: "A", "B" and "X", or "u(x)" (the listing's) or "V(x)" (EditorTable's) there say
// positions or velocities instead.
// A cell that reads as FormatReal of the value it replaces keeps that value bit for bit.
// Every line is read before anything is stored, so a bad one throws, naming it, and nothing
// changes. Gives how many taons it set.
int PasteTaons(Model& m, const std::string& text, int first, bool velocities, char separator);

// The editor's OK with a name chosen: the time step from its box, the structure written under
// the name, which becomes the structure's and the start file's, and the present taons' working
// and shown copies made from what was edited.
void SaveEditedStructure(Model& m, const std::string& name, const std::string& timeStep,
                         char separator);

// The editor's Save As: the time step from its box and the structure written under the name;
// neither name changes.
void WriteEditedStructure(Model& m, const std::string& name, const std::string& timeStep,
                          char separator);

// What the editor's OK and Save As offer: a structure file in `lastFolder`, the folder of the one
// chosen last in them, or else beside the structure the next start loads; and never a name, as
// the main window's Save As: the dialog does not ask before it replaces a file, and an Enter would
// write over the one named.
FileOffer EditedStructureOffer(const Model& m, const std::string& lastFolder);
