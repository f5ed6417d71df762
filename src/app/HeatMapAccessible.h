#pragma once
// What a screen reader sees of the heat map: a table of its cells, each named by its pair of
// specialties and their shared applicants, as the cell's tool tip says it.

namespace vr {

// Makes Qt ask for this interface for every HeatMap; once is enough, more is harmless.
void InstallHeatMapAccessible();

}  // namespace vr
