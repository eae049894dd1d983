#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "server/Seasons.h"
#include "server/ServiceConfig.h"
#include "server/Storage.h"

namespace server {

/// What an operator command printed and how it ended.
struct OperatorResult {
    /// 0 done, 1 refused (bad value, unknown player, ...), 2 unknown command or wrong arguments.
    int exitCode = 0;
    std::string output;
};

/// The operator's commands, run on the service's storage (each in one transaction):
///   status
///   title list | title get KEY | title set KEY JSON | title remove KEY
///   chatban set PLAYER [VALUE] | chatban clear PLAYER
///   mail add PLAYER REWARD AMOUNT MSG MSG_EN
///   coupon add CODE LIMIT REWARDS_JSON [--outside] [--benefit TEXT] | coupon show CODE
///   season show | season set NUMBER END_TIME
///   weekly show | weekly rollover
class Operator {
public:
    Operator(Storage& storage, const ServiceConfig& config) : storage_(storage), seasons_(config) {}

    /// Runs one command given as words; never throws.
    OperatorResult run(const std::vector<std::string>& words, std::int64_t nowMillis);
    /// The usage text.
    static std::string usage();

private:
    OperatorResult dispatch(StorageTransaction& tx, const std::vector<std::string>& words, std::int64_t nowMillis);

    Storage& storage_;
    Seasons seasons_;
};

}  // namespace server
