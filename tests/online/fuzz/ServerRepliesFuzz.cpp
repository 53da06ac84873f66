// libFuzzer entry for the game server's replies; scripts/fuzz server-replies.
#include "ServerRepliesOracle.h"
#include "support/FuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return RunFuzzOracle("server replies", CheckServerReplyText, data, size);
}
