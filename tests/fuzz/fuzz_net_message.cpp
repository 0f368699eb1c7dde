// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target of the online message decoder: any bytes are refused with a reason or give
// a message within the protocol's limits that encodes again to exactly the same bytes.
#include "net/protocol.h"

#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NetMessage message;
    std::string problem;
    if (!decodeMessage(data, size, message, problem)) {
        if (problem.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    std::vector<uint8_t> again;
    if (!encodeMessage(message, again, problem) || again.size() != size ||
        std::memcmp(again.data(), data, size) != 0) {
        __builtin_trap();
    }
    return 0;
}
