// Random sequences of the macro editor's operations (add, change, delete, drop, select, load,
// save, new list, open, close) with random answers to its questions and file dialogs, and the
// entry dialog's set-up and confirm in between. After every step the editor must match a plain
// model of both lists: entries, selections (always valid), Saved and MacroFile; an operation
// touches nothing outside its reach; a save writes exactly the lists and a load reads back
// exactly what was saved.

#include <fuzzer/FuzzedDataProvider.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "KalvoxError.h"
#include "LineFile.h"
#include "MacroEditor.h"
#include "TextEntry.h"

using namespace kalvox;
using namespace kalvox::editor;

namespace {

using Lines = std::vector<std::string>;

const std::string& folder() {
  static const std::string path = [] {
    // In memory where the system offers it: every save syncs to disk, which a disk makes slow.
    const char* chosen = std::getenv("KALVOX_FUZZ_DIR");  // run-fuzzers makes and removes it
    for (std::string base : {std::string(chosen ? chosen : "/dev/shm") + "/", std::string("/tmp/")}) {
      std::string pattern = base + "kalvox-fuzz-editor-XXXXXX";
      if (mkdtemp(pattern.data()) != nullptr) return pattern + "/";
    }
    std::abort();
  }();
  return path;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers questions and file dialogs from a script drawn from the fuzzer's bytes before each
// step; the model reads the same script. An empty script answers No and cancels.
struct Script {
  std::deque<bool> answers;
  std::deque<std::optional<std::string>> files;
  bool nextAnswer() {
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  std::optional<std::string> nextFile() {
    if (files.empty()) return std::nullopt;
    auto file = files.front();
    files.pop_front();
    return file;
  }
};

class ScriptDialogs : public Dialogs {
 public:
  Script script;
  std::vector<MessageSpec> shown;
  MessageAnswer showMessage(const MessageSpec& message) override {
    shown.push_back(message);
    if (message.buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return script.nextAnswer() ? MessageAnswer::Yes : MessageAnswer::No;
  }
  std::optional<std::string> chooseFileToOpen(const FileDialogSpec&) override { return script.nextFile(); }
  std::optional<std::string> chooseFileToSave(const FileDialogSpec&) override { return script.nextFile(); }
};

std::optional<std::string> drawFile(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: return std::nullopt;
    case 1: return folder() + "a.mpd";
    case 2: return folder() + "b";  // a name without extension
    default: return folder() + "c.mpd";
  }
}

struct ModelList {
  Lines lines;
  int selected = -1;
  void select(long long i) { selected = i >= 0 && i < static_cast<long long>(lines.size()) ? static_cast<int>(i) : -1; }
};

std::string trimmed(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && static_cast<unsigned char>(text[start]) <= 32) ++start;
  return text.substr(start);
}

struct Model {
  ModelList speech, emote;
  int saved = 0;
  std::string macroFile = "0";
  std::map<std::string, Lines> files;  // what each macro file holds

  ModelList& list(ListKind kind) { return kind == ListKind::Speech ? speech : emote; }

  // What the editor's save writes, and what its load makes of a file's lines.
  Lines fileLines() const {
    Lines all = speech.lines;
    all.insert(all.end(), emote.lines.begin(), emote.lines.end());
    return all;
  }
  void loadFrom(const Lines& lines) {
    speech = {}, emote = {};
    for (const auto& line : lines) (!line.empty() && line[0] == ':' ? emote : speech).lines.push_back(line);
  }
};

void expectSame(const MacroEditor& editor, const Model& model, const AppState& state) {
  for (auto kind : {ListKind::Speech, ListKind::Emote}) {
    const auto& real = editor.list(kind);
    const auto& want = kind == ListKind::Speech ? model.speech : model.emote;
    FUZZ_CHECK(real.lines.toStrings() == want.lines);
    FUZZ_CHECK(real.selected == want.selected);
    FUZZ_CHECK(real.selected >= -1 && real.selected < static_cast<int>(real.lines.size()));
  }
  FUZZ_CHECK(state.Macrobearbeitung.Saved == model.saved);
  FUZZ_CHECK(state.Hauptformular.MacroFile == model.macroFile);
  for (const auto& [path, lines] : model.files) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    FUZZ_CHECK(readFile(path) == bytes);
  }
}

// A text as typed into the single-line field: no line break or NUL inside.
std::string typedText(FuzzedDataProvider& input) {
  std::string text = input.ConsumeRandomLengthString(100);
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  for (const char* name : {"a.mpd", "b.mpd", "c.mpd"}) unlink((folder() + name).c_str());

  AppState state;
  state.Hauptformular.DataDir = folder();
  state.Hauptformular.MacroFile = "0";
  ScriptDialogs dialogs;
  MacroEditor editor(state, dialogs);
  TextEntry entry(editor, dialogs);
  Model model;
  Script script;  // the model's copy of the dialogs' script

  const auto withExtension = [](const std::string& path) { return path.ends_with(".mpd") ? path : path + ".mpd"; };
  // The save, as the editor runs it from its button, the close query or new list.
  const auto modelSave = [&] {
    if (model.speech.lines.empty() && model.emote.lines.empty()) return;
    const auto chosen = script.nextFile();
    if (!chosen) return;
    model.macroFile = withExtension(*chosen);
    model.files[model.macroFile] = model.fileLines();
    model.saved = 1;
  };
  const auto modelAskToSave = [&] {
    if (model.saved == 0 && script.nextAnswer()) modelSave();
  };

  // The entry dialog, shown by add and change: checks its set-up, then confirms or cancels.
  editor.showEntryDialog = [&] {
    const auto kind = static_cast<ListKind>(state.Eingabe.ListKind);
    auto& list = model.list(kind);
    const bool change = state.Eingabe.EditMode == 2;
    const auto setup = entry.setUp();
    FUZZ_CHECK(setup.markerNoticeShown == (kind == ListKind::Emote));
    if (change) {
      FUZZ_CHECK(list.selected >= 0);  // a change is opened only on a selected entry
      const std::string& old = list.lines[static_cast<std::size_t>(list.selected)];
      std::string shown = old;
      if (kind == ListKind::Emote) shown = old.starts_with(": ") ? old.substr(2) : old.starts_with(":") ? old.substr(1) : old;
      FUZZ_CHECK(setup.fieldText == shown);
    } else {
      FUZZ_CHECK(setup.fieldText.empty());
    }
    const int action = input.ConsumeIntegralInRange(0, 2);
    if (action == 0) return;  // cancelled
    // Confirmed as shown (a change without editing), or with a new text.
    const std::string typed = action == 1 ? setup.fieldText : typedText(input);
    entry.confirm(typed);
    std::string stored = trimmed(typed);
    if (kind == ListKind::Emote) stored = ": " + stored;
    if (change) {
      list.lines[static_cast<std::size_t>(list.selected)] = stored;
    } else {
      list.lines.push_back(stored);
      list.select(static_cast<long long>(list.lines.size()) - 1);
    }
    model.saved = 0;
  };

  for (int step = 0; step < 64 && input.remaining_bytes() > 0; ++step) {
    const auto kind = input.ConsumeBool() ? ListKind::Speech : ListKind::Emote;
    auto& list = model.list(kind);
    const auto otherKind = kind == ListKind::Speech ? ListKind::Emote : ListKind::Speech;
    const ModelList otherBefore = model.list(otherKind);
    const std::string fileBefore = model.macroFile;
    for (int i = 0; i < 2; ++i) {
      dialogs.script.answers.push_back(input.ConsumeBool());
      dialogs.script.files.push_back(drawFile(input));
    }
    script = dialogs.script;
    const int op = input.ConsumeIntegralInRange(0, 9);
    // A drop's target: an entry, or -1 below the last one; a selection: any index.
    const int target = input.ConsumeIntegralInRange<int>(-1, static_cast<int>(list.lines.size()) - 1);
    const int index = input.ConsumeIntegralInRange<int>(-2, static_cast<int>(list.lines.size()) + 1);
    bool failed = false;
    try {
      switch (op) {
        case 0: editor.add(kind); break;
        case 1: editor.change(kind); break;
        case 2: editor.remove(kind); break;
        case 3: editor.drop(kind, target); break;
        case 4: editor.select(kind, index); break;
        case 5: editor.save(); break;
        case 6: editor.load(); break;
        case 7: editor.newList(); break;
        case 8: editor.open(); break;
        default: editor.closeQuery(); break;
      }
    } catch (const FileError&) {
      failed = true;
    }

    // The same step on the model; the entry dialog's part ran inside the editor's call.
    switch (op) {
      case 0:
      case 1:
        break;
      case 2: {
        if (list.lines.empty()) break;
        if (!script.nextAnswer()) break;
        const int i = list.selected;
        if (i >= 0) list.lines.erase(list.lines.begin() + i);
        const long long left = static_cast<long long>(list.lines.size());
        list.select(i > left - 1 ? left - 1 : i);
        model.saved = 0;
        break;
      }
      case 3: {
        const int dragged = list.selected;
        if (dragged < 0) break;  // nothing dragged
        if (dragged != target) {
          const std::string moved = list.lines[static_cast<std::size_t>(dragged)];
          list.lines.erase(list.lines.begin() + dragged);
          if (target < 0) list.lines.push_back(moved);
          else list.lines.insert(list.lines.begin() + target, moved);
        }
        list.select(target);
        model.saved = 0;
        break;
      }
      case 4:
        list.select(index);
        break;
      case 5: modelSave(); break;
      case 6: {
        const auto chosen = script.nextFile();
        if (!chosen) break;
        model.macroFile = withExtension(*chosen);
        model.speech = {}, model.emote = {};
        const auto file = model.files.find(model.macroFile);
        FUZZ_CHECK(failed == (file == model.files.end()));  // a missing file: the open error
        if (file != model.files.end()) model.loadFrom(file->second);
        break;
      }
      case 7:
        modelAskToSave();
        model.speech = {}, model.emote = {};
        model.saved = 1;
        break;
      case 8:
        if (model.macroFile != "0") {
          const auto file = model.files.find(model.macroFile);
          if (file == model.files.end()) {
            model.macroFile = "0";
            model.speech = {}, model.emote = {};
            break;
          }
          model.loadFrom(file->second);
        }
        model.speech.select(0);
        model.emote.select(0);
        model.saved = 1;
        break;
      default:
        modelAskToSave();
        break;
    }
    if (op != 6) FUZZ_CHECK(!failed);
    // Add, change, delete, drop and select leave the other list and the file as they were.
    if (op <= 4) {
      FUZZ_CHECK(model.macroFile == fileBefore);
      const auto& otherNow = editor.list(otherKind);
      FUZZ_CHECK(otherNow.lines.toStrings() == otherBefore.lines && otherNow.selected == otherBefore.selected);
    }
    expectSame(editor, model, state);
  }
  return 0;
}
