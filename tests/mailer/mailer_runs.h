#pragma once
// Generation runs ended as their callers end them: at the keyboard as the
// editor does, or unattended as the command line does.
#include "mailer/mailer.h"
#include "support/program_end.h"

namespace pt {

// The run, then the key prompt and the key in the message area.
inline MailerOutcome GenerateAtTheKeyboard(Program& p, const MailerFiles& files) {
  const MailerOutcome outcome = GenerateMailers(p, files);
  AwaitKeyAfterRun(p, outcome);
  return outcome;
}

// The run, then the key and the program's end: its exit code.
inline int GenerateUnattended(Program& p, const MailerFiles& files) {
  return ExitCodeOf([&] { EndProgramAfterRun(p, GenerateMailers(p, files)); });
}

}  // namespace pt
