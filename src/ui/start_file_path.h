// Where the start file lives: the user's configuration folder.
#pragma once

#include <string>

// <config>/Orvendel/Start.gwom, the folder made where it is missing. <config> is
// $XDG_CONFIG_HOME when that is an absolute path, else ~/.config.
std::string StartFilePath();
