// Where the running program is, and where the files it needs sit around it. An installed game
// keeps its window module and its content in folders fixed relative to the program when it is
// built (lib/spireleap and share/spireleap beside bin/ by default), so a copied or moved install
// finds them just the same; the build tree's own programs read the content from the sources.
#pragma once

#include <filesystem>
#include <vector>

namespace Engine {

// The folder of the running program (through /proc/self/exe, so a link to it works too);
// empty when the system does not say.
std::filesystem::path ProgramFolder();

// Whether `path` is `folder` or lies inside it, once both are made absolute and their links
// and dot segments resolved.
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder);

// Where the window module may be, in the order to try: beside the program (the build tree, a
// program run from where it was built), then the installed module folder.
std::vector<std::filesystem::path> WindowModuleCandidates();

// Where the shipped content may be, in the order to try: the installed content folder, then,
// only for a program inside the build tree it was built in (the game, its tests and
// benchmarks), the source folder. An installed or copied program never reads the sources.
std::vector<std::filesystem::path> ContentFolderCandidates();

}  // namespace Engine
