// orvendel-sim picture: a structure's picture as PNG or SVG, drawn by the window's view code.
#include <iostream>

#include "image/picture_files.h"
#include "model/file_error.h"
#include "model/file_io.h"
#include "model/structure_file.h"
#include "picture_options.h"
#include "verbs.h"

int PictureVerb(const Words& args, std::ostream&, std::ostream& err) {
  PictureOptions view;
  std::string file, out;
  bool haveFile = false, haveOut = false, spiral = false, bad = false;
  for (std::size_t k = 0; k < args.size() && !bad; ++k) {
    const std::string& a = args[k];
    if (view.Take(args, k, bad)) continue;
    if (a == "--out" && k + 1 < args.size() && !haveOut) {
      out = args[++k];
      haveOut = true;
    } else if (a == "--spiral" && !spiral) {
      spiral = true;
    } else if (!haveFile && !(a.size() > 1 && a.front() == '-')) {
      file = a;
      haveFile = true;
    } else {
      bad = true;
    }
  }
  // The spiral is built in: it takes no file.
  if (bad || !haveOut || haveFile == spiral || !(IsPngName(out) || IsSvgName(out))) {
    PrintUsage(err);
    return ExitUsage;
  }
  view.setup.spiral = spiral;

  Model m;
  if (!spiral) {
    try {
      m = LoadStructure(file);
    } catch (const FileError& e) {
      err << "orvendel-sim: " << e.what() << '\n';
      return ExitFileError;
    }
  }
  try {
    if (IsSvgName(out))
      WriteFileAtomically(out, PictureSvg(m, view.setup));
    else
      SavePng(PicturePixels(m, view.setup), out);
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return ExitOutputError;
  }
  return 0;
}
