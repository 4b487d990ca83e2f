/*
 * Evaluates concrete property curves and row values at a temperature and assembles them into the
 * temperature and value pairs that fill an input table. EurocodeTable is where they meet: it picks
 * the grid for a code and calls the matching function at each grid temperature. Conductivity,
 * expansion and specific heat come from formulas in T, strength and E-modulus from arrays indexed
 * by row. The calculations hold no state between calls; the density question at the end is the one
 * part that talks to the user.
 */
#include "calc1d/eurocode.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/message_box.h"
#include "shell/number_text.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr double kRowTemp[kEurocodeRows] = {20, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100};
constexpr double kPeakStrain[kEurocodeRows] = {0.0025, 0.0040, 0.0055, 0.0070, 0.0100, 0.0150,
                                               0.0250, 0.0250, 0.0250, 0.0250, 0.0250, 0.0250};
constexpr double kFactorSiliceous[kEurocodeRows] = {1.00, 1.00, 0.95, 0.85, 0.75, 0.60,
                                                    0.45, 0.30, 0.15, 0.08, 0.04, 0.01};
constexpr double kFactorCalcareous[kEurocodeRows] = {1.00, 1.00, 0.97, 0.91, 0.85, 0.74,
                                                     0.60, 0.43, 0.27, 0.15, 0.06, 0.02};

// A row outside the arrays takes the nearest end: -1 reads the 20 °C row, 12 the 1100 °C row.
int ClampRow(int row) { return row < 0 ? 0 : (row >= kEurocodeRows ? kEurocodeRows - 1 : row); }

}  // namespace

double EurocodeConductivity(double T, Aggregate aggregate) {
  const double x = T / 100.0;
  if (aggregate == Aggregate::Siliceous) {
    // The fixed end values are the formula's own at 20 and 1200 °C, so the curve has no jump
    // there: x = 0.2 gives 2 - 0.04902 + 0.000428 = 1.951408. A change of the coefficients must
    // change both end values too.
    if (T <= 20.0) return 1.951408;
    if (T > 1200.0) return 0.5996;
    return 2.0 - 0.2451 * x + 0.0107 * x * x;
  }
  if (T <= 20.0) return 1.333028;
  if (T > 1200.0) return 0.5488;
  return 1.36 - 0.136 * x + 0.0057 * x * x;
}

double EurocodeSpecificHeat(double T) {
  if (T <= 100.0) return 900.0;
  // The pieces join without a jump: 1000 at 200 °C and 1100 at 400 °C from either side.
  if (T <= 200.0) return 900.0 + (T - 100.0);
  if (T <= 400.0) return 1000.0 + (T - 200.0) / 2.0;
  return 1100.0;
}

double EurocodeMoisturePeak(double u) {
  if (u > 3.0) u = 3.0;
  if (u <= 0.0) return 900.0;
  if (u <= 1.5) return 900.0 + 380.0 * u;
  // Continues from the 1470 that the first line reaches at u = 1.5; u = 2.25 lies halfway and
  // gives 1745.
  return 1470.0 + (2020.0 - 1470.0) * (u - 1.5) / 1.5;
}

double EurocodeStrain(double T, Aggregate aggregate) {
  if (aggregate == Aggregate::Siliceous) {
    if (T >= 20.0 && T <= 700.0) return -1.8e-4 + 9e-6 * T + 2.3e-11 * T * T * T;
    return 14e-3;
  }
  if (T >= 20.0 && T <= 805.0) return -1.2e-4 + 6e-6 * T + 1.4e-11 * T * T * T;
  return 12e-3;
}

double EurocodeThermalStrain(double T, Aggregate aggregate) {
  // At 20 °C the quotient below would divide by zero. The strain at 22 °C over 2 °C stands in,
  // about 0.912 for siliceous aggregate.
  if (T == 20.0) return EurocodeStrain(22.0, aggregate) * 1e5 / 2.0;
  return EurocodeStrain(T, aggregate) * 1e5 / (T - 20.0);
}

double EurocodePeakStrain(int row) { return kPeakStrain[ClampRow(row)]; }
double EurocodeStrengthFactor(int row, Aggregate aggregate) {
  return aggregate == Aggregate::Siliceous ? kFactorSiliceous[ClampRow(row)] : kFactorCalcareous[ClampRow(row)];
}

double EurocodeStrength(int row, double fck, Aggregate aggregate) {
  return EurocodeStrengthFactor(row, aggregate) * fck;
}

double EurocodeEcm(double fck) { return 22000.0 * std::pow((fck + 8.0) / 10.0, 0.3); }

double EurocodeEModulus(int row, double fck, Aggregate aggregate, bool compatible) {
  // The secant of σ(ε) = 3·ε·fc / (εc1·(2 + (ε/εc1)³)) at ε = εc1/10.
  auto secant = [&](int r) { return 3.0 * EurocodeStrengthFactor(r, aggregate) * fck / (2.001 * EurocodePeakStrain(r)); };
  // 2.001 is 2 + 0.1³, the bracket of the formula at a tenth of the peak strain. For siliceous
  // aggregate, fck = 30 and row 0 this is 90 / (2.001·0.0025), about 17991.
  double e = secant(row);
  if (compatible) {
    const double e20 = secant(0);
    // One factor scales every row, so the fall with temperature keeps its shape while row 0
    // becomes Ecm; for fck = 30 that is about 32837 / 17991 = 1.83. With fck = 0 the secant is
    // zero and the result is 0 instead of a division by zero.
    e = e20 != 0.0 ? e * EurocodeEcm(fck) / e20 : 0.0;
  }
  return e;
}

std::vector<TablePair> EurocodeTable(EurocodeTableCode code, Aggregate aggregate, double fck, double moisture,
                                     bool compatible) {
  std::vector<TablePair> t;
  // Both ends are included: 20, 100, 200 and so on to 1200 gives 13 pairs. The steps are whole
  // numbers, which a double holds exactly, so the last one is not lost to rounding.
  auto hundreds = [&](double last, auto value) {
    t.push_back({20.0, value(20.0)});
    for (double T = 100.0; T <= last; T += 100.0) t.push_back({T, value(T)});
  };
  // A code outside the enum matches no case and gives an empty table.
  switch (code) {
    case kEcConductivity:
      hundreds(1200.0, [&](double T) { return EurocodeConductivity(T, aggregate); });
      break;
    case kEcExpansion:
      hundreds(1200.0, [&](double T) { return EurocodeThermalStrain(T, aggregate); });
      break;
    case kEcSpecificHeat: {
      t.push_back({20.0, EurocodeSpecificHeat(20.0)});
      t.push_back({100.0, EurocodeSpecificHeat(100.0)});
      const bool wet = moisture > 0.0;
      // The moisture peak is a plateau from 101 to 115 °C. Its rise takes the one degree after 100
      // °C, so the temperatures of the table keep rising strictly. With moisture 1.5 both points
      // hold 1470; dry they hold 901 and 915.
      t.push_back({101.0, wet ? EurocodeMoisturePeak(moisture) : EurocodeSpecificHeat(101.0)});
      t.push_back({115.0, wet ? EurocodeMoisturePeak(moisture) : EurocodeSpecificHeat(115.0)});
      for (double T = 200.0; T <= 1200.0; T += 100.0) t.push_back({T, EurocodeSpecificHeat(T)});
      break;
    }
    case kEcEModulus:
      for (int r = 0; r < kEurocodeRows; ++r)
        t.push_back({kRowTemp[r], EurocodeEModulus(r, fck, aggregate, compatible)});
      break;
    case kEcStrength:
      for (int r = 0; r < kEurocodeRows; ++r) t.push_back({kRowTemp[r], EurocodeStrength(r, fck, aggregate)});
      break;
  }
  return t;
}

bool AgreeToEurocodeDensity(int holderText, int holder, double density) {
  // The comparison is exact, so a density that differs by the smallest fraction still brings up
  // the question.
  if (density == kEurocodeDensity) return true;
  const std::string shown = NumberForMessage(density, 8, 8, 3);
  return ShowMessageBox(Txt(holderText) + std::to_string(holder) + Txt(kTxtEurocodeDensityIs) + shown +
                            Txt(kTxtEurocodeDensityReplace),
                        MsgKind::Confirmation, MbYes | MbNo) == mrYes;
}

}  // namespace kalorvisto
