// The time estimate shown before a conversion.
#include "convert/convert.h"

namespace pt {

EstimateFigures EstimateOf(uint32_t hundredths) {
  return {hundredths / 360000, (hundredths % 360000) / 6000, (hundredths % 6000) / 100};
}

Byte ShowConversionEstimate(Program& p, uint32_t hundredths, bool lineEndFirst) {
  if (IsScripted(p)) return 'C';
  const EstimateFigures e = EstimateOf(hundredths);
  ClearArea(p);
  if (lineEndFirst) WriteLineEnd(p);
  Write(p, "Total conversion time at 4.77 MHz: about ");
  Write(p, NumberText(e.hours));
  Write(p, " hours, ");
  Write(p, NumberText(e.minutes));
  Write(p, " minutes, ");
  Write(p, NumberText(e.seconds));
  Write(p, " seconds");
  WriteLineEnd(p);
  Write(p, "assuming no disk changing or pre-existing .ADR files.");
  WriteLineEnd(p);
  Write(p, "{Press a key to interrupt conversion routine if needed once it is running}");
  WriteLineEnd(p);
  Write(p, "(C)ontinue or (Q)uit?");
  return AskChoice(p, Text(), Text("CcQq"));
}

}  // namespace pt
