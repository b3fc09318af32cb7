#include "platform/base/guid.h"

#include <uuid/uuid.h>

#include "platform/base/random.h"

std::string NewGuid() {
    uuid_t id;
    if (Random::FillIdBytes(id, sizeof id)) {
        // Seeded runs: the same bytes each run, shaped as a version-4 GUID.
        id[6] = static_cast<uint8_t>((id[6] & 0x0F) | 0x40);
        id[8] = static_cast<uint8_t>((id[8] & 0x3F) | 0x80);
    } else {
        uuid_generate_random(id);
    }
    char text[37];
    uuid_unparse_lower(id, text);
    return std::string(text, 36);
}
