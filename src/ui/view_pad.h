// The nine view buttons of Panel1: zoom, turn and stop, in three rows.
#pragma once

struct MainFormControls;

// Creates the buttons in ui.Panel1 and files them in `ui`.
void CreateViewPad(MainFormControls& ui);
