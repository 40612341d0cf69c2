// The energy plot beside the main window: Run > Energy Plot, a fresh start at each load, and the
// samples of the state now, at the pace SamplePace allows during a run.
#include <QAction>
#include <QElapsedTimer>
#include <QTimer>
#include <utility>

#include "ui/energy_plot.h"
#include "ui/main_form.h"
#include "ui/placement.h"

void TMainForm::EnergyPlot1Click() {
  if (!plot_) {
    plot_ = new EnergyPlot(this);
    plot_->ChooseDataFile = [this](Person& asker) { return session_.ChoosePlotDataFile(asker); };
    plot_->ChoosePictureFile = [this](Person& asker) {
      return session_.ChoosePlotPictureFile(asker);
    };
    PlaceBeside(plot_, this, EnergyPlot::NarrowestWidth);
    // The plot is where a run is watched, and it has the keys once clicked or when a window
    // manager hands them to it as it opens: the window's keys work there too, and Alt and a
    // title's letter opens that menu of the window.
    plot_->addActions({shortcutActions_.begin(), shortcutActions_.end()});
    plot_->addActions({menuOpeners_.begin(), menuOpeners_.end()});
    plot_->installEventFilter(this);
  }
  // show() leaves a minimised window minimised, out of sight; a maximised one stays maximised.
  plot_->setWindowState(plot_->windowState() & ~Qt::WindowMinimized);
  plot_->show();
  plot_->raise();
  // F10 again, with the plot behind or the keys left on this window, is how the keyboard gets
  // to the plot: raised alone it never had them.
  plot_->activateWindow();
  samplePlot(true);
}

void TMainForm::StructureLoaded() {
  if (!plot_) return;
  plot_->Clear();
  // The plot starts again from the structure loaded, as it does when opened, or the run's
  // energies would begin a step or more after its start. Once the command is done: it says it
  // has loaded before the taons are all in place. During a run, before the run's next step:
  // the events after the load's come after that step.
  loadedSampleDue_ = true;
  QTimer::singleShot(0, this, [this] {
    if (!session_.GoInProgress()) sampleLoaded();
  });
}

void TMainForm::BeforeRunStep() {
  sampleLoaded();
}

void TMainForm::sampleLoaded() {
  if (std::exchange(loadedSampleDue_, false)) samplePlot(true);
}

void TMainForm::samplePlot(bool now) {
  if (!plot_ || !plot_->isVisible()) return;
  if (!now && sinceSample_.isValid() && !samplePace_.Due(sinceSample_.nsecsElapsed())) return;
  // The state now is the one loaded, or one a run made from it.
  if (now) loadedSampleDue_ = false;
  QElapsedTimer cost;
  cost.start();
  plot_->SetThreads(session_.StepThreads());
  plot_->Append(session_.DiagnoseNow(), now);
  if (!now) samplePace_.Took(cost.nsecsElapsed());
  sinceSample_.start();
}
