#pragma once
// The files, calculations and report writers behind the roads of the
// commands, as one interface: the roads call nothing else of them, so a
// test gives the roads services of its own.
#include <string>

#include "platform/progress.h"

namespace kalorvisto {

// The files, calculations and report writers the roads call.
class RoadServices {
 public:
  virtual ~RoadServices() = default;
  // Each returns true when the file was written or read completely.
  virtual bool SaveProject1D(const std::string& path) = 0;
  virtual bool SaveProject3D(const std::string& path) = 0;
  virtual bool LoadProject1D(const std::string& path) = 0;
  virtual bool LoadProject3D(const std::string& path) = 0;
  virtual bool FileInUse(const std::string& path) = 0;

  virtual void CalculateTemperatures1D(CalculationProgress& progress) = 0;
  // Fills Data3D.TN3D; sets failed when the run could not be done.
  virtual void CalculateTemperatures3D(CalculationProgress& progress, bool& failed) = 0;
  // Node coordinates from the mesh blocks; false when the mesh cannot be made.
  virtual bool GenerateGrid(int baseCategory) = 0;

  // The report writers; a failing file operation throws.
  virtual void StartResultsReport() = 0;
  virtual void WriteInputReport(bool continueReport) = 0;
  virtual void WriteResultsForOutputTime(int i) = 0;
  virtual void WriteTimeHistoryTables() = 0;
  virtual void WriteEndOfCalculation() = 0;
  // Drops the report of a run that stopped or failed after
  // StartResultsReport: the writers keep it aside until it is complete, so
  // the previous report stays as it was.
  virtual void AbandonReport() {}
};

// The real files, calculations and report writers.
RoadServices& ProjectServices();

}  // namespace kalorvisto
