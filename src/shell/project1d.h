#pragma once
// The 1D project file ".Kalorvisto": the whole input of a layered problem in
// text records, one value or a row of values per line, lines ended by CR LF.
// The reader also reads the older one-sided "Windowsversie" layout. The
// input the layout of older versions does not hold (the second sine, the
// half-sine periods, the report's place interval, the Crank-Nicolson
// switch) follows its last record under the label "&Further input", where
// older versions stop reading; a file without it reads with their defaults
// and says so, and one with anything else after that record is refused.
#include <functional>
#include <string>
#include <string_view>

namespace kalorvisto {

// The project-file routines show nothing but their messages: the road of
// the command shows the busy cursor and the dimension through its windows.

// Writes the current model to fileName. The file is written to a temporary
// file in the same folder and renamed over the old one only when every write
// and the close succeeded. A file in use, a read-only file or any write
// failure shows text 80 and sets OperationFailed; the old file is then
// untouched (a link loop, an owner or permissions that cannot be kept, a
// file changed by another program during the save show their own texts).
// Never clears OperationFailed.
void SaveProject1D(const std::string& fileName);

// Resets the model (NewProblem) and fills it from fileName; Is3D := False.
// A file that cannot be opened shows text 938 and sets OperationFailed;
// unreadable content (a token that is no number of its field's kind, a line
// with more or fewer values than its record, a premature end, a count
// outside the model's limits) is refused naming its line, a 3D project file
// with text 9510; both set ReadFailed and give the model back as it was
// before the call (nothing of the file is taken over). A file that ends
// before its last records (flame radiation, cooling phases, RABT-ZTV) is
// read as the older layout with their defaults and says so (an information
// message), unless a boundary uses the RABT-ZTV curve, which needs them:
// such a file was cut off and is refused with its own text; one that ends
// after them, before "&Further input", says so too. A file that
// switches both the explicit and the Crank-Nicolson method on is refused
// naming both lines; a temperature below absolute zero, a NUL byte and a
// file that ends inside "&Further input" are refused naming their line. A
// step count outside 1000..25,000,000 is brought to the nearest bound, with
// a warning, and the problem is then changed (ProblemModified). The RWS
// tables the file does not hold are built from each side's fire duration
// and start temperature, as the boundary form builds them. An empty
// fileName only sets the problem to 1D.
void LoadProject1D(const std::string& fileName);

// The bytes SaveProject1D writes for the current model.
std::string Project1DText();
// LoadProject1D on bytes in memory (after the file was opened).
void LoadProject1DFromText(std::string_view text);

}  // namespace kalorvisto
