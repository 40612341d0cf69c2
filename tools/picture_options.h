// The options that choose a picture's view, shared by the picture verb and the run's frames.
#pragma once

#include <cstddef>

#include "verbs.h"
#include "view/shown_view.h"

// What the view options have said so far; each at most once.
struct PictureOptions {
  PictureSetup setup;
  bool haveSize = false, haveTeta = false, havePsi = false, havePhi = false, haveScale = false;
  bool haveNumbers = false, haveNoContour = false, haveShift = false, haveCenter = false;

  // Takes args[k] (and its value, moving k on) when it is a view option: --size WxH, --teta A,
  // --psi B, --phi C, --scale S, --shift DX,DY, --center X,Y, --numbers, --no-contour. False when
  // args[k] is not one; `problem` says why when it is one but repeated, without its value or
  // with a value that does not read.
  bool Take(const Words& args, std::size_t& k, std::string& problem);
};

// "596x196": both at least 1 and at most 16384.
bool ParseSize(const std::string& text, int& width, int& height);
// A whole number of at least 1.
bool ParseCount(const std::string& text, int& n);
