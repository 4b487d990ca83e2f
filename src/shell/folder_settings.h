#pragma once
// The two folder settings of the main window's file dialogs: the folder in
// which the open dialog starts ("InvoerBestanden") and the folder of the last
// project opened or saved there ("ExampleDirectory"), which is also the
// folder of the example problem.
#include <string>

namespace kalorvisto {

// The folder of "InvoerBestanden"; the current folder when the setting is
// missing (the subkey is then created, empty).
void ReadInputDirectory(std::string& folder);
// Writes the folder of path; an empty path writes nothing.
void WriteInputDirectory(const std::string& path);
// The folder of "ExampleDirectory"; the mapped "C:\Konstrav\Examples\" when
// missing.
void ReadExampleDirectory(std::string& folder);
// Writes the folder of path, with its trailing separator.
void WriteExampleDirectory(const std::string& path);
// The program's own copy of the example problem, in the mapped
// "C:\Konstrav\Examples\": put back to the shipped text before every load,
// so no project of the user's may be saved there.
std::string OwnExampleFile();

// The folder of material files, shared by the layer input and the 3D
// categories: "DirectoryEigenschappenData", default
// "..\..\..\TemperatureMaterialData\" (given here with '/').
std::string ReadMaterialFolder();
// Writes the folder part of fileName, with its final separator.
void SaveMaterialFolder(const std::string& fileName);

}  // namespace kalorvisto
