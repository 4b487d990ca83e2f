#pragma once
// What the layers form and the control-quantities form edit, each as one
// record: taken when the form opens, compared with the problem to tell
// whether the problem holds input that the form's OK has not confirmed, and
// given back by the form's Cancel. One field list serves all three, so no
// field is given back without being compared, or compared without being
// given back.
#include "shell/model.h"

namespace kalorvisto {

// The layers form: every layer with its tables and description, the outer
// surfaces' emissivities (edited on the first and last layer) and the stress
// evaluation's inputs.
#define KALORVISTO_LAYERS_FORM_FIELDS(X)                                                                  \
  X(LayerCount) X(LayerThickness) X(LayerDensity) X(LayerStartTemperature) X(LayerWater) X(LayerCavity) \
  X(CavityProperties) X(LayerDescriptions) X(SurfaceEmissivityLeft) X(SurfaceEmissivityRight)           \
  X(ConductivityTable) X(HeatCapacityTable) X(EModulusTable) X(ExpansionTable) X(StrengthTable)         \
  X(StressAnalysis) X(ReferencePoint) X(ExternalNormalForce) X(ExternalMoment)

// The control-quantities form: output times, end time, time steps, the
// stability parameter, the report's place interval and the method.
#define KALORVISTO_CONTROL_FORM_FIELDS(X)                                                        \
  X(OutputTimeCount) X(OutputTimes) X(EndTime) X(TimeStepCount) X(StabilityParameter)          \
  X(ReportPlaceInterval) X(Explicit1D) X(CrankNicolson1D) X(CalculationMethod)

#define KALORVISTO_FORM_FIELD(name) decltype(ProblemModel::name) name{};

struct LayersFormInput {
  KALORVISTO_LAYERS_FORM_FIELDS(KALORVISTO_FORM_FIELD)
  friend bool operator==(const LayersFormInput&, const LayersFormInput&) = default;
};

struct ControlFormInput {
  KALORVISTO_CONTROL_FORM_FIELDS(KALORVISTO_FORM_FIELD)
  friend bool operator==(const ControlFormInput&, const ControlFormInput&) = default;
};

#undef KALORVISTO_FORM_FIELD

LayersFormInput TakeLayersFormInput();
void GiveBackLayersFormInput(const LayersFormInput& input);

ControlFormInput TakeControlFormInput();
void GiveBackControlFormInput(const ControlFormInput& input);

}  // namespace kalorvisto
