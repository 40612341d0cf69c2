// The program's picture, drawn in code so the window and the About box need no image files.
#pragma once

#include <QIcon>
#include <QPixmap>

// A black square with a red wire triangle and green dots, the same picture as app/orvendel.svg.
QPixmap ProgramIconPixmap(int size);
QIcon ProgramIcon();
