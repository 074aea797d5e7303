// Entry points of the card functions the virtual reader does not model yet
// (the commands of AT88RF020, SR176/SRIX4K and THR1064 cards):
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

int VORLIX_API rf_at020_check(int, const unsigned char *) { return notModelled(); }
int VORLIX_API rf_at020_read(int, unsigned char, unsigned char *, unsigned char *) { return notModelled(); }
int VORLIX_API rf_at020_write(int, unsigned char, const unsigned char *) { return notModelled(); }
int VORLIX_API rf_at020_lock(int, const unsigned char *) { return notModelled(); }
int VORLIX_API rf_at020_count(int, const unsigned char *) { return notModelled(); }
int VORLIX_API rf_at020_deselect(int) { return notModelled(); }
int VORLIX_API rf_st_select(int, unsigned char *) { return notModelled(); }
int VORLIX_API rf_sr176_readblock(int, unsigned char, unsigned char *, unsigned char *) { return notModelled(); }
int VORLIX_API rf_sr176_writeblock(int, unsigned char, const unsigned char *) { return notModelled(); }
int VORLIX_API rf_sr176_protectblock(int, unsigned char) { return notModelled(); }
int VORLIX_API rf_srix4k_readblock(int, unsigned char, unsigned char *, unsigned char *) { return notModelled(); }
int VORLIX_API rf_srix4k_writeblock(int, unsigned char, const unsigned char *) { return notModelled(); }
int VORLIX_API rf_srix4k_getuid(int, unsigned char *, unsigned char *) { return notModelled(); }
int VORLIX_API rf_srix4k_writelockreg(int, unsigned char) { return notModelled(); }
int VORLIX_API rf_thr1064_read(int, unsigned char, unsigned char *, unsigned char *) { return notModelled(); }
int VORLIX_API rf_thr1064_write(int, unsigned char, const unsigned char *, int) { return notModelled(); }
int VORLIX_API rf_thr1064_check(int, const unsigned char *) { return notModelled(); }

#define VORLIX_DEFINE_RESERVED_(ord, required)                                                                         \
    int VORLIX_API vorlix_reserved_##ord(void) { return notModelled(); }
VORLIX_RESERVED_ENTRIES(VORLIX_DEFINE_RESERVED_)
#undef VORLIX_DEFINE_RESERVED_

} // extern "C"
