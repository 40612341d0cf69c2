// orvendel-sim picture: a structure's picture as PNG or SVG, drawn by the window's view code.
#include <iostream>

#include "image/picture_files.h"
#include "model/file_error.h"
#include "model/file_io.h"
#include "model/file_names.h"
#include "picture_options.h"
#include "refusals.h"
#include "structure_io.h"
#include "verbs.h"

int PictureVerb(const Words& args, std::ostream&, std::ostream& err) {
  PictureOptions view;
  std::string file, out, problem;
  bool haveFile = false, haveOut = false, spiral = false;
  for (std::size_t k = 0; k < args.size() && problem.empty(); ++k) {
    const std::string& a = args[k];
    if (!args.IsOption(k)) {
      if (haveFile) problem = Unexpected(a, true);
      file = a;
      haveFile = true;
    } else if (view.Take(args, k, problem)) {
      // taken, or refused in `problem`
    } else if (a == "--out") {
      if (haveOut)
        problem = GivenTwice(a);
      else if (k + 1 >= args.size())
        problem = NeedsValue(a);
      else
        out = args[++k];
      haveOut = true;
    } else if (a == "--spiral") {
      if (spiral) problem = GivenTwice(a);
      spiral = true;
    } else {
      problem = Unexpected(a);
    }
  }
  if (!problem.empty()) return Refuse(err, "picture", problem);
  // The spiral is built in: it takes no file.
  if (haveFile == spiral)
    return Refuse(
        err, "picture",
        spiral ? "picture --spiral takes no file" : "picture needs a structure file or --spiral");
  if (!haveOut) return Refuse(err, "picture", "picture needs --out OUT.png or OUT.svg");
  if (out.empty()) return Refuse(err, "picture", EmptyName("--out"));
  if (!(IsPngName(out) || IsSvgName(out))) {
    // ".png" was said to be "not a name ending in .png": it is that ending alone.
    if (IsPngName("p" + out) || IsSvgName("p" + out))
      return Refuse(err, "picture",
                    "--out: '" + out + "' is an ending alone; give a name before it, as p" + out);
    return Refuse(err, "picture", BadValue("--out", out, "a name ending in .png or .svg"));
  }
  view.setup.spiral = spiral;

  Model m;
  if (!spiral && !LoadSaying(file, m, err)) return ExitFileError;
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
