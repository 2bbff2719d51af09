#pragma once
// The user's settings and what runs remember, in the settings folder
// ($XDG_CONFIG_HOME/parceltron, else ~/.config/parceltron): the file
// `settings` of plain "key = value" lines that a user writes, and one file
// for each thing a run remembers ("mappings", "labels-next",
// "imb-serials"), written only here, whole and under the folder's lock.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace pt {

inline constexpr std::string_view kSettingsFileName = "settings";
// The most a settings or remembered file may hold: far beyond any real one,
// and it keeps a device or a wrong file from being read into memory.
inline constexpr uint32_t kSettingsFileLimit = 1 << 20;
// DOS's "invalid environment": a setting the program cannot use.
inline constexpr Byte kSettingRefused = kBadEnvironment;

// A setting that cannot be used: where it was set (the settings file's
// full name, or an environment variable), its key (empty for a variable,
// whose name is its key), the value as written, and why, in plain words.
struct SettingRefusal {
  std::string where;
  std::string key;
  std::string value;
  std::string reason;
  // `WHERE: key = "value": reason`, or `VARIABLE: "value": reason`, in the
  // program's code page, with control bytes written as escapes (\033, \n);
  // the code goes after it.
  std::string Cause() const;
};

// A value of a setting in quotes as a message shows it: in the program's
// code page, control bytes escaped, at most 60 characters.
std::string QuotedSettingValue(std::string_view utf8Value);

// --- Lengths: a number, its decimal mark a point or a comma, and a unit
// (in, mm, cm or pt; inches when none), in inches. false with the reason.
bool ParseLength(std::string_view text, double& inches, std::string& reason);
// One length for both directions, or two (across, then down) separated by
// spaces, a semicolon or an x: "0,5 1,0", "0.5;1.0", "12.7mm x 25.4mm".
bool ParseLengthPair(std::string_view text, double& across, double& down, std::string& reason);
// The same for percentages (a "%" after each is allowed), from 50 to 200.
bool ParsePercentPair(std::string_view text, double& across, double& down, std::string& reason);

// The settings file as a run reads it, once. A key is checked only when a
// run asks for it; unknown keys and lines that hold no setting are kept as
// warnings, each once.
class UserSettings {
 public:
  // Reads the file; a folder or file that is not there is no setting.
  explicit UserSettings(Platform& platform);
  // A file's contents as if read from where (for tests and tools).
  UserSettings(std::string where, std::string_view contents);

  // Each getter is true with the value, leaving it as it was when the key
  // is not set, or false with the refusal (the value cannot be read, or the
  // file itself cannot: no regular file, too large).
  bool GetText(std::string_view key, std::string& value, SettingRefusal& refusal) const;
  bool GetLengthPair(std::string_view key, double& across, double& down,
                     SettingRefusal& refusal) const;
  bool GetPercentPair(std::string_view key, double& across, double& down,
                      SettingRefusal& refusal) const;
  // yes, no (also on, off, true, false, 1, 0), in any case.
  bool GetYesNo(std::string_view key, bool& value, SettingRefusal& refusal) const;
  bool IsSet(std::string_view key) const;
  // The refusal of key's value for a reason of the caller's (a value that
  // reads but cannot be used).
  SettingRefusal RefusalOf(std::string_view key, std::string reason) const;

  // The file's full name, as messages give it.
  const std::string& Where() const { return where_; }
  // Lines for standard error, without the program's name before them.
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  void Parse(std::string_view contents);
  const std::string* Find(std::string_view key) const;

  std::string where_;
  std::map<std::string, std::string, std::less<>> values_;
  std::optional<std::string> fileProblem_;
  std::vector<std::string> warnings_;
};

// Writes the warnings of settings to standard error, as every error line
// is written.
void NoteSettingsWarnings(Platform& platform, const UserSettings& settings);

// --- What runs remember: one file of the settings folder each.
// Its contents, empty when it is not there: kOk or a code, why its words.
Byte ReadRemembered(Platform& platform, std::string_view name, std::string& contents,
                    std::string& why);
// Reads it, lets change rewrite it (false: leave it) and writes it back
// whole, while other runs wait: kOk or a code, why its words.
Byte UpdateRemembered(Platform& platform, std::string_view name,
                      const std::function<bool(std::string&)>& change, std::string& why);
// A remembered file of "key = value" lines: the value of key (the last line
// of it wins; keys are matched without regard to ASCII case), or nothing.
std::optional<std::string> RememberedValue(std::string_view contents, std::string_view key);
// Puts "key = value" in the place of key's lines (the first of them),
// or at the end.
void SetRememberedValue(std::string& contents, std::string_view key, std::string_view value);

}  // namespace pt
