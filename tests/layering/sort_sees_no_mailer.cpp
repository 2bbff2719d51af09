// Must not compile: the sorter lies below the mailer, so its include path
// holds no mailer header.
#include "mailer/mailer.h"
