#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "server/ServiceConfig.h"
#include "services/BackendTransport.h"

namespace server {
class Service;
class SqliteStorage;
}  // namespace server

namespace services {

/// The back-end service in-process: the server library on the thread running the client's calls, its
/// database in a file of the user's data folder. The database opens on the worker thread as the
/// client starts (or at the first request); when it cannot, every request fails with the reason.
class BackendEmbeddedTransport : public BackendTransport {
public:
    /// A service on `database` with `config`, seeding its title data from `titleSeed` on first start.
    BackendEmbeddedTransport(std::filesystem::path database, server::ServiceConfig config, std::string titleSeed);
    ~BackendEmbeddedTransport() override;

    void prepare() override { open(); }
    BackendWireReply send(const BackendWireRequest& request) override;

private:
    bool open();

    std::filesystem::path database_;
    server::ServiceConfig config_;
    std::string titleSeed_;
    std::unique_ptr<server::SqliteStorage> storage_;
    std::unique_ptr<server::Service> service_;
    std::string openFailure_;
};

}  // namespace services
