#pragma once
// The DOS result code for a host error number, and beside it the host's own
// words for the latest failure, which a failed run's error line quotes.
#include <string>

#include "platform/platform.h"

namespace pt {

// The code for a host error number; an error other than 0 is noted as the
// latest failure, with the host's text for it.
Byte DosCodeOf(int error);

// Notes the latest failure where no error number says it (the print
// command), or where the code is the program's own (a disk that filled).
void NoteHostFailure(Byte code, std::string words, bool namesItself = false);
void NoteHostFailure(Byte code, int error);
// Each operation starts with none, so no older failure's words are quoted.
void ForgetHostFailure();

// The words for a code just returned: the latest failure's when it gave
// that code, else the host's text for the error a code the host computed
// stands for (2 and 3: the name is not there; 5: permission), else none.
FailureWords HostFailureWordsFor(Byte code);

}  // namespace pt
