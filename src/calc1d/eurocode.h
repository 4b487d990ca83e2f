#pragma once
// Properties of normal-weight concrete at high temperature after EN 1992-1-2:
// conductivity, specific heat with its moisture peak, mean expansion
// coefficient, compressive strength and E-modulus, and the tables that the
// layer and category inputs fill from them. One definition for the 1D layers
// and the 3D categories.
#include <vector>

#include "shell/model.h"

namespace kalorvisto {

enum class Aggregate { Siliceous = 0, Calcareous = 1 };

// Which table a fill makes (the codes of the layer form's Eurocode buttons).
enum EurocodeTableCode : int {
  kEcConductivity = 1, kEcSpecificHeat = 2, kEcEModulus = 3, kEcExpansion = 4, kEcStrength = 5
};

// Thermal conductivity [W/m°C]: the upper limit for siliceous, the lower
// limit for calcareous aggregate.
double EurocodeConductivity(double T, Aggregate aggregate);
// Specific heat of dry concrete [J/kg°C], both aggregates.
double EurocodeSpecificHeat(double T);
// The peak value of the specific heat for moisture content u [% weight],
// 0 < u ≤ 3 (u above 3 is taken as 3; u ≤ 0 gives the dry value 900).
double EurocodeMoisturePeak(double u);
// Thermal strain ε_c(T) [-].
double EurocodeStrain(double T, Aggregate aggregate);
// Mean expansion coefficient from 20 °C [1e-5/°C]; at 20 °C the strain at
// 22 °C over 2 °C.
double EurocodeThermalStrain(double T, Aggregate aggregate);
// The rows of Table 3.1 (20, 100, 200, ..., 1100 °C).
constexpr int kEurocodeRows = 12;
double EurocodePeakStrain(int row);        // ε_c1,θ, row 0..11
double EurocodeStrengthFactor(int row, Aggregate aggregate);  // k(θ)
// Compressive strength at row temperature [N/mm²].
double EurocodeStrength(int row, double fck, Aggregate aggregate);
// Secant E-modulus at a tenth of the peak strain [N/mm²]; with `compatible`
// scaled so that the 20 °C value equals Ecm of EN 1992-1-1.
double EurocodeEModulus(int row, double fck, Aggregate aggregate, bool compatible);
// Ecm = 22000·((fck + 8)/10)^0.3 [N/mm²].
double EurocodeEcm(double fck);

// The filled table of a code on its temperature grid. fck [N/mm²] for the
// E-modulus and strength, u [% weight] for the specific heat (the caller
// limits it to 3 and says so; values above 3 are taken as 3 here too).
std::vector<TablePair> EurocodeTable(EurocodeTableCode code, Aggregate aggregate, double fck,
                                     double moisture, bool compatible);

// The density that the specific-heat fill puts into the layer [kg/m³].
constexpr double kEurocodeDensity = 2400.0;

// The question before that density replaces another: who holds it (text
// holderText and its number), text 3401, the density held, text 3402.
enum EurocodeDensityText : int {
  kTxtEurocodeDensityIs = 3401,
  kTxtEurocodeDensityReplace = 3402,
};
// The specific-heat fill comes with the density of its concrete. A layer or
// a category that holds another density (typed, read from a file) is asked
// first, Yes and No: true when it holds kEurocodeDensity already or the user
// agrees; No keeps the density held. One question for the 1D layers
// (holderText 3400) and the 3D categories (3850).
bool AgreeToEurocodeDensity(int holderText, int holder, double density);

}  // namespace kalorvisto
