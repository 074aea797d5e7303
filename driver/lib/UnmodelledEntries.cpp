// The reserved ordinals of the interface: they exist under their numbers and
// fail with NotModelled, whatever they are given. Every card function of
// the list is modelled by the virtual reader.
#include "driver/src/common/Status.h"
#include "vorlix.h"

namespace {

int notModelled() { return vorlix::code(vorlix::Status::NotModelled); }

} // namespace

extern "C" {

#define VORLIX_DEFINE_RESERVED_(ord, required)                                                                         \
    int VORLIX_API vorlix_reserved_##ord(void) { return notModelled(); }
VORLIX_RESERVED_ENTRIES(VORLIX_DEFINE_RESERVED_)
#undef VORLIX_DEFINE_RESERVED_

} // extern "C"
