#pragma once
// What libraries write to standard error (fontconfig's warnings, above all)
// while the full screen is up would be drawn across it: it is caught in a
// file of its own and handed on as held error lines once the catching ends.
namespace pt {

// Begins catching standard error; false when it cannot be caught (it then
// goes where it went).
bool BeginCatchingLibraryMessages();
// Ends it: standard error is its own again, and each line caught becomes
// one error line, held while the screen is up.
void EndCatchingLibraryMessages();

}  // namespace pt
