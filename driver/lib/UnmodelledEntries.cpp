// Entry points of the card functions the virtual reader does not model yet
// (ISO 14443-4 and the type B CPU cards):
// they exist under their names and ordinals
// and fail with NotModelled, whatever they are given. The requests of each
// interface (rf_atqb, ISO15693_Inventorys, OpenCard, smartcard_rst/cos and
// the SAM's) go to its front end, and find no card until a family of that
// interface lies there.
#include "driver/src/common/Status.h"
#include "vorlix.h"

namespace {

int notModelled() { return vorlix::code(vorlix::Status::NotModelled); }

} // namespace

extern "C" {

int VORLIX_API rf_typea_rst(int, unsigned char, unsigned char *, unsigned char *) { return notModelled(); }
int VORLIX_API rf_cos_command(int, const unsigned char *, int, unsigned char *, unsigned char *) {
    return notModelled();
}
int VORLIX_API rf_cl_deselect(int) { return notModelled(); }
int VORLIX_API rf_DESFire_rst(int, unsigned char, unsigned char *, unsigned char *) { return notModelled(); }

#define VORLIX_DEFINE_RESERVED_(ord, required)                                                                         \
    int VORLIX_API vorlix_reserved_##ord(void) { return notModelled(); }
VORLIX_RESERVED_ENTRIES(VORLIX_DEFINE_RESERVED_)
#undef VORLIX_DEFINE_RESERVED_

} // extern "C"
