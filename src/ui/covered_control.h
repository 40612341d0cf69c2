// A control that another one lies over: it is there and keeps its state, but no one can see
// or reach it.
#pragma once

class QWidget;

// A screen reader is told that the control cannot be seen and takes no focus.
void MarkCovered(QWidget* control);
