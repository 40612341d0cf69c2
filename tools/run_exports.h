// What orvendel-sim run writes besides the listing: a trajectory in extended XYZ and the
// numbered PNG pictures of a film.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "image/film_writer.h"
#include "model/model.h"
#include "picture_options.h"
#include "simulation/run_step.h"
#include "simulation/trajectory.h"
#include "verbs.h"

struct ExportOptions {
  std::optional<std::string> trajectory;  // --trajectory OUT.xyz
  std::optional<std::string> frames;      // --frames DIR
  PictureOptions view;                    // the frames' view

  // As PictureOptions::Take, for these options and the view's.
  bool Take(const Words& args, std::size_t& k, std::string& problem);
  // Why the options cannot go together (the view options need frames); empty when they can.
  std::string Conflict() const;
};

class RunExports {
 public:
  // Writing the start and every `every`-th step (--every, shared with the report).
  RunExports(const ExportOptions& options, int every) : options_(options), every_(every) {}

  // Whether the trajectory and the film's pictures could be written, before any is: false, with
  // the reason on `err`, when a write would certainly fail (CheckCanWrite). Makes the film's
  // folder, which nothing else may have checked yet.
  bool Check(std::ostream& err) const;
  // After Check, the start state: the trajectory's first frame and the film's first picture.
  // False, with the reason on `err`, when a file cannot be made or written.
  bool Start(const Model& m, const RunControls& controls, std::ostream& err);
  // After each step; false as Start. The film's pictures are saved behind the run: this says a
  // failure of an earlier one.
  bool AfterStep(const Model& m, const RunControls& controls, std::ostream& err);
  // Once the run has ended, for whatever reason: waits until the film's pictures are saved;
  // false, with the reason on `err`, when one failed, which was then before whatever ended the
  // run. Says a failure that AfterStep has said again.
  bool PicturesSaved(std::ostream& err);
  // The run ended without a fault on the state now: the trajectory's last frame, unless it has
  // it already; false as Start. The film keeps its even pace.
  bool Finish(const Model& m, const RunControls& controls, std::ostream& err);

 private:
  bool WritePicture(const Model& m, std::ostream& err);

  // The film's view of every step, drawn or not: the screen points that a contour segment to a
  // taon the pair rule removed ends at, as in the window.
  Model screen_;

  const ExportOptions& options_;
  int every_;
  std::optional<TrajectoryRecorder> trajectory_;
  std::unique_ptr<FilmWriter> film_;
  long long steps_ = 0;
  int pictures_ = 0;
};

// "DIR/frame-000042.png": the name of picture n of a film, as ffmpeg's "frame-%06d.png" reads.
std::string FrameName(const std::string& folder, int n);
