#pragma once
// The player's rule file in the data folder, read at the start and again whenever it changes.

#include <optional>
#include <string>
#include <vector>

#include "ClientMatcher.h"
#include "Dialogs.h"
#include "FileSystem.h"

namespace kalvox {

class ClientRulesFile {
 public:
  // dataDir ends in its separator. Nothing is read before the first refresh.
  explicit ClientRulesFile(std::string dataDir);

  // Reads the file when it appeared, changed (its time or size) or went since the last look,
  // which costs one look at the file's time and size otherwise. True when it read it (or took
  // its rules away), so the caller can report the problems found.
  bool refresh();

  // The built-in rules and the file's good ones.
  const ClientMatcher& matcher() const { return matcher_; }
  // The player's "Chat nach Enter" line, if the file has one.
  std::optional<bool> chatAfterEnter() const { return chatAfterEnter_; }
  // The file's bad lines, and a file that cannot be read.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::string path_;
  bool looked_ = false;
  std::optional<fs::FileStamp> stamp_;
  ClientMatcher matcher_;
  std::optional<bool> chatAfterEnter_;
  std::vector<std::string> problems_;
};

// The notice for the problems of the rule file.
MessageSpec clientRulesNotice(const std::vector<std::string>& problems);

}  // namespace kalvox
