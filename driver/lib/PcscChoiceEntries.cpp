// The entries by which a program lists the PC/SC readers and names the one
// the next rf_init_com opens, so that it needs no PC/SC library of its own.
#include "driver/lib/TheReader.h"
#include "driver/src/common/Status.h"
#include "driver/src/pcsc/PcscService.h"
#include "vorlix.h"

#include <cstring>
#include <string>
#include <vector>

using vorlix::code;
using vorlix::Status;

extern "C" {

int VORLIX_API rf_pcsc_readers(char *names, int size, int *len) {
    if (!names || !len || size < 0) return code(Status::BadArgument);
    std::vector<vorlix::pcsc::ReaderState> readers;
    std::string why;
    const Status listed = vorlix::pcsc::listReaders(readers, why);
    std::string list;
    if (listed == Status::Ok)
        for (const vorlix::pcsc::ReaderState &reader : readers) {
            if (reader.name.empty()) continue; // an empty name would end the list early
            list += reader.name;
            list += '\0';
        }
    list += '\0';
    *len = static_cast<int>(list.size());
    if (listed != Status::Ok) {
        if (size > 0) names[0] = '\0';
        return code(listed);
    }
    if (list.size() > static_cast<size_t>(size)) return code(Status::BadArgument);
    std::memcpy(names, list.data(), list.size());
    return code(Status::Ok);
}

int VORLIX_API rf_pcsc_choose(const char *name) {
    if (name)
        vorlix::setProgramChoice(std::string(name));
    else
        vorlix::setProgramChoice(std::nullopt);
    return code(Status::Ok);
}

} // extern "C"
