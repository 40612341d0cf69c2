// What orvendel-sim run writes besides the listing: a trajectory in extended XYZ and the
// numbered PNG pictures of a film.
#include "run_exports.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <utility>

#include "image/picture_files.h"
#include "model/file_error.h"
#include "model/file_io.h"
#include "refusals.h"
#include "simulation/thread_count.h"
#include "view/shown_view.h"
#include "view/taons_view.h"

bool ExportOptions::Take(const Words& args, std::size_t& k, std::string& problem) {
  const std::string& a = args[k];
  const bool hasValue = k + 1 < args.size();
  auto path = [&](std::optional<std::string>& slot) {
    if (slot)
      problem = GivenTwice(a);
    else if (!hasValue)
      problem = NeedsValue(a);
    if (hasValue) slot = args[++k];
    return true;
  };
  if (a == "--trajectory") return path(trajectory);
  if (a == "--frames") return path(frames);
  return view.Take(args, k, problem);
}

std::string ExportOptions::Conflict() const {
  const bool viewChosen = view.haveSize || view.haveTeta || view.havePsi || view.havePhi ||
                          view.haveScale || view.haveNumbers || view.haveNoContour ||
                          view.haveShift || view.haveCenter;
  return viewChosen && !frames
             ? "the view options choose the view of --frames DIR, which is missing"
             : "";
}

std::string FrameName(const std::string& folder, int n) {
  char leaf[32];
  std::snprintf(leaf, sizeof leaf, "frame-%06d.png", n);
  return folder + "/" + leaf;
}

bool RunExports::Check(std::ostream& err) const {
  try {
    if (options_.frames) {
      MakeFolders(*options_.frames);
      CheckCanWrite(FrameName(*options_.frames, 0));
    }
    if (options_.trajectory) CheckCanWrite(*options_.trajectory);
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return false;
  }
  return true;
}

bool RunExports::Start(const Model& m, const RunControls& controls, std::ostream& err) {
  try {
    if (options_.trajectory) {
      trajectory_.emplace(*options_.trajectory, every_);
      trajectory_->Start(m, controls);
    }
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return false;
  }
  if (!options_.frames) return true;
  screen_ = m;
  PrepareView(screen_, options_.view.setup);
  ProjectTaons(screen_);
  // A thread encodes some 230 of the default pictures a second and then waits for the disk;
  // four keep up with the run's drawing, and leave the step its cores.
  film_ = std::make_unique<FilmWriter>(std::clamp(UsableCores() / 2, 1, 4));
  // The first picture is saved before the run begins, as the other outputs are opened.
  return WritePicture(m, err) && PicturesSaved(err);
}

bool RunExports::AfterStep(const Model& m, const RunControls& controls, std::ostream& err) {
  ++steps_;
  try {
    if (trajectory_) trajectory_->AfterStep(m, controls);
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return false;
  }
  if (!options_.frames) return true;
  screen_.DaoPresent = m.DaoPresent;
  screen_.ViewX = m.ViewX;
  screen_.ViewY = m.ViewY;
  screen_.ViewZ = m.ViewZ;
  // A frame projects the present taons itself; what it reads of the others is their last point.
  ProjectContourEnds(screen_);
  if (steps_ % every_ == 0) return WritePicture(m, err);
  return true;
}

bool RunExports::Finish(const Model& m, const RunControls& controls, std::ostream& err) {
  try {
    if (trajectory_) trajectory_->Finish(m, controls);
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return false;
  }
  return true;
}

bool RunExports::PicturesSaved(std::ostream& err) {
  if (!film_) return true;
  try {
    film_->Wait();
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return false;
  }
  return true;
}

bool RunExports::WritePicture(const Model& m, std::ostream& err) {
  Model shown = m;
  shown.ScreenX = screen_.ScreenX;
  shown.ScreenY = screen_.ScreenY;
  try {
    // A picture larger than the queue takes is drawn once the one before is saved, so that the
    // run holds no more of them than it did when each was saved at once.
    const PictureSetup& s = options_.view.setup;
    if (std::size_t{4} * static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) >
        FilmWriter::QueuedBytesAtMost)
      film_->Wait();
    film_->Add(PicturePixels(std::move(shown), s), FrameName(*options_.frames, pictures_));
  } catch (const FileError& e) {
    err << "orvendel-sim: " << e.what() << '\n';
    return false;
  }
  ++pictures_;
  return true;
}
