// The back-end service program.
//
//   game_server [--db FILE|URI] [--settings FILE] [--host HOST] [--port N] [--chat-port N] [serve]
//       Serves the HTTP JSON interface until SIGINT or SIGTERM. Binds 127.0.0.1 unless --host (or
//       the "Host" setting) says otherwise; --port 0 takes any free port. Prints
//       "listening on HOST:PORT" once bound. The chat relay runs beside it ("ChatHost",
//       "ChatPort" or --chat-port; --port 0 alone takes any free port for it too) and reports
//       "chat relay on HOST:PORT" on stderr before that line. On PostgreSQL the relays of all
//       processes on the database deliver to each other's clients.
//   game_server [--db FILE|URI] [--settings FILE] COMMAND ARGS...
//       Runs one operator command on the database and exits (see "help"). Operator commands are
//       sub-commands rather than an HTTP route: whoever may run them already holds the database file,
//       so no operator key has to exist.
//
// --db names an SQLite file, or a PostgreSQL database as postgresql://USER@HOST:PORT/NAME, which
// several game_server processes may share (its password belongs in a password file, PGPASSFILE).
// Defaults: --db game_server.sqlite3, --settings assets/server/settings.json when that file exists.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <pthread.h>

#include "server/ChatRelay.h"
#include "server/ChatRelayConfig.h"
#include "server/HttpServer.h"
#include "server/Operator.h"
#include "server/PgChatHub.h"
#include "server/Service.h"
#include "server/ServiceConfig.h"
#include "server/OpenStorage.h"
#include "server/WireTime.h"
#include "wordmask/WordMask.h"

namespace {

struct Options {
    std::filesystem::path database = "game_server.sqlite3";
    std::filesystem::path settings;
    std::optional<std::string> host;
    std::optional<int> port;
    std::optional<int> chatPort;
    std::vector<std::string> command;
};

// The usage on stdout when asked for (no message), else the message and the usage on stderr.
int usage(const char* message)
{
    std::ostream& out = message != nullptr ? std::cerr : std::cout;
    if (message != nullptr) {
        out << "game_server: " << message << "\n";
    }
    out << "usage: game_server [--db FILE|postgresql://...] [--settings FILE] [--host HOST] [--port N] [--chat-port N] [serve]\n"
           "       game_server [--db FILE|postgresql://...] [--settings FILE] COMMAND ARGS...\n"
        << server::Operator::usage();
    return 2;
}

bool parse(int argc, char** argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (!options.command.empty()) {
            options.command.push_back(word);
        } else if (word == "--db" && hasValue) {
            options.database = argv[++i];
        } else if (word == "--settings" && hasValue) {
            options.settings = argv[++i];
        } else if (word == "--host" && hasValue) {
            options.host = argv[++i];
        } else if ((word == "--port" || word == "--chat-port") && hasValue) {
            const std::string text = argv[++i];
            size_t used = 0;
            int port = -1;
            try {
                port = std::stoi(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != text.size() || port < 0 || port > 65535) {
                error = word + " needs a number from 0 to 65535";
                return false;
            }
            (word == "--port" ? options.port : options.chatPort) = port;
        } else if (word == "--help") {
            options.command.push_back("help");
        } else if (word.rfind("--", 0) == 0) {
            error = "unknown option " + word;
            return false;
        } else {
            options.command.push_back(word);
        }
    }
    return true;
}

void logLine(const std::string& line)
{
    std::cerr << "game_server: " << line << std::endl;
}

std::optional<std::string> readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int serve(server::Service& service, const server::ServiceConfig& config, const server::ChatRelayConfig& chatConfig,
          const std::vector<std::u16string>& chatWords, std::shared_ptr<server::ChatHub> chatHub)
{
    // Signals are taken by sigwait on this thread; the server's threads inherit the blocked set.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    server::HttpServer http(service, config.host, config.threads);
    const int port = http.bind(config.port);
    if (port < 0) {
        std::cerr << "game_server: cannot bind " << config.host << ":" << config.port << "\n";
        return 1;
    }
    server::ChatRelay chat(service.storage(), chatConfig, chatWords, std::move(chatHub));
    chat.setLog(logLine);
    const int chatPort = chat.bind(chatConfig.port);
    if (chatPort < 0) {
        std::cerr << "game_server: cannot bind the chat relay on " << chatConfig.host << ":" << chatConfig.port << "\n";
        return 1;
    }
    http.start();
    chat.start();
    // On stderr, and first: stdout's one line is what scripts wait for, and once it is there the
    // chat port is known too.
    std::cerr << "game_server: chat relay on " << chatConfig.host << ":" << chatPort << std::endl;
    std::cout << "listening on " << config.host << ":" << port << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    chat.stop();
    http.stop();
    std::cout << "stopped" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parse(argc, argv, options, error)) {
        return usage(error.c_str());
    }
    if (!options.command.empty() && (options.command[0] == "help" || options.command[0] == "--help")) {
        usage(nullptr);
        return 0;
    }

    server::ServiceConfig config;
    if (options.settings.empty() && std::filesystem::exists("assets/server/settings.json")) {
        options.settings = "assets/server/settings.json";
    }
    if (!options.settings.empty() && !config.readFile(options.settings, error)) {
        std::cerr << "game_server: " << error << "\n";
        return 1;
    }
    if (options.host) {
        config.host = *options.host;
    }
    if (options.port) {
        config.port = *options.port;
    }

    server::ChatRelayConfig chatConfig;
    std::vector<std::u16string> chatWords;
    if (!options.settings.empty()) {
        if (!chatConfig.readFile(options.settings, error)) {
            std::cerr << "game_server: " << error << "\n";
            return 1;
        }
        if (const auto table = readText(options.settings.parent_path() / chatConfig.wordTable)) {
            chatWords = wordmask::parseTable(*table);
        } else {
            std::cerr << "game_server: no chat word table at " << chatConfig.wordTable << "; chat is not masked\n";
        }
    }

    // Any free port for the service means any free port for its chat relay too (tests, side by side).
    if (options.chatPort) {
        chatConfig.port = *options.chatPort;
    } else if (options.port && *options.port == 0) {
        chatConfig.port = 0;
    }

    std::string seed;
    if (!options.settings.empty() && !config.titleDataSeed.empty()) {
        const auto file = options.settings.parent_path() / config.titleDataSeed;
        if (const auto text = readText(file)) {
            seed = *text;
        } else {
            std::cerr << "game_server: no title-data seed at " << file.string() << "\n";
        }
    }

    try {
        const std::unique_ptr<server::Storage> opened = server::openStorage(options.database.string());
        server::Storage& storage = *opened;
        server::Service service(storage, config, seed);
        service.setLog(logLine);
        if (options.command.empty() || (options.command.size() == 1 && options.command[0] == "serve")) {
            // On PostgreSQL the relays of every process share their lines; else this process's hub.
            std::shared_ptr<server::ChatHub> chatHub;
            if (server::isPostgresTarget(options.database.string())) {
                chatHub = std::make_shared<server::PgChatHub>(options.database.string(), logLine);
            }
            return serve(service, config, chatConfig, chatWords, std::move(chatHub));
        }
        server::Operator operatorCommands(storage, config);
        const server::OperatorResult result = operatorCommands.run(options.command, server::WireTime::systemNow());
        (result.exitCode == 0 ? std::cout : std::cerr) << result.output;
        return result.exitCode;
    } catch (const std::exception& failure) {
        std::cerr << "game_server: " << failure.what() << "\n";
        return 1;
    }
}
