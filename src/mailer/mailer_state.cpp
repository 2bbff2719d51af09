/*
 * Creates a program's mailer state at first use, then returns it.
 */
#include "mailer/mailer.h"

namespace pt {

MailerState& MailerOf(Program& p) {
  if (!p.mailerState) p.mailerState = std::make_shared<MailerState>();
  return *p.mailerState;
}

}  // namespace pt
