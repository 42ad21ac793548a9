// The configuration document (the local config.json or the built-in one).
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "services/ServerConfigData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    std::string problem;
    auto parsed = ServerConfigData::Parse(fuzz::Text(data, size), &problem);
    fuzz::Check(parsed.has_value() || !problem.empty(), "a refused document says why");
    return 0;
}
