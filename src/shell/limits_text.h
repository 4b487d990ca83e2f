#pragma once
// The text of the limits window: the largest input sizes and two memory
// figures of the machine and the program.
#include <cstdint>
#include <string>
#include <vector>

namespace kalorvisto {

// The seventeen lines of the window; the fire duration follows the number
// format in force.
std::vector<std::string> LimitsLines(uint64_t physicalMemory, uint64_t usedMemory);

// The machine's physical memory and the bytes the program has allocated
// from its heap; 0 when the system does not tell.
uint64_t PhysicalMemoryBytes();
uint64_t UsedMemoryBytes();

}  // namespace kalorvisto
