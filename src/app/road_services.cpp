// The real files, calculations and report writers behind the roads.
#include "calc1d/calc1d.h"
#include "calc1d/calculation1d.h"
#include "calc3d/calc3d.h"
#include "model3d/mesh_grid.h"
#include "report/report_writer.h"
#include "app/calculation_road.h"
#include "shell/file_in_use.h"
#include "shell/model.h"
#include "shell/project1d.h"
#include "shell/project3d.h"

namespace kalorvisto {
namespace {

// The writers report a failure only through OperationFailed and never clear
// it: learn this write's outcome without losing an earlier failure.
template <typename Writer>
bool Written(Writer write, const std::string& path) {
  ProblemModel& m = Model();
  const bool before = m.OperationFailed;
  m.OperationFailed = false;
  write(path);
  const bool ok = !m.OperationFailed;
  m.OperationFailed = before || !ok;
  return ok;
}

template <typename Reader>
bool ReadCompletely(Reader read, const std::string& path) {
  ProblemModel& m = Model();
  m.OperationFailed = false;
  m.ReadFailed = false;
  read(path);
  return !m.OperationFailed && !m.ReadFailed;
}

// Passes the run's progress on and notes whether the progress object (the
// user's Escape) stopped the run.
class StopWatch : public CalculationProgress {
 public:
  explicit StopWatch(CalculationProgress& inner) : inner_(inner) {}
  void Step(double fractionDone) override {
    inner_.Step(fractionDone);
    if (Model().StopRequested) stoppedByUser = true;
  }
  void EstimateTotalDuration(double fractionDone) override { inner_.EstimateTotalDuration(fractionDone); }
  void AlmostDone() override { inner_.AlmostDone(); }
  bool stoppedByUser = false;

 private:
  CalculationProgress& inner_;
};

class RealServices : public RoadServices {
 public:
  bool SaveProject1D(const std::string& p) override { return Written(kalorvisto::SaveProject1D, p); }
  bool SaveProject3D(const std::string& p) override { return Written(kalorvisto::SaveProject3D, p); }
  bool LoadProject1D(const std::string& p) override { return ReadCompletely(kalorvisto::LoadProject1D, p); }
  bool LoadProject3D(const std::string& p) override { return ReadCompletely(kalorvisto::LoadProject3D, p); }
  bool FileInUse(const std::string& p) override { return kalorvisto::FileInUse(p); }

  void CalculateTemperatures1D(CalculationProgress& progress) override {
    kalorvisto::CalculateTemperatures1D(progress);
  }
  void CalculateTemperatures3D(CalculationProgress& progress, bool& failed) override {
    // The schemes need the node numbers (and, for Douglas-Gunn, the
    // material-interface nodes) of the mesh just generated.
    BuildNodeAddresses();
    StopWatch watched(progress);
    kalorvisto::CalculateTemperatures3D(Model().Data3D.TN3D, watched);
    // The run tells a refused input and a temperature out of range through
    // StopRequested, as it tells the user's stop: only a run that ended
    // without results and without the user's stop failed.
    if (!Model().ResultsValid && !watched.stoppedByUser) failed = true;
  }
  bool GenerateGrid(int baseCategory) override {
    bool failed = false;
    kalorvisto::GenerateGrid(baseCategory, failed);
    return !failed;
  }

  void StartResultsReport() override { kalorvisto::StartResultsReport(); }
  void WriteInputReport(bool c) override { kalorvisto::WriteInputReport(c); }
  void WriteResultsForOutputTime(int i) override { kalorvisto::WriteResultsForOutputTime(i); }
  void WriteTimeHistoryTables() override { kalorvisto::WriteTimeHistoryTables(); }
  void WriteEndOfCalculation() override { kalorvisto::WriteEndOfCalculation(); }
  void AbandonReport() override { kalorvisto::AbandonReport(); }
};

}  // namespace

RoadServices& ProjectServices() {
  static RealServices services;
  return services;
}

}  // namespace kalorvisto
