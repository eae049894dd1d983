#pragma once
// The storage the service tests run on: SQLite unless GAME_TEST_PG_STATE names the state folder of
// a throw-away PostgreSQL cluster (ctest's "pg." run, whose fixture starts the cluster). On
// PostgreSQL each test gets a database of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "server/PgConnection.h"
#include "server/Secrets.h"

namespace server::testing {

inline bool onPostgres()
{
    const char* state = std::getenv("GAME_TEST_PG_STATE");
    return state != nullptr && *state != '\0';
}

/// The cluster's base URI (postgresql://USER@HOST:PORT/); throws when the cluster is not there, so
/// that a PostgreSQL run without PostgreSQL fails rather than passes.
inline std::string clusterUri()
{
    const char* state = std::getenv("GAME_TEST_PG_STATE");
    std::ifstream in(std::string(state != nullptr ? state : "") + "/uri");
    std::string uri;
    if (!std::getline(in, uri) || uri.empty()) {
        throw std::runtime_error("no PostgreSQL test cluster: GAME_TEST_PG_STATE names no started cluster");
    }
    return uri;
}

/// A fresh, empty database on the test cluster, dropped when this goes.
class PgTestDatabase {
public:
    PgTestDatabase() : base_(clusterUri()), name_("t_" + Secrets::randomHex(8))
    {
        // The name is made here from hex digits, never taken from outside.
        PgConnection(base_ + "postgres").exec("CREATE DATABASE " + name_);
    }
    ~PgTestDatabase()
    {
        try {
            PgConnection(base_ + "postgres").exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (const std::exception& error) {
            ADD_FAILURE() << "cannot drop the test database: " << error.what();
        }
    }
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    std::string uri() const { return base_ + name_; }

    /// Every row of `tables`, in a fixed order: equal texts mean unchanged tables.
    std::string rows(std::initializer_list<const char*> tables) const
    {
        PgConnection db(uri());
        std::string out;
        for (const char* table : tables) {
            const PgRows rows = db.run(std::string("SELECT t::text FROM ") + table + " t ORDER BY 1");
            out += std::string(table) + ":";
            for (int i = 0; i < rows.size(); ++i) {
                out += rows.text(i, 0) + "\n";
            }
        }
        return out;
    }

private:
    std::string base_;
    std::string name_;
};

}  // namespace server::testing
