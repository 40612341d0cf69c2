// Where the start file lives: the user's configuration folder.
#pragma once

#include <string>

// <config>/Orvendel/Start.gwom, the folder made where it is missing. <config> is
// $XDG_CONFIG_HOME when that is an absolute path, else ~/.config, where ~ is $HOME or, when that
// is unset or empty, the home that the password database gives the user.
std::string StartFilePath();

// The same with accountHome standing for the password database's home.
std::string StartFilePath(const std::string& accountHome);
