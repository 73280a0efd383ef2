/*
 * Builds the ordered lists of places to look for the window module and the content, starting from
 * the running program's own folder. The results are candidates only: none is checked for existence
 * here.
 */
#include "platform/engine/program_files.h"

#include <iterator>
#include <system_error>

#include "platform/engine/desktop/window.h"

namespace Engine {
namespace {

std::filesystem::path Resolved(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
  // On an error the path is only tidied as text, so its links stay unresolved.
  return ec ? path.lexically_normal() : resolved;
}

}  // namespace

std::filesystem::path ProgramFolder() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const std::filesystem::path p = Resolved(path), f = Resolved(folder);
  // Compared a segment at a time: /a/bc is not inside /a/b.
  auto pi = p.begin();
  for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
    if (fi->empty() && std::next(fi) == f.end()) break;  // a trailing separator
    if (pi == p.end() || *pi != *fi) return false;
  }
  // All of the folder's segments matched, so the folder itself counts as within.
  return true;
}

std::vector<std::filesystem::path> WindowModuleCandidates() {
  const std::filesystem::path program = ProgramFolder();
  // Without a program folder the bare file name is the one candidate.
  if (program.empty()) return {kWindowModuleFile};
  return {program / kWindowModuleFile,
          (program / SPIRELEAP_INSTALLED_MODULE_FOLDER / kWindowModuleFile).lexically_normal()};
}

std::vector<std::filesystem::path> ContentFolderCandidates() {
  const std::filesystem::path program = ProgramFolder();
  std::vector<std::filesystem::path> folders;
  // With no program folder both tests fail and the list is empty, so callers must cope with having
  // no candidate.
  if (!program.empty()) folders.push_back((program / SPIRELEAP_INSTALLED_CONTENT_FOLDER).lexically_normal());
  if (!program.empty() && IsWithin(program, SPIRELEAP_BUILD_TREE)) folders.push_back(SPIRELEAP_SOURCE_TREE);
  return folders;
}

}  // namespace Engine
