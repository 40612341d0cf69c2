// The left of the bottom panel: the tabs "Listing" and "Commentary" and the file name below.
#pragma once

#include <string>
#include <vector>

class ListingModel;
struct MainFormControls;

// Creates the tabs, the listing grid, the memo and FName in ui.Pan and files them in `ui`.
void CreateStructurePanel(MainFormControls& ui, ListingModel& listing);

// The memo's text as lines, exactly as it holds them.
std::vector<std::string> CommentaryLines(const MainFormControls& ui);
// The memo shows these lines, unless it shows them already (a load that changes nothing is
// no change of the memo).
void ShowCommentary(MainFormControls& ui, const std::vector<std::string>& lines);
