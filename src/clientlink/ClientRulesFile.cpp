/*
 * Keeps what the player's rule file says in step with the file on disk: a refresh compares the
 * file's stamp with the last one and, when it differs, drops the old rules, chat setting and
 * problems together before reading anew.
 */
#include "ClientRulesFile.h"

#include "ClientRules.h"

namespace kalvox {

ClientRulesFile::ClientRulesFile(std::string dataDir) : path_(std::move(dataDir) + std::string(kClientRulesFileName)) {}

bool ClientRulesFile::refresh() {
  const auto stamp = fs::fileStamp(path_);
  // Without looked_, a missing file's empty stamp would equal the initial one and the first
  // refresh would return false.
  if (looked_ && stamp == stamp_) return false;
  looked_ = true;
  // Kept before the read, so a file that fails to read is not tried again until its stamp changes.
  stamp_ = stamp;
  matcher_ = ClientMatcher();
  chatAfterEnter_.reset();
  problems_.clear();
  if (!stamp) return true;
  const fs::FileContent content = fs::readWholeFile(path_);
  if (content.error != 0) {
    problems_.push_back(std::string(kClientRulesFileName) + " kann nicht gelesen werden: " +
                        fs::systemErrorText(content.error));
    return true;
  }
  ClientRulesReading reading = parseClientRules(std::string_view(content.bytes.get(), content.size));
  matcher_ = ClientMatcher(std::move(reading.rules));
  chatAfterEnter_ = reading.chatAfterEnter;
  problems_ = std::move(reading.problems);
  return true;
}

MessageSpec clientRulesNotice(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) text += problem + "\n";
  text += "Die anderen Regeln gelten.";
  return {"Hinweis", text, MessageButtons::Ok, MessageIcon::Information};
}

}  // namespace kalvox
